// Recitation sets made by the tests: entries laid out as a folder or written
// as an archive with libarchive, the full catalogue in each naming layout,
// a short real WAV, and the built command run as a process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/recitation/length_fit.h"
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
// A tiny real MP3 that carries `mark` in its ID3v2 tag (see
// tiny_recording.h).
std::string Recording(const std::string& mark);
// The recording of verse surah:verse: Recording("surah:verse").
std::string Content(int surah, int verse);

// kZipUtf8: a zip whose entries carry the flag that says their names are
// UTF-8, as most zip tools write names that are not ASCII.
enum class Format { kZip, kZipUtf8, kTar, kTarGz, kTarBz2, kTarXz, k7z };
void WriteArchive(const std::string& path, Format format, const std::vector<Entry>& entries);
// Lays the entries out under `root` (which is made); devices are left out.
void WriteFolder(const std::string& root, const std::vector<Entry>& entries);

// An md5sum line for `content` named `name`.
std::string Md5Line(const std::string& content, const std::string& name);

// A valid 8 kHz mono 16-bit WAV a tenth of a second long.
std::string ShortWav();

// Recordings whose lengths follow their verses. The letters of every
// verse, counted in the delivered Arabic text of `data_dir`.
core::VerseLetters LettersOf(const std::string& data_dir);
// The samples a reciter's recordings of `verses` (each a position in the
// whole Quran) might hold: in proportion to each verse's letters, times a
// noise (log-normal, sigma 0.2), plus a pause; the same for the same seed.
std::vector<std::int64_t> RecordedSamples(const core::VerseLetters& letters,
                                          const std::vector<int>& verses, unsigned seed);
// An 8 kHz mono 16-bit WAV of `samples` samples (a soft tone), 44 bytes
// of header before them.
std::string WavOfSamples(std::int64_t samples);
// The first `count` verses of `surah` as positions in the whole Quran.
std::vector<int> SurahVerses(int surah, int count);
// `n` padded with zeros to `width` digits: Numbered(7, 3) is "007".
std::string Numbered(int n, int width);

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
