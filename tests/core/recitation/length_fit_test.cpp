// Recording lengths against verse letters: the letters counted, the rank
// correlation, and the judgement among readings of one set (the right one
// taken, a wrong one never, two alike refused, no signal left to the
// names), on lengths made here from the delivered Arabic text.
#include "core/recitation/length_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"

namespace {

TEST(LengthFitTest, CountsBaseLettersWithoutMarks) {
  struct Case {
    const char* text;
    int letters;
  } cases[] = {
      {"", 0},
      // bismi with its kasra, sukun and kasra: three letters.
      {"\xd8\xa8\xd9\x90\xd8\xb3\xd9\x92\xd9\x85\xd9\x90", 3},
      // alef wasla, lam with shadda and the dagger alef, ha: ٱللَّٰه
      {"\xd9\xb1\xd9\x84\xd9\x84\xd9\x8e\xd9\x91\xd9\xb0\xd9\x87", 4},
      // tatweel and a small high mark of the mushaf are no letters.
      {"\xd8\xa8\xd9\x80\xdb\x96", 1},
      // hamza, alef with hamza, a space, Latin letters and digits.
      {"\xd8\xa1\xd8\xa3 abc 123", 2},
      // a letter cut after its first byte counts nothing.
      {"\xd8\xa8\xd8", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(core::ArabicLetterCount(c.text), c.letters) << c.text;
}

TEST(LengthFitTest, RankCorrelationFollowsRanksAndSharesTies) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    std::optional<double> correlation;
  } cases[] = {
      {"SameOrder", {1, 2, 3, 4}, {10, 20, 35, 1000}, 1.0},
      {"ReverseOrder", {1, 2, 3, 4}, {4, 3, 2, 1}, -1.0},
      // Ranks 1, 2.5, 2.5, 4 against 1 to 4.
      {"Tied", {1, 2, 2, 3}, {1, 2, 3, 4}, 4.5 / std::sqrt(4.5 * 5)},
      {"Constant", {5, 5, 5}, {1, 2, 3}, std::nullopt},
      {"OneValue", {1}, {1}, std::nullopt},
      {"Unequal", {1, 2}, {1, 2, 3}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto correlation = core::RankCorrelation(c.x, c.y);
    ASSERT_EQ(correlation.has_value(), c.correlation.has_value()) << c.name;
    if (correlation) {
      EXPECT_NEAR(*correlation, *c.correlation, 1e-9) << c.name;
    }
  }
}

class JudgeReadingsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    core::VerseTable arabic;
    core::LoadVerses(std::string(KELVANTA_DATA_DIR) + "/quran-text.txt", arabic);
    letters_ = new core::VerseLetters(core::CountVerseLetters(arabic));
  }
  static void TearDownTestSuite() {
    delete letters_;
    letters_ = nullptr;
  }
  static std::vector<int> Surah(int surah, int count) {
    std::vector<int> verses;
    for (int v = 1; v <= count; ++v) verses.push_back(core::GlobalNumber({surah, v}));
    return verses;
  }
  // Lengths a reciter's recordings of `verses` might have: in proportion
  // to the letters, times a noise, plus a pause.
  static std::vector<double> Recorded(const std::vector<int>& verses, unsigned seed) {
    std::mt19937 random(seed);
    std::lognormal_distribution<double> noise(0, 0.2);
    std::vector<double> lengths;
    for (const int verse : verses) {
      lengths.push_back(std::round(((*letters_)[verse] * noise(random) + 8) * 320));
    }
    return lengths;
  }
  static double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double value : values) sum += value;
    return sum / static_cast<double>(values.size());
  }
  static std::vector<core::VerseLength> Read(const std::vector<int>& verses,
                                             const std::vector<double>& lengths) {
    std::vector<core::VerseLength> reading;
    for (std::size_t i = 0; i < verses.size(); ++i) reading.push_back({verses[i], lengths[i]});
    return reading;
  }
  static core::VerseLetters* letters_;
};
core::VerseLetters* JudgeReadingsTest::letters_ = nullptr;

