#include "core/scripture/verse_reference.h"

#include <vector>

#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/facts/juz_starts.h"
#include "core/scripture/surah_names.h"

namespace core {
namespace {

constexpr int kJuzCount = 30;

ReferenceReading Found(VerseRange range) { return {ReferenceReading::kReference, range, {}}; }
ReferenceReading Failed(std::string error) {
  return {ReferenceReading::kError, {}, std::move(error)};
}
ReferenceReading NotOne() { return {}; }

std::vector<std::string> Tokens(std::string_view words) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : words) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!token.empty()) tokens.push_back(std::move(token));
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

bool StartsWithDigit(std::string_view token) {
  return !token.empty() && token[0] >= '0' && token[0] <= '9';
}

// Digits, colons and hyphens only, beginning with a digit: a range as the
// tools write it, "2:255-257".
bool IsRangeShape(std::string_view token) {
  if (!StartsWithDigit(token)) return false;
  for (char c : token) {
    if (!(c >= '0' && c <= '9') && c != ':' && c != '-') return false;
  }
  return true;
}

// Letters, hyphens and apostrophes only, at least one letter.
bool IsNameLike(std::string_view token) {
  bool letter = false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      letter = true;
    } else if (c == '-' || c == '\'' || c == '`') {
      continue;
    } else if (token.substr(i, 2) == "\xE2\x80" && i + 2 < token.size() &&
               (token[i + 2] == '\x98' || token[i + 2] == '\x99')) {
      i += 2;
    } else {
      return false;
    }
  }
  return letter;
}

std::string SurahShown(int surah) {
  return std::string(LatinName(surah)) + " (" + Decimal(surah) + ")";
}

std::string Lowered(std::string_view text) { return LowerAscii(text); }

const char* kShapes =
    "tulis misalnya 2:255, 2:255-257, 36, juz 30, yasin, yasin 1-12 atau surat yusuf ayat 54";

// "V" or "V-W" within surah `surah`.
ReferenceReading VersesOfSurah(int surah, std::string_view spec, const std::string& shown) {
  const std::size_t dash = spec.find('-');
  const auto first = DigitsValue(spec.substr(0, dash));
  const auto last = dash == std::string_view::npos ? first : DigitsValue(spec.substr(dash + 1));
  if (!first || !last) {
    return Failed("rujukan \"" + shown + "\" tidak dapat dibaca: " + kShapes);
  }
  const int count = VerseCount(surah);
  for (int verse : {*first, *last}) {
    if (verse < 1 || verse > count) {
      return Failed("surat " + SurahShown(surah) + " tidak punya ayat " + Decimal(verse) +
                    ": ayatnya 1 sampai " + Decimal(count));
    }
  }
  if (*last < *first) {
    return Failed("rentang ayat " + std::string(spec) + " terbalik: akhirnya sebelum awalnya");
  }
  return Found({{surah, *first}, {surah, *last}});
}

}  // namespace

std::optional<VerseRange> JuzRange(int juz) {
  if (juz < 1 || juz > kJuzCount) return std::nullopt;
  VerseRange range{facts::kJuzStarts[juz - 1], {kSurahCount, VerseCount(kSurahCount)}};
  if (juz < kJuzCount) range.last = *VerseAt(GlobalNumber(facts::kJuzStarts[juz]) - 1);
  return range;
}

ReferenceReading ReadReference(std::string_view words) {
  const std::string shown(words);
  std::vector<std::string> tokens = Tokens(words);
  if (tokens.empty()) return NotOne();
  const std::string first = Lowered(tokens[0]);

  if (first == "juz") {
    const auto juz = tokens.size() == 2 ? DigitsValue(tokens[1]) : std::nullopt;
    if (!juz)
      return Failed("rujukan \"" + shown + "\" tidak dapat dibaca: tulis juz N, N 1 sampai 30");
    const auto range = JuzRange(*juz);
    if (!range) return Failed("juz " + Decimal(*juz) + " tidak ada: juz 1 sampai 30");
    return Found(*range);
  }

  const bool keyword =
      first == "surat" || first == "surah" || first == "qs" || first == "qs." || first == "q.s.";
  if (keyword) tokens.erase(tokens.begin());
  if (tokens.empty()) {
    return Failed("rujukan \"" + shown + "\" tidak menyebut surat: " + kShapes);
  }

  // One range of numbers: "2:255", "36", "2:286-3:5".
  if (tokens.size() == 1 && IsRangeShape(tokens[0])) {
    std::string error;
    const auto range = ParseVerseRange(tokens[0], &error);
    if (!range) return Failed(error);
    return Found(*range);
  }

  // A name or a surah number, perhaps "ayat", perhaps one verse or range.
  std::size_t i = 0;
  std::string name;
  std::optional<int> surah;
  if (keyword && DigitsValue(tokens[0])) {
    surah = DigitsValue(tokens[0]);
    i = 1;
    if (*surah < 1 || *surah > kSurahCount) {
      return Failed("surat " + Decimal(*surah) + " tidak ada: surat 1 sampai 114");
    }
  } else {
    while (i < tokens.size() && !StartsWithDigit(tokens[i]) && Lowered(tokens[i]) != "ayat") {
      if (!IsNameLike(tokens[i]))
        return keyword ? Failed("rujukan \"" + shown + "\" tidak dapat dibaca: " + kShapes)
                       : NotOne();
      name += (name.empty() ? "" : " ") + tokens[i];
      ++i;
    }
  }
  const bool says_verse = i < tokens.size() && Lowered(tokens[i]) == "ayat";
  if (says_verse) ++i;
  const std::size_t numbers = tokens.size() - i;
  // A name-like word followed by numbers commits to a reference, as does
  // a keyword; the numbers must then be one verse or range.
  const bool committed = keyword || (numbers > 0 && !name.empty());
  if (numbers > 1 || (numbers == 1 && !StartsWithDigit(tokens[i])) ||
      (says_verse && numbers == 0) || name.empty() != surah.has_value()) {
    return committed ? Failed("rujukan \"" + shown + "\" tidak dapat dibaca: " + kShapes)
                     : NotOne();
  }
  if (!surah) {
    surah = SurahByName(name);
    if (!surah) {
      if (!committed) return NotOne();
      std::string closest;
      for (int s : ClosestSurahs(name, 3)) closest += (closest.empty() ? "" : ", ") + SurahShown(s);
      return Failed("nama surat \"" + name + "\" tidak dikenal; yang paling mirip: " + closest);
    }
  }
  if (numbers == 0) return Found({{*surah, 1}, {*surah, VerseCount(*surah)}});
  return VersesOfSurah(*surah, tokens[i], shown);
}

}  // namespace core
