// kelvanta: the command users start. The reader program proper opens its data
// files and its suara/ folder in its working directory, so this one picks that
// directory and then becomes the reader:
//  - the current directory, when it holds the three data files (and is not the
//    installed data folder itself, which a user cannot write to);
//  - otherwise the user's own folder, $XDG_DATA_HOME/kelvanta, made ready with
//    links to the installed data files and an empty suara/ folder.
// The reader and the data are found relative to this program's own file, so an
// installation works under whatever prefix it was put.
#include <errno.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kDataFiles[] = {"quran-surah.txt", "quran-text.txt", "indonesian.txt"};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "kelvanta: %s\n", message.c_str());
  std::exit(1);
}

std::string Take(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

std::string Join(const std::string& directory, const char* name) {
  return Take(g_build_filename(directory.c_str(), name, nullptr));
}

bool HoldsData(const std::string& directory) {
  for (const char* name : kDataFiles) {
    if (!g_file_test(Join(directory, name).c_str(), G_FILE_TEST_IS_REGULAR)) return false;
  }
  return true;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  GStatBuf first, second;
  return g_stat(a.c_str(), &first) == 0 && g_stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Points `link` at `target`. A link elsewhere (left by an installation under
// another prefix, or dangling) is replaced; anything else found there is the
// user's own and stays untouched.
void Link(const std::string& target, const std::string& link) {
  GStatBuf status;
  if (g_lstat(link.c_str(), &status) == 0) {
    if (!S_ISLNK(status.st_mode)) return;
    if (Take(g_file_read_link(link.c_str(), nullptr)) == target) return;
    if (g_unlink(link.c_str()) != 0) {
      Fail("cannot remove the old link " + link + ": " + g_strerror(errno));
    }
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    Fail("cannot link " + link + " to " + target + ": " + g_strerror(errno));
  }
}

std::string PrepareUserFolder(const std::string& data_directory) {
  for (const char* name : kDataFiles) {
    const std::string installed = Join(data_directory, name);
    if (!g_file_test(installed.c_str(), G_FILE_TEST_IS_REGULAR)) {
      Fail("the installed data file " + installed + " is missing");
    }
  }
  const std::string folder = Join(g_get_user_data_dir(), "kelvanta");
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    Fail("cannot create " + folder + ": " + g_strerror(errno));
  }
  for (const char* name : kDataFiles) Link(Join(data_directory, name), Join(folder, name));
  const std::string audio = Join(folder, "suara");
  if (g_mkdir(audio.c_str(), 0777) != 0 && errno != EEXIST) {
    Fail("cannot create " + audio + ": " + g_strerror(errno));
  }
  return folder;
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

  const std::string current = Take(g_get_current_dir());
  const std::string work_directory = HoldsData(current) && !SameDirectory(current, data_directory)
                                         ? current
                                         : PrepareUserFolder(data_directory);
  if (g_chdir(work_directory.c_str()) != 0) {
    Fail("cannot change to " + work_directory + ": " + g_strerror(errno));
  }

  std::vector<char*> arguments{const_cast<char*>(reader.c_str())};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  execv(reader.c_str(), arguments.data());
  Fail("cannot start " + reader + ": " + g_strerror(errno));
}
