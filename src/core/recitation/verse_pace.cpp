#include "core/recitation/verse_pace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "core/scripture/verses.h"

namespace core {

namespace {

double Median(std::vector<double> values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  return (*std::max_element(values.begin(), values.begin() + static_cast<long>(middle)) + upper) /
         2;
}

// Bands of verses by their letters, whose middles the pace is drawn
// through: a line through middles is not pulled by the files that are
// wrong.
constexpr std::size_t kBands = 10;

struct Pace {
  double pause = 0;       // a file's length beside its letters
  double per_letter = 0;  // the length a letter adds
};

// The set's pace: a line through the middle lengths of the bands of
// verses; nothing when the lengths do not grow with the letters.
std::optional<Pace> DrawPace(const std::vector<double>& paced, const std::vector<double>& lengths) {
  std::vector<std::size_t> order(paced.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return paced[a] < paced[b]; });
  std::vector<double> x, y;
  for (std::size_t band = 0; band < kBands; ++band) {
    const std::size_t from = order.size() * band / kBands, to = order.size() * (band + 1) / kBands;
    if (from == to) continue;
    std::vector<double> letters, length;
    for (std::size_t i = from; i < to; ++i) {
      letters.push_back(paced[order[i]]);
      length.push_back(lengths[order[i]]);
    }
    x.push_back(Median(letters));
    y.push_back(Median(length));
  }
  const double mean_x = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
  const double mean_y = std::accumulate(y.begin(), y.end(), 0.0) / static_cast<double>(y.size());
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mean_x) * (y[i] - mean_y);
    sxx += (x[i] - mean_x) * (x[i] - mean_x);
  }
  if (sxx == 0 || sxy <= 0) return std::nullopt;
  Pace pace{mean_y - sxy / sxx * mean_x, sxy / sxx};
  if (pace.pause < 0) {
    // No length is less than nothing: the line through the origin.
    double sxy0 = 0, sxx0 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) sxy0 += x[i] * y[i], sxx0 += x[i] * x[i];
    pace = {0, sxy0 / sxx0};
  }
  return pace;
}

}  // namespace

PaceVerdict JudgePace(const std::vector<VerseLength>& files, const VerseLetters& letters) {
  PaceVerdict verdict;
  const FitVerdict signal = JudgeReadings({files}, letters);
  if (signal.kind != FitVerdict::kChosen) return verdict;
  verdict.fit = signal.fits.front();

  auto letters_of = [&](int verse) {
    const bool known = verse >= 1 && static_cast<std::size_t>(verse) < letters.size();
    return known ? letters[static_cast<std::size_t>(verse)] : 0;
  };
  std::vector<double> paced, lengths;
  for (const VerseLength& file : files) {
    paced.push_back(std::max(letters_of(file.verse), kShortestPacedVerse));
    lengths.push_back(file.length);
  }
  const auto pace = DrawPace(paced, lengths);
  if (!pace) return verdict;
  verdict.judged = true;

  // How far each file is from the pace, as a ratio's logarithm, and how
  // far the set's files spread.
  std::vector<double> off(files.size()), expected(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    expected[i] = pace->pause + pace->per_letter * paced[i];
    off[i] = std::log(std::max(lengths[i], expected[i] * 1e-6) / expected[i]);
  }
  const double centre = Median(off);
  std::vector<double> spread(off.size());
  for (std::size_t i = 0; i < off.size(); ++i) spread[i] = std::abs(off[i] - centre);
  const double sigma = 1.4826 * Median(spread);
  const double far = std::max(std::log(kFarFromPace), 5 * sigma);

  std::map<int, std::vector<std::size_t>> by_surah;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const auto verse = VerseAt(files[i].verse)) by_surah[verse->surah].push_back(i);
  }
  std::vector<bool> named_with_surah(files.size(), false);
  for (const auto& [surah, members] : by_surah) {
    if (members.size() < 3) continue;
    std::vector<double> surah_off, surah_lengths, surah_letters;
    for (const std::size_t i : members) {
      surah_off.push_back(off[i]);
      surah_lengths.push_back(lengths[i]);
      surah_letters.push_back(letters_of(files[i].verse));
    }
    const double middle = Median(surah_off) - centre;
    bool out = std::abs(middle) > std::log(kSurahFarFromPace);
    std::optional<double> fit;
    if (members.size() >= kLeastFilesForFit) {
      fit = RankCorrelation(surah_lengths, surah_letters);
      if (fit && *fit < kWeakSurahFit) out = true;
    }
    if (!out) continue;
    verdict.surahs.push_back({surah, fit, std::exp(middle)});
    for (const std::size_t i : members) named_with_surah[i] = true;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!named_with_surah[i] && std::abs(off[i] - centre) > far) {
      verdict.files.push_back(i);
      verdict.expected.push_back(expected[i] * std::exp(centre));
    }
  }
  return verdict;
}

}  // namespace core
