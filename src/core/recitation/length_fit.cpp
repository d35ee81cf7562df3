#include "core/recitation/length_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"

namespace core {

namespace {

bool IsArabicLetter(char32_t c) {
  return (c >= 0x0621 && c <= 0x063A) || (c >= 0x0641 && c <= 0x064A) ||
         (c >= 0x066E && c <= 0x066F) || (c >= 0x0671 && c <= 0x06D3) || c == 0x06D5 ||
         (c >= 0x06EE && c <= 0x06EF) || (c >= 0x06FA && c <= 0x06FC) || c == 0x06FF;
}

// Mean ranks from 1, ties sharing theirs.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t end = i + 1;
    while (end < order.size() && values[order[end]] == values[order[i]]) ++end;
    const double mean = (static_cast<double>(i + end) + 1) / 2;  // ranks i+1 .. end
    for (std::size_t j = i; j < end; ++j) ranks[order[j]] = mean;
    i = end;
  }
  return ranks;
}

}  // namespace

int ArabicLetterCount(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Every letter counted is two bytes in UTF-8 (U+0600 to U+06FF).
    if (lead < 0xD8 || lead > 0xDB || i + 1 >= text.size()) continue;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((next & 0xC0) != 0x80) continue;
    if (IsArabicLetter(static_cast<char32_t>((lead & 0x1F) << 6 | (next & 0x3F)))) ++count;
    ++i;
  }
  return count;
}

VerseLetters CountVerseLetters(const VerseTable& arabic) {
  VerseLetters letters(kTotalVerses + 1, 0);
  int position = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= VerseCount(surah); ++verse) {
      letters[++position] = ArabicLetterCount(arabic.At(surah, verse));
    }
  }
  return letters;
}

std::optional<double> RankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size() || x.size() < 2) return std::nullopt;
  const std::vector<double> rx = Ranks(x), ry = Ranks(y);
  const double mean = (static_cast<double>(x.size()) + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (rx[i] - mean) * (ry[i] - mean);
    sxx += (rx[i] - mean) * (rx[i] - mean);
    syy += (ry[i] - mean) * (ry[i] - mean);
  }
  if (sxx == 0 || syy == 0) return std::nullopt;
  return sxy / std::sqrt(sxx * syy);
}

FitVerdict JudgeReadings(const std::vector<std::vector<VerseLength>>& readings,
                         const VerseLetters& letters) {
  FitVerdict verdict;
  for (const std::vector<VerseLength>& reading : readings) {
    std::optional<double> fit;
    // Lengths alike (clips of one length, or mostly so) carry no order.
    // Many files share a length where lengths come in steps (an MP3
    // frame's time, a sample rate kept low), so a large set needs only
    // kLeastFilesForFit lengths of its own.
    std::set<double> distinct;
    for (const VerseLength& file : reading) distinct.insert(file.length);
    if (reading.size() >= kLeastFilesForFit &&
        distinct.size() >= std::min(reading.size() / 2 + reading.size() % 2, kLeastFilesForFit)) {
      std::vector<double> lengths, counts;
      lengths.reserve(reading.size());
      counts.reserve(reading.size());
      for (const VerseLength& file : reading) {
        lengths.push_back(file.length);
        const bool known = file.verse >= 1 && static_cast<std::size_t>(file.verse) < letters.size();
        counts.push_back(known ? letters[static_cast<std::size_t>(file.verse)] : 0);
      }
      fit = RankCorrelation(lengths, counts);
    }
    verdict.fits.push_back(fit);
  }
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < verdict.fits.size(); ++i) {
    if (verdict.fits[i] && (!best || *verdict.fits[i] > *verdict.fits[*best])) best = i;
  }
  if (!best || *verdict.fits[*best] < kStrongFit) return verdict;
  verdict.chosen = *best;
  verdict.kind = FitVerdict::kChosen;
  for (std::size_t i = 0; i < verdict.fits.size(); ++i) {
    if (i != *best && verdict.fits[i] && *verdict.fits[*best] - *verdict.fits[i] < kClearMargin) {
      verdict.kind = FitVerdict::kUndecided;
    }
  }
  return verdict;
}

}  // namespace core
