#include "core/recitation/recitation_files.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

TEST(AudioTest, PathsMessagesAndPlayerArguments) {
  struct Case {
    Verse verse;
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
    const std::string path = AudioPath(c.verse, c.extension);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(MissingAudioMessage(path), std::string("File ") + c.path + " tidak ada.");
    // One argument after the program, however many spaces and commas.
    EXPECT_EQ(ReaderPlayerArguments(kPlayerPath, c.working_directory, path),
              (std::vector<std::string>{"/usr/bin/mplayer", c.argument}));
  }
}

TEST(AudioTest, MissingFileMessageNamesTheMp3Path) {
  EXPECT_EQ(MissingAudioMessage(AudioPath({2, 255}, ".mp3")), "File suara/2,255.mp3 tidak ada.");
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

// A throwaway working folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() : path_(g_dir_make_tmp("kelvanta-audio-XXXXXX", nullptr)) {}
  ~ScratchFolder() {
    const std::string kLeftovers[] = {"suara/2,255.wav", "suara/2,255.mp3", "suara"};
    for (const std::string& name : kLeftovers) g_remove((path_ + "/" + name).c_str());
  }
  const std::string& path() const { return path_; }
  void Write(const std::string& name) const {
    ASSERT_TRUE(g_file_set_contents((path_ + "/" + name).c_str(), "x", 1, nullptr)) << name;
  }

 private:
  std::string path_;
};

TEST(AudioTest, FindsTheWavBeforeTheMp3AndMakesTheFolderWhenMissing) {
  struct Case {
    const char* name;
    bool folder_is_a_file;
    std::vector<const char*> files;  // inside suara/
    bool folder_after;
    std::optional<std::string> found;  // relative to the working folder
  };
  const Case cases[] = {
      {"wav only", false, {"2,255.wav"}, true, "suara/2,255.wav"},
      {"mp3 only", false, {"2,255.mp3"}, true, "suara/2,255.mp3"},
      {"both", false, {"2,255.mp3", "2,255.wav"}, true, "suara/2,255.wav"},
      {"neither", false, {}, true, std::nullopt},
      {"suara a plain file", true, {}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder work;
    if (c.folder_is_a_file) {
      work.Write("suara");
    } else if (!c.files.empty()) {
      ASSERT_EQ(g_mkdir((work.path() + "/suara").c_str(), 0777), 0);
      for (const char* file : c.files) work.Write(std::string("suara/") + file);
    }
    EXPECT_EQ(EnsureAudioFolder(work.path()), c.folder_after);
    EXPECT_EQ(g_file_test((work.path() + "/suara").c_str(), G_FILE_TEST_IS_DIR), c.folder_after);
    const std::optional<std::string> found = FindRecitation({2, 255}, work.path());
    EXPECT_EQ(found, c.found ? std::optional(work.path() + "/" + *c.found) : std::nullopt);
  }
}

TEST(AudioTest, RecognisesOnlyTheNamesTheReaderLooksFor) {
  const std::pair<const char*, std::optional<Verse>> cases[] = {
      {"2,255.mp3", Verse{2, 255}}, {"2,255.wav", Verse{2, 255}},     {"114,6.mp3", Verse{114, 6}},
      {"1,7.wav", Verse{1, 7}},     {"002255.mp3", std::nullopt},     {"2,300.mp3", std::nullopt},
      {"2,255.MP3", std::nullopt},  {"02,255.mp3", std::nullopt},     {"2,0255.mp3", std::nullopt},
      {"2,0.mp3", std::nullopt},    {"115,1.mp3", std::nullopt},      {"0,1.mp3", std::nullopt},
      {"1,8.mp3", std::nullopt},    {"2,255.ogg", std::nullopt},      {"2,255", std::nullopt},
      {"+2,255.mp3", std::nullopt}, {"2,255.mp3.part", std::nullopt}, {",.mp3", std::nullopt},
  };
  for (const auto& [name, verse] : cases) EXPECT_EQ(ParseRecitationName(name), verse) << name;
}

}  // namespace
}  // namespace core
