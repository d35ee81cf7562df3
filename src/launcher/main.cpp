// kelvanta: the command users start. The reader program proper opens its data
// files and its suara/ folder in its working directory, so this one picks that
// directory and then becomes the reader:
//  - the current directory, when it holds the three data files (and is not the
//    installed data folder itself, which a user cannot write to);
//  - otherwise the user's own folder, $XDG_DATA_HOME/kelvanta, made ready with
//    links to the installed data files and an empty suara/ folder.
// The reader and the data are found relative to this program's own file, so an
// installation works under whatever prefix it was put. The arguments go to the
// reader as they are: GTK's options, then the verse to open at ("2:255"),
// which the reader itself reads and checks.
#include <errno.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/work_folder.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "kelvanta: %s\n", message.c_str());
  std::exit(1);
}

std::string Take(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

std::string Describe(const core::WorkFolderFailure& failure) {
  const std::string reason = g_strerror(failure.error_number);
  switch (failure.kind) {
    case core::WorkFolderFailure::kDataFileMissing:
      return "the installed data file " + failure.path + " is missing";
    case core::WorkFolderFailure::kCannotCreate:
      return "cannot create " + failure.path + ": " + reason;
    case core::WorkFolderFailure::kCannotRemoveLink:
      return "cannot remove the old link " + failure.path + ": " + reason;
    case core::WorkFolderFailure::kCannotLink:
      return "cannot link " + failure.path + " to " + failure.other + ": " + reason;
  }
  return failure.path;
}

}  // namespace

int main(int argc, char** argv) {
  GError* error = nullptr;
  gchar* self = g_file_read_link("/proc/self/exe", &error);
  if (self == nullptr) {
    const std::string reason = error->message;
    g_error_free(error);
    Fail("cannot find this program's own file: " + reason);
  }
  const std::string bin_directory = Take(g_path_get_dirname(self));
  g_free(self);
  const std::string reader =
      Take(g_canonicalize_filename(KELVANTA_READER_FROM_BINDIR "/kelvanta", bin_directory.c_str()));
  const std::string data_directory =
      Take(g_canonicalize_filename(KELVANTA_DATA_FROM_BINDIR, bin_directory.c_str()));

  if (!g_file_test(reader.c_str(), G_FILE_TEST_IS_REGULAR) ||
      !g_file_test(reader.c_str(), G_FILE_TEST_IS_EXECUTABLE)) {
    Fail("the reader program " + reader + " is missing or not executable");
  }

  const core::PreparedWorkFolder work =
      core::PrepareWorkFolder(Take(g_get_current_dir()), data_directory);
  if (work.failure) Fail(Describe(*work.failure));
  if (g_chdir(work.folder.c_str()) != 0) {
    Fail("cannot change to " + work.folder + ": " + g_strerror(errno));
  }

  std::vector<char*> arguments{const_cast<char*>(reader.c_str())};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  execv(reader.c_str(), arguments.data());
  Fail("cannot start " + reader + ": " + g_strerror(errno));
}
