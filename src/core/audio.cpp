#include "core/audio.h"

#include "core/text.h"

namespace core {

std::string AudioPath(int surah, int verse, std::string_view extension) {
  std::string path(kAudioFolder);
  path += '/';
  path += Decimal(surah);
  path += ',';
  path += Decimal(verse);
  path += extension;
  return path;
}

std::string MissingAudioMessage(std::string_view audio_path) {
  std::string message = "File ";
  message += audio_path;
  message += " tidak ada.";
  return message;
}

std::vector<std::string> PlayerArguments(std::string_view player,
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
