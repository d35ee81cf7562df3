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

#include "config.h"
#include "core/base/text.h"
#include "core/data/work_folder.h"
#include "core/product/product.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "kelvanta: %s\n", message.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("kelvanta %s\n", std::string(core::kVersion).c_str());
    return 0;
  }
  const auto bin_directory = core::OwnProgramFolder();
  if (!bin_directory) Fail(core::kOwnProgramUnknown);
  const std::string reader = core::TakeString(
      g_canonicalize_filename(KELVANTA_READER_FROM_BINDIR "/kelvanta", bin_directory->c_str()));
  const std::string data_directory =
      core::TakeString(g_canonicalize_filename(KELVANTA_DATA_FROM_BINDIR, bin_directory->c_str()));

  if (!g_file_test(reader.c_str(), G_FILE_TEST_IS_REGULAR) ||
      !g_file_test(reader.c_str(), G_FILE_TEST_IS_EXECUTABLE)) {
    Fail("program pembaca " + reader + " tidak ada atau tidak dapat dijalankan");
  }

  const core::PreparedWorkFolder work =
      core::PrepareWorkFolder(core::TakeString(g_get_current_dir()), data_directory);
  if (work.failure) Fail(core::DescribeWorkFolderFailure(*work.failure));
  if (g_chdir(work.folder.c_str()) != 0) {
    Fail("tidak dapat masuk ke " + work.folder + ": " + g_strerror(errno));
  }

  std::vector<char*> arguments{const_cast<char*>(reader.c_str())};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  execv(reader.c_str(), arguments.data());
  Fail("tidak dapat menjalankan " + reader + ": " + g_strerror(errno));
}
