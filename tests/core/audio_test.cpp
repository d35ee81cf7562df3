#include "core/audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

TEST(AudioTest, PathsMessagesAndPlayerArguments) {
  struct Case {
    int surah, verse;
    const char* extension;
    const char* working_directory;
    const char* path;
    const char* argument;
  };
  const Case cases[] = {
      {2, 255, ".wav", "/home/user/quran", "suara/2,255.wav", "/home/user/quran/suara/2,255.wav"},
      {2, 255, ".mp3", "/home/user/quran", "suara/2,255.mp3", "/home/user/quran/suara/2,255.mp3"},
      {114, 1, ".mp3", "/srv/quran", "suara/114,1.mp3", "/srv/quran/suara/114,1.mp3"},
      {1, 7, ".wav", "/tmp/my quran, copy", "suara/1,7.wav", "/tmp/my quran, copy/suara/1,7.wav"},
  };
  for (const Case& c : cases) {
    const std::string path = AudioPath(c.surah, c.verse, c.extension);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(MissingAudioMessage(path), std::string("File ") + c.path + " tidak ada.");
    // One argument after the program, however many spaces and commas.
    EXPECT_EQ(PlayerArguments(kPlayerPath, c.working_directory, path),
              (std::vector<std::string>{"/usr/bin/mplayer", c.argument}));
  }
}

TEST(AudioTest, MissingFileMessageNamesTheMp3Path) {
  EXPECT_EQ(MissingAudioMessage(AudioPath(2, 255, ".mp3")), "File suara/2,255.mp3 tidak ada.");
}

TEST(AudioTest, RecordingMessageJoinsTwoSentencesWithABareCarriageReturn) {
  const std::string message = RecordingUnavailableMessage();
  EXPECT_EQ(message.size(), 161u);
  const std::string first =
      "Belum tersedia untuk versi linux, Suara juga belum tentu dapat berfungsi tergantung "
      "lokasi file mplayer di linux.";
  EXPECT_EQ(message, first + '\r' + "Letakkan file \"mplayer\" pada lokasi \"/usr/bin/\"");
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace core
