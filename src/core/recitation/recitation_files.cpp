#include "core/recitation/recitation_files.h"

#include <dirent.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include "core/base/text.h"
#include "core/scripture/catalogue.h"

namespace core {

std::string RecitationFileName(Verse verse, std::string_view extension) {
  std::string name = Decimal(verse.surah);
  name += ',';
  name += Decimal(verse.verse);
  name += extension;
  return name;
}

std::string AudioPath(Verse verse, std::string_view extension) {
  return std::string(kAudioFolder) + "/" + RecitationFileName(verse, extension);
}

namespace {

std::string UnderFolder(std::string_view folder, std::string path) {
  if (folder.empty()) return path;
  std::string joined(folder);
  if (joined.back() != '/') joined += '/';
  return joined + path;
}

}  // namespace

std::string AudioFolder(std::string_view folder) {
  return UnderFolder(folder, std::string(kAudioFolder));
}

std::optional<std::string> FindRecitation(Verse verse, std::string_view folder) {
  for (std::string_view extension : kRecitationExtensions) {
    std::string path = UnderFolder(folder, AudioPath(verse, extension));
    if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return path;
  }
  return std::nullopt;
}

VerseFlags PlayableVerses(std::string_view folder) {
  VerseFlags playable = NoVerses();
  DIR* dir = opendir(AudioFolder(folder).c_str());
  if (dir == nullptr) return playable;
  // The names there, by verse: bit i for kRecitationExtensions[i].
  std::vector<unsigned char> named(playable.size(), 0);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (const auto verse = ParseRecitationName(name)) {
      for (std::size_t i = 0; i < std::size(kRecitationExtensions); ++i) {
        if (name.ends_with(kRecitationExtensions[i])) {
          named[static_cast<std::size_t>(GlobalNumber(*verse))] |= 1u << i;
        }
      }
    }
  }
  for (int s = 1; s <= kSurahCount; ++s) {
    for (int v = 1; v <= VerseCount(s); ++v) {
      const auto number = static_cast<std::size_t>(GlobalNumber({s, v}));
      for (std::size_t i = 0; i < std::size(kRecitationExtensions); ++i) {
        if (((named[number] >> i) & 1u) == 0) continue;
        // A broken link is passed over, as the reader passes over it.
        struct stat status;
        const std::string name = RecitationFileName({s, v}, kRecitationExtensions[i]);
        if (fstatat(dirfd(dir), name.c_str(), &status, 0) != 0) continue;
        playable[number] = S_ISREG(status.st_mode) && status.st_size > 0;
        break;
      }
    }
  }
  closedir(dir);
  return playable;
}

bool EnsureAudioFolder(std::string_view folder) {
  const std::string path = AudioFolder(folder);
  if (!g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) g_mkdir(path.c_str(), 0777);
  return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
}

std::optional<Verse> ParseRecitationName(std::string_view file_name) {
  const std::size_t comma = file_name.find(',');
  const std::size_t dot = file_name.rfind('.');
  if (comma == std::string_view::npos || dot == std::string_view::npos || dot < comma) {
    return std::nullopt;
  }
  const std::string_view extension = file_name.substr(dot);
  bool known = false;
  for (std::string_view candidate : kRecitationExtensions) known = known || extension == candidate;
  if (!known) return std::nullopt;
  const auto surah = ParseWholeNumber(file_name.substr(0, comma));
  const auto verse = ParseWholeNumber(file_name.substr(comma + 1, dot - comma - 1));
  if (!surah || !verse || *surah < 1 || *surah > kSurahCount || *verse < 1 ||
      *verse > VerseCount(*surah)) {
    return std::nullopt;
  }
  // Only the spelling the reader builds: no sign, no leading zero.
  if (RecitationFileName({*surah, *verse}, extension) != file_name) {
    return std::nullopt;
  }
  return Verse{*surah, *verse};
}

std::string MissingAudioMessage(std::string_view audio_path) {
  std::string message = "File ";
  message += audio_path;
  message += " tidak ada.";
  return message;
}

std::vector<std::string> ReaderPlayerArguments(std::string_view player,
                                               std::string_view working_directory,
                                               std::string_view audio_path) {
  // One argument, no shell: the comma and any space in the directory need
  // no quoting.
  std::string file(working_directory);
  file += '/';
  file += audio_path;
  return {std::string(player), file};
}

std::string RecordingUnavailableMessage() {
  // A bare carriage return, no line feed: the dialog decides how to show it.
  return "Belum tersedia untuk versi linux, Suara juga belum tentu dapat berfungsi tergantung "
         "lokasi file mplayer di linux."
         "\r"
         "Letakkan file \"mplayer\" pada lokasi \"/usr/bin/\"";
}

}  // namespace core
