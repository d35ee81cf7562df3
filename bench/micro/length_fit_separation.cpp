// How well recording lengths tell a set's right reading from its wrong
// ones: sets made with lengths in proportion to their verses' letters,
// times a reciter's noise (log-normal, sigma given), plus a pause at each
// end and, in half the sets, the basmala before each surah's first verse.
// Each set is judged under the readings its names allow when they say no
// surah (one folder of numbers 1 to n): the whole-Quran numbers and every
// surah with at least n verses; and a partial SSSVVV set beside its
// whole-Quran reading. Prints, per noise, the right readings' fits, the
// wrong ones' and the margins, and how the thresholds would decide.
//
// Run as: length_fit_separation [DATA_FOLDER]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/recitation/length_fit.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"
#include "generated_sets.h"

namespace {

struct Tally {
  std::vector<double> right, wrong, margin;
  std::vector<std::string> worst;  // the sets with the smallest margins
  int taken = 0, refused = 0, no_signal = 0, mistaken = 0;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[at];
}

std::vector<int> SurahVerses(int surah, int count) {
  std::vector<int> verses;
  for (int v = 1; v <= count; ++v) verses.push_back(core::GlobalNumber({surah, v}));
  return verses;
}

std::vector<int> GlobalVerses(int first, int count) {
  std::vector<int> verses;
  for (int i = 0; i < count; ++i) verses.push_back(first + i);
  return verses;
}

}  // namespace

int main(int argc, char** argv) {
  const core::VerseLetters letters = bench::VerseLettersOfDataFolder(argc, argv);
  std::mt19937 random(20270103);

  for (const double sigma : {0.1, 0.2, 0.3, 0.4}) {
    Tally tally;
    std::map<std::string, Tally> by_group;
    auto judge = [&](const std::string& group, const std::string& name,
                     const std::vector<int>& truth,
                     const std::vector<std::vector<int>>& wrong_readings, bool basmala) {
      std::lognormal_distribution<double> noise(0, sigma);
      std::vector<double> lengths;
      for (const int verse : truth) {
        lengths.push_back(bench::MadeRecordingLength(letters, verse, basmala, noise(random)));
      }
      std::vector<std::vector<core::VerseLength>> readings;
      auto read_as = [&](const std::vector<int>& verses) {
        std::vector<core::VerseLength> reading;
        for (std::size_t i = 0; i < verses.size(); ++i) reading.push_back({verses[i], lengths[i]});
        readings.push_back(std::move(reading));
      };
      read_as(truth);
      for (const auto& wrong : wrong_readings) read_as(wrong);
      const core::FitVerdict verdict = core::JudgeReadings(readings, letters);
      const double right = verdict.fits[0].value_or(NAN);
      double best_wrong = -1;
      for (std::size_t i = 1; i < verdict.fits.size(); ++i) {
        const double fit = verdict.fits[i].value_or(NAN);
        tally.wrong.push_back(fit);
        best_wrong = std::max(best_wrong, fit);
      }
      tally.right.push_back(right);
      Tally& in_group = by_group[group];
      in_group.right.push_back(right);
      in_group.wrong.push_back(best_wrong);
      if (!wrong_readings.empty()) {
        in_group.margin.push_back(right - best_wrong);
        tally.margin.push_back(right - best_wrong);
        char line[160];
        std::snprintf(line, sizeof line, "%.3f %s (right %.2f, best wrong %.2f)",
                      right - best_wrong, name.c_str(), right, best_wrong);
        tally.worst.push_back(line);
      }
      for (Tally* t : {&tally, &in_group}) {
        switch (verdict.kind) {
          case core::FitVerdict::kChosen:
            ++(verdict.chosen == 0 ? t->taken : t->mistaken);
            break;
          case core::FitVerdict::kUndecided:
            ++t->refused;
            break;
          case core::FitVerdict::kNoSignal:
            ++t->no_signal;
            break;
        }
      }
    };
    for (int round = 0; round < 4; ++round) {
      const bool basmala = round % 2 == 1;
      // One folder of 1..n: a surah's first n verses, or the Quran's.
      for (const int n : {30, 50, 80, 120, 200, 286, 0}) {
        for (int s = 1; s <= core::kSurahCount; ++s) {
          const int count = n == 0 ? core::VerseCount(s) : n;
          if (count < 30 || core::VerseCount(s) < count) continue;
          std::vector<std::vector<int>> wrong = {GlobalVerses(1, count)};
          for (int t = 1; t <= core::kSurahCount; ++t) {
            if (t != s && core::VerseCount(t) >= count) wrong.push_back(SurahVerses(t, count));
          }
          judge(n == 0 ? "a whole surah" : "a surah's first " + std::to_string(n),
                "surah " + std::to_string(s) + " 1-" + std::to_string(count), SurahVerses(s, count),
                wrong, basmala);
        }
        if (n == 0) continue;
        std::vector<std::vector<int>> wrong;
        for (int t = 1; t <= core::kSurahCount; ++t) {
          if (core::VerseCount(t) >= n) wrong.push_back(SurahVerses(t, n));
        }
        judge("the Quran's first verses", "whole-Quran 1-" + std::to_string(n), GlobalVerses(1, n),
              wrong, basmala);
      }
      // SSSVVV of one surah's first verses beside whole-Quran numbers.
      for (int s = 2; s <= 6; ++s) {
        const int count = std::min(core::VerseCount(s), 236);
        std::vector<int> as_global;
        for (int v = 1; v <= count; ++v) as_global.push_back(s * 1000 + v);
        judge("SSSVVV beside N", "SSSVVV surah " + std::to_string(s), SurahVerses(s, count),
              {as_global}, basmala);
      }
    }
    std::sort(tally.worst.begin(), tally.worst.end());
    std::printf(
        "sigma %.1f: %zu sets; right fit min %.3f p5 %.3f median %.3f; wrong fit max %.3f p99 "
        "%.3f median %.3f; margin min %.3f p1 %.3f p5 %.3f\n",
        sigma, tally.right.size(), Percentile(tally.right, 0), Percentile(tally.right, 0.05),
        Percentile(tally.right, 0.5), Percentile(tally.wrong, 1), Percentile(tally.wrong, 0.99),
        Percentile(tally.wrong, 0.5), Percentile(tally.margin, 0), Percentile(tally.margin, 0.01),
        Percentile(tally.margin, 0.05));
    std::printf("  with %.2f and %.2f: taken %d, refused %d, no signal %d, wrong reading %d\n",
                core::kStrongFit, core::kClearMargin, tally.taken, tally.refused, tally.no_signal,
                tally.mistaken);
    for (const auto& [group, t] : by_group) {
      std::printf(
          "  %-24s %4zu sets: right median %.2f min %.2f; best wrong median %.2f max %.2f; "
          "margin min %.2f; taken %d, refused %d, no signal %d, wrong %d\n",
          group.c_str(), t.right.size(), Percentile(t.right, 0.5), Percentile(t.right, 0),
          Percentile(t.wrong, 0.5), Percentile(t.wrong, 1), Percentile(t.margin, 0), t.taken,
          t.refused, t.no_signal, t.mistaken);
    }
    for (std::size_t i = 0; i < 3 && i < tally.worst.size(); ++i) {
      std::printf("  closest: %s\n", tally.worst[i].c_str());
    }
  }
  return 0;
}
