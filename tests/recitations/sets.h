// Recitation sets made by the tests: entries laid out as a folder or written
// as an archive with libarchive, the full catalogue in each naming layout,
// a short real WAV, and the built command run as a process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_tree.h"
#include "run_to_end.h"

namespace sets {

struct Entry {
  enum Type { kFile, kFolder, kSymlink, kHardlink, kFifo, kDevice } type = kFile;
  std::string path;
  std::string content;     // a file's bytes
  std::string target;      // a link's target
  std::int64_t zeros = 0;  // a file of this many zero bytes instead of content
};

enum class Layout { kSurahVerse, kSurahFolder, kPlainFolder, kGlobalNumber };

// Every verse of the catalogue as a file in `layout` ("002255.mp3",
// "002/255.mp3", "2/255.mp3", "262.mp3"), under `top` when it is not empty;
// each file's content is Content(s, v).
std::vector<Entry> FullSet(Layout layout, const std::string& top = "");
std::string Content(int surah, int verse);

enum class Format { kZip, kTar, kTarGz, kTarBz2, kTarXz, k7z };
void WriteArchive(const std::string& path, Format format, const std::vector<Entry>& entries);
// Lays the entries out under `root` (which is made); devices are left out.
void WriteFolder(const std::string& root, const std::vector<Entry>& entries);

// An md5sum line for `content` named `name`.
std::string Md5Line(const std::string& content, const std::string& name);

// A valid 8 kHz mono 16-bit WAV a tenth of a second long.
std::string ShortWav();

// This process's environment with the `settings` (NAME=value) over it, for
// g_spawn or execve; free it with g_strfreev.
gchar** EnvironmentWith(const std::vector<std::string>& settings);

using Run = test_files::Outcome;
// Runs `argv` in `directory` to its end, with this process's environment and
// the `environment` settings (NAME=value) over it.
Run RunProgram(const std::string& directory, const std::vector<std::string>& argv,
               const std::vector<std::string>& environment = {});

// A fresh temporary folder, removed with all it holds when it goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// Names in a folder, sorted; empty when it is not there.
std::vector<std::string> List(const std::string& folder);
using test_files::RemoveTree;

}  // namespace sets
