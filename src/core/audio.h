// Recitation files and the player: where a verse's audio file is looked for
// and how the external player is started on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::string_view kAudioFolder = "suara";
inline constexpr std::string_view kPlayerPath = "/usr/bin/mplayer";

inline constexpr std::string_view kChooseSurahMessage = "Pilih Surat terlebih dahulu.";
inline constexpr std::string_view kChooseVerseMessage = "Pilih ayat terlebih dahulu.";

// "suara/" + surah + "," + verse + extension (".wav" or ".mp3").
std::string AudioPath(int surah, int verse, std::string_view extension);

// "File " + audio path + " tidak ada."
std::string MissingAudioMessage(std::string_view audio_path);

// The player's argument vector: the player, then one argument, the working
// directory + "/" + the audio path.
std::vector<std::string> PlayerArguments(std::string_view player,
                                         std::string_view working_directory,
                                         std::string_view audio_path);

// The "Rekam" button's message: two sentences joined by one carriage return.
std::string RecordingUnavailableMessage();

}  // namespace core
