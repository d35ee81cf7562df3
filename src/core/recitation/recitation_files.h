// Recitation files and the player: where a verse's audio file is looked for
// and how the external player is started on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripture/verses.h"

namespace core {

inline constexpr std::string_view kAudioFolder = "suara";
inline constexpr std::string_view kPlayerPath = "/usr/bin/mplayer";

inline constexpr std::string_view kChooseSurahMessage = "Pilih Surat terlebih dahulu.";
inline constexpr std::string_view kChooseVerseMessage = "Pilih ayat terlebih dahulu.";

// The reader's file name for a verse's recitation: surah + "," + verse +
// extension (".wav" or ".mp3"), as in "2,255.mp3".
std::string RecitationFileName(Verse verse, std::string_view extension);

// "suara/" + RecitationFileName.
std::string AudioPath(Verse verse, std::string_view extension);

// The suara folder under a working folder: "suara" for the current one
// (empty), otherwise `folder` + "/suara".
std::string AudioFolder(std::string_view folder);

// The extensions a recitation may have, in the order they are looked for.
inline constexpr std::string_view kRecitationExtensions[] = {".wav", ".mp3"};

// The recitation the reader plays for verse v of surah s: the first of
// suara/<s>,<v>.wav and suara/<s>,<v>.mp3 that exists under `folder` (the
// reader's working folder; empty for the current one). The path comes back
// as AudioPath gives it, prefixed with `folder` + "/" when one was given.
std::optional<std::string> FindRecitation(Verse verse, std::string_view folder = {});

// The verses whose recitation the reader would play and find not empty:
// the file FindRecitation chooses under `folder` is, after links, a
// regular file of at least one byte. The folder is read once, rather than
// looked in for each name.
VerseFlags PlayableVerses(std::string_view folder = {});

// Makes the suara folder under `folder` (empty: the current one) when there
// is none. True when a folder of that name is there afterwards; a plain file
// of that name stays and gives false.
bool EnsureAudioFolder(std::string_view folder = {});

// The verse a file name inside suara/ stands for, when it is exactly a name
// the reader looks for: "<s>,<v>.wav" or "<s>,<v>.mp3", numbers in decimal
// without leading zeros, extension in lower case, verse 1 to the surah's
// count. Anything else (002255.mp3, 2,300.mp3, 2,255.MP3) gives nothing.
std::optional<Verse> ParseRecitationName(std::string_view file_name);

// "File " + audio path + " tidak ada."
std::string MissingAudioMessage(std::string_view audio_path);

// The argument vector of the reader's player, started on its own for the
// verse shown: the player, then one argument, the working directory + "/"
// + the audio path. (kelvanta-suara's practice player takes its own, see
// recitations/playback.h.)
std::vector<std::string> ReaderPlayerArguments(std::string_view player,
                                               std::string_view working_directory,
                                               std::string_view audio_path);

// The "Rekam" button's message: two sentences joined by one carriage return.
std::string RecordingUnavailableMessage();

}  // namespace core
