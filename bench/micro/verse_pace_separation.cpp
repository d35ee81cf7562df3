// How well the set's own pace tells a wrong file or surah from the right
// ones: whole-Quran sets made with lengths in proportion to the verses'
// letters, times a reciter's noise (log-normal, sigma given), plus a
// pause and, in half the sets, the basmala before each surah's first
// verse. Counts the right files and surahs named (none should be), and
// how often each kind of fault put in a set is named: a whole surah in a
// verse's place, a file cut to a part, another verse's recording (by how
// much longer or shorter it is), a surah's files moved along by one, and
// a surah holding another surah's recordings.
//
// Run as: verse_pace_separation [DATA_FOLDER]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/recitation/verse_pace.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"
#include "generated_sets.h"

namespace {

struct Count {
  int named = 0, of = 0;
  void Add(bool was_named) { named += was_named ? 1 : 0, ++of; }
  void Print(const char* what) const { std::printf("  %-46s %5d of %5d named\n", what, named, of); }
};

bool FileNamed(const core::PaceVerdict& verdict, std::size_t index) {
  return std::find(verdict.files.begin(), verdict.files.end(), index) != verdict.files.end();
}
bool SurahNamed(const core::PaceVerdict& verdict, int surah) {
  return std::any_of(verdict.surahs.begin(), verdict.surahs.end(),
                     [&](const core::SurahOutOfPace& s) { return s.surah == surah; });
}

}  // namespace

int main(int argc, char** argv) {
  const core::VerseLetters letters = bench::VerseLettersOfDataFolder(argc, argv);
  std::mt19937 random(20270103);
  constexpr int kSets = 40;

  for (const double sigma : {0.1, 0.2, 0.3, 0.4}) {
    Count right_files, right_surahs, whole_surah, cut_half, cut_quarter, cut_tenth, longer4,
        longer2, shorter4, shifted, other_surah, not_judged;
    std::lognormal_distribution<double> noise(0, sigma);
    auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int set = 0; set < kSets; ++set) {
      const bool basmala = set % 2 == 1;
      std::vector<double> lengths(core::kTotalVerses + 1);
      for (int verse = 1; verse <= core::kTotalVerses; ++verse) {
        lengths[static_cast<std::size_t>(verse)] =
            bench::MadeRecordingLength(letters, verse, basmala, noise(random));
      }
      auto surah_length = [&](int surah) {
        double sum = 0;
        for (int v = 1; v <= core::VerseCount(surah); ++v) {
          sum += lengths[static_cast<std::size_t>(core::GlobalNumber({surah, v}))];
        }
        return sum;
      };
      std::vector<core::VerseLength> files;
      for (int verse = 1; verse <= core::kTotalVerses; ++verse) {
        files.push_back({verse, lengths[static_cast<std::size_t>(verse)]});
      }
      // Faults: each in a surah of its own, the surahs apart.
      struct Fault {
        Count* count;
        std::size_t index;  // a file's, or 0 for a surah
        int surah;
      };
      std::vector<Fault> faults;
      auto verse_in = [&](int surah) {
        return static_cast<std::size_t>(
            core::GlobalNumber({surah, pick(1, core::VerseCount(surah))}) - 1);
      };
      {
        const std::size_t i = verse_in(pick(40, 49));
        files[i].length = surah_length(pick(30, 39));
        faults.push_back({&whole_surah, i, 0});
      }
      const double parts[] = {0.5, 0.25, 0.1};
      Count* cuts[] = {&cut_half, &cut_quarter, &cut_tenth};
      for (int k = 0; k < 3; ++k) {
        const std::size_t i = verse_in(pick(50 + 5 * k, 54 + 5 * k));
        files[i].length = std::round(files[i].length * parts[k]);
        faults.push_back({cuts[k], i, 0});
      }
      for (int tries = 0; tries < 3; ++tries) {
        // Another verse's recording, anywhere in surahs 70 to 114.
        const std::size_t i = verse_in(pick(70, 114));
        const int other = pick(1, core::kTotalVerses);
        const double ratio = (letters[static_cast<std::size_t>(other)] + 8.0) /
                             (std::max(letters[i + 1], core::kShortestPacedVerse) + 8.0);
        Count* count = ratio >= 4      ? &longer4
                       : ratio >= 2    ? &longer2
                       : ratio <= 0.25 ? &shorter4
                                       : nullptr;
        if (count == nullptr) continue;
        files[i].length = lengths[static_cast<std::size_t>(other)];
        faults.push_back({count, i, 0});
      }
      {
        // A long surah's files moved along by one: each holds the next verse.
        const int surah = pick(2, 7);
        const int first = core::GlobalNumber({surah, 1});
        for (int v = 0; v + 1 < core::VerseCount(surah); ++v) {
          files[static_cast<std::size_t>(first - 1 + v)].length =
              lengths[static_cast<std::size_t>(first + v + 1)];
        }
        faults.push_back({&shifted, 0, surah});
      }
      {
        // Surah 20-29 holding the recordings of another surah's verses.
        const int surah = pick(20, 29);
        int other = surah;
        while (other == surah || core::VerseCount(other) < core::VerseCount(surah))
          other = pick(2, 29);
        for (int v = 1; v <= core::VerseCount(surah); ++v) {
          files[static_cast<std::size_t>(core::GlobalNumber({surah, v}) - 1)].length =
              lengths[static_cast<std::size_t>(core::GlobalNumber({other, v}))];
        }
        faults.push_back({&other_surah, 0, surah});
      }
      const core::PaceVerdict verdict = core::JudgePace(files, letters);
      not_judged.Add(!verdict.judged);
      std::vector<bool> faulty_surah(core::kSurahCount + 1, false);
      for (const Fault& fault : faults) {
        const int surah = fault.surah != 0
                              ? fault.surah
                              : core::VerseAt(static_cast<int>(fault.index) + 1)->surah;
        faulty_surah[static_cast<std::size_t>(surah)] = true;
        fault.count->Add(fault.surah != 0
                             ? SurahNamed(verdict, fault.surah)
                             : FileNamed(verdict, fault.index) || SurahNamed(verdict, surah));
      }
      for (int surah = 1; surah <= core::kSurahCount; ++surah) {
        if (faulty_surah[static_cast<std::size_t>(surah)]) continue;
        right_surahs.Add(SurahNamed(verdict, surah));
        for (int v = 1; v <= core::VerseCount(surah); ++v) {
          right_files.Add(
              FileNamed(verdict, static_cast<std::size_t>(core::GlobalNumber({surah, v}) - 1)));
        }
      }
    }
    std::printf("noise %.0f %%, %d sets\n", sigma * 100, kSets);
    not_judged.Print("sets not judged");
    right_files.Print("right files");
    right_surahs.Print("right surahs");
    whole_surah.Print("a whole surah in a verse's place");
    cut_half.Print("a file cut to a half");
    cut_quarter.Print("a file cut to a quarter");
    cut_tenth.Print("a file cut to a tenth");
    longer4.Print("another verse's, 4 or more times as long");
    longer2.Print("another verse's, 2 to 4 times as long");
    shorter4.Print("another verse's, a quarter as long or less");
    shifted.Print("a long surah's files moved along by one");
    other_surah.Print("a surah holding another surah's recordings");
  }
  return 0;
}