TEST_F(JudgeReadingsTest, TakesOnlyAReadingThatFitsClearlyBetterThanEveryOther) {
  const std::vector<int> baqarah = Surah(2, 50), imran = Surah(3, 50), yasin = Surah(36, 50);
  std::vector<int> whole_quran;
  for (int n = 1; n <= 50; ++n) whole_quran.push_back(n);
  const std::vector<double> lengths = Recorded(baqarah, 1);
  // Lengths that follow two surahs at once, in equal parts, fit both alike.
  const std::vector<double> baqarah_lengths = Recorded(baqarah, 2);
  const std::vector<double> yasin_lengths = Recorded(yasin, 3);
  const double baqarah_mean = Mean(baqarah_lengths), yasin_mean = Mean(yasin_lengths);
  std::vector<double> both;
  for (std::size_t i = 0; i < baqarah.size(); ++i) {
    both.push_back(baqarah_lengths[i] / baqarah_mean + yasin_lengths[i] / yasin_mean);
  }
  std::vector<double> alike(50, 4000), shuffled = lengths;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(4));
  const std::vector<double> few(lengths.begin(), lengths.begin() + 29);
  const std::vector<int> few_verses(baqarah.begin(), baqarah.begin() + 29);

  struct Case {
    const char* name;
    std::vector<std::vector<core::VerseLength>> readings;
    core::FitVerdict::Kind kind;
    std::size_t chosen;
  } cases[] = {
      {"RightReadingTaken",
       {Read(whole_quran, lengths), Read(baqarah, lengths), Read(imran, lengths)},
       core::FitVerdict::kChosen,
       1},
      {"WrongReadingsNotTaken",
       {Read(whole_quran, lengths), Read(imran, lengths), Read(yasin, lengths)},
       core::FitVerdict::kNoSignal,
       0},
      {"TwoReadingsAlikeRefused",
       {Read(baqarah, both), Read(yasin, both), Read(imran, both)},
       core::FitVerdict::kUndecided,
       0},
      {"IdenticalClipsNoSignal",
       {Read(baqarah, alike), Read(imran, alike)},
       core::FitVerdict::kNoSignal,
       0},
      {"TooFewFilesNoSignal",
       {Read(few_verses, few), Read(Surah(3, 29), few)},
       core::FitVerdict::kNoSignal,
       0},
      {"LengthsThatFollowNoVerseNoSignal",
       {Read(baqarah, shuffled), Read(imran, shuffled)},
       core::FitVerdict::kNoSignal,
       0},
  };
  for (const Case& c : cases) {
    const core::FitVerdict verdict = core::JudgeReadings(c.readings, *letters_);
    std::string fits;
    for (const auto& fit : verdict.fits) fits += " " + (fit ? std::to_string(*fit) : "-");
    EXPECT_EQ(verdict.kind, c.kind) << c.name << fits;
    EXPECT_EQ(verdict.fits.size(), c.readings.size()) << c.name;
    if (c.kind == core::FitVerdict::kChosen) {
      EXPECT_EQ(verdict.chosen, c.chosen) << c.name;
      EXPECT_GE(*verdict.fits[c.chosen], core::kStrongFit) << c.name;
    }
  }
}

TEST_F(JudgeReadingsTest, EveryVerseHasLetters) {
  ASSERT_EQ(letters_->size(), static_cast<std::size_t>(core::kTotalVerses + 1));
  for (int n = 1; n <= core::kTotalVerses; ++n) EXPECT_GT((*letters_)[n], 0) << n;
  // The shortest verses are a few letters ("طه"), the longest (2:282)
  // far more than a thousand.
  EXPECT_EQ((*letters_)[core::GlobalNumber({20, 1})], 2);
  EXPECT_GT((*letters_)[core::GlobalNumber({2, 282})], 500);
}

}  // namespace
