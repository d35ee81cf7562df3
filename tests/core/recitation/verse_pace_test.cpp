// Files and surahs out of the set's own pace, on whole-Quran sets whose
// lengths follow the delivered Arabic text's letters: a right set names
// nothing, each kind of wrong file or surah is named, and sets whose
// lengths carry no signal are not judged.
#include "core/recitation/verse_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/scripture/verses.h"

namespace {

int Position(int surah, int verse) { return core::GlobalNumber({surah, verse}); }

TEST(VersePaceTest, NamesFilesAndSurahsOutOfTheSetsPace) {
  core::VerseTable arabic;
  core::LoadVerses(std::string(KELVANTA_DATA_DIR) + "/quran-text.txt", arabic);
  const core::VerseLetters letters = core::CountVerseLetters(arabic);
  std::mt19937 random(7);
  std::lognormal_distribution<double> noise(0, 0.2);
  std::vector<double> recorded(core::kTotalVerses + 1);
  for (int verse = 1; verse <= core::kTotalVerses; ++verse) {
    recorded[static_cast<std::size_t>(verse)] =
        std::round((letters[static_cast<std::size_t>(verse)] * noise(random) + 8) * 400);
  }
  auto length_of = [&](int surah, int verse) {
    return recorded[static_cast<std::size_t>(Position(surah, verse))];
  };
  using Files = std::vector<core::VerseLength>;
  auto whole_set = [&](const std::function<void(Files&)>& change) {
    Files files;
    for (int verse = 1; verse <= core::kTotalVerses; ++verse) {
      files.push_back({verse, recorded[static_cast<std::size_t>(verse)]});
    }
    change(files);
    return files;
  };
  auto at = [](Files& files, int surah, int verse) -> double& {
    return files[static_cast<std::size_t>(Position(surah, verse) - 1)].length;
  };
  double surah_36 = 0;
  for (int v = 1; v <= core::VerseCount(36); ++v) surah_36 += length_of(36, v);

  struct Case {
    const char* name;
    Files files;
    bool judged;
    std::vector<int> files_named;  // their positions in the whole Quran
    std::vector<int> surahs_named;
  } cases[] = {
      {"RightSet", whole_set([](Files&) {}), true, {}, {}},
      {"WholeSurahInAVersesPlace",
       whole_set([&](Files& f) { at(f, 2, 5) = surah_36; }),
       true,
       {Position(2, 5)},
       {}},
      {"CutFile",
       whole_set([&](Files& f) { at(f, 2, 282) = std::round(at(f, 2, 282) / 10); }),
       true,
       {Position(2, 282)},
       {}},
      // The longest verse's recording in place of a short one, and a
      // short one's in the longest's place.
      {"AnotherVersesRecording",
       whole_set([&](Files& f) { std::swap(at(f, 2, 282), at(f, 112, 1)); }),
       true,
       {Position(2, 282), Position(112, 1)},
       {}},
      // Another surah's recordings, named as a whole and not file by file.
      {"AnotherSurahsRecordings",
       whole_set([&](Files& f) {
         for (int v = 1; v <= core::VerseCount(26); ++v) at(f, 26, v) = length_of(2, v);
       }),
       true,
       {},
       {26}},
      {"FilesMovedAlongByOne",
       whole_set([&](Files& f) {
         for (int v = 1; v < core::VerseCount(3); ++v) at(f, 3, v) = length_of(3, v + 1);
       }),
       true,
       {},
       {3}},
      {"ClipsOfOneLength",
       whole_set([](Files& f) {
         for (auto& file : f) file.length = 1000;
       }),
       false,
       {},
       {}},
      {"TooFewFiles",
       [&] {
         Files files = whole_set([&](Files& f) { at(f, 1, 2) = surah_36; });
         files.resize(20);
         return files;
       }(),
       false,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::PaceVerdict verdict = core::JudgePace(c.files, letters);
    EXPECT_EQ(verdict.judged, c.judged);
    std::vector<int> files_named, surahs_named;
    for (const std::size_t i : verdict.files) files_named.push_back(c.files[i].verse);
    for (const core::SurahOutOfPace& surah : verdict.surahs) surahs_named.push_back(surah.surah);
    std::sort(files_named.begin(), files_named.end());
    EXPECT_EQ(files_named, c.files_named);
    EXPECT_EQ(surahs_named, c.surahs_named);
    ASSERT_EQ(verdict.expected.size(), verdict.files.size());
  }
}

}  // namespace
