#include "core/scripture/verses.h"

#include <array>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"

namespace core {

namespace {

// Entry s: global number of the verse before surah s's first.
const std::array<int, kSurahCount + 2>& Offsets() {
  static const auto offsets = [] {
    std::array<int, kSurahCount + 2> table{};
    for (int s = 1; s <= kSurahCount; ++s) table[s + 1] = table[s] + VerseCount(s);
    return table;
  }();
  return offsets;
}

std::optional<int> Number(std::string_view text) { return DigitsValue(text); }

}  // namespace

std::optional<int> DigitsValue(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

int GlobalNumber(Verse v) {
  if (v.surah < 1 || v.surah > kSurahCount || v.verse < 1 || v.verse > VerseCount(v.surah)) {
    return 0;
  }
  return Offsets()[v.surah] + v.verse;
}

std::optional<Verse> VerseAt(int n) {
  if (n < 1 || n > kTotalVerses) return std::nullopt;
  int s = 1;
  while (Offsets()[s + 1] < n) ++s;
  return Verse{s, n - Offsets()[s]};
}

VerseFlags NoVerses() { return VerseFlags(kTotalVerses + 1, false); }

int CountVerses(const VerseFlags& flags) {
  int count = 0;
  for (std::size_t i = 1; i < flags.size(); ++i) count += flags[i] ? 1 : 0;
  return count;
}

int CountVerses(const VerseFlags& flags, int surah) {
  int count = 0;
  for (int v = 1; v <= VerseCount(surah); ++v) count += flags[GlobalNumber({surah, v})];
  return count;
}

std::optional<std::string> OutsideCatalogue(Verse v, bool surah_only) {
  if (v.surah < 1 || v.surah > kSurahCount) {
    return "surat " + Decimal(v.surah) + " tidak ada (1 sampai 114)";
  }
  if (!surah_only && (v.verse < 1 || v.verse > VerseCount(v.surah))) {
    return "surat " + Decimal(v.surah) + " hanya punya ayat 1 sampai " +
           Decimal(VerseCount(v.surah));
  }
  return std::nullopt;
}

std::optional<VerseRange> ParseVerseRange(std::string_view text, std::string* error) {
  const std::string shown = ShownText(text);
  auto fail = [&](const std::string& why) -> std::optional<VerseRange> {
    if (error != nullptr) *error = "rentang \"" + shown + "\" " + why;
    return std::nullopt;
  };
  // One end: "S" or "S:V"; `surah_only` tells which.
  auto end = [&](std::string_view part, Verse* out, bool* surah_only) -> bool {
    const std::size_t colon = part.find(':');
    const auto surah = Number(part.substr(0, colon));
    if (!surah) return false;
    out->surah = *surah;
    *surah_only = colon == std::string_view::npos;
    if (*surah_only) return true;
    const auto verse = Number(part.substr(colon + 1));
    if (!verse) return false;
    out->verse = *verse;
    return true;
  };
  auto check = [](Verse v, bool surah_only) -> std::optional<std::string> {
    auto why = OutsideCatalogue(v, surah_only);
    if (why) *why = "tidak berlaku: " + *why;
    return why;
  };
  const char* kShape = "tidak dapat dibaca: tulis S, S:V, S:V-W atau S:V-T:W (misalnya 2:255)";

  const std::size_t dash = text.find('-');
  VerseRange range;
  bool surah_only = false;
  if (!end(text.substr(0, dash), &range.first, &surah_only)) return fail(kShape);
  if (auto why = check(range.first, surah_only)) return fail(*why);
  if (surah_only) {
    if (dash != std::string_view::npos) return fail(kShape);
    range.first.verse = 1;
    range.last = {range.first.surah, VerseCount(range.first.surah)};
    return range;
  }
  if (dash == std::string_view::npos) {
    range.last = range.first;
    return range;
  }
  const std::string_view rest = text.substr(dash + 1);
  bool last_surah_only = false;
  if (rest.find(':') == std::string_view::npos) {
    // "S:V-W": W is a verse of the same surah.
    const auto verse = Number(rest);
    if (!verse) return fail(kShape);
    range.last = {range.first.surah, *verse};
  } else if (!end(rest, &range.last, &last_surah_only)) {
    return fail(kShape);
  }
  if (auto why = check(range.last, false)) return fail(*why);
  if (GlobalNumber(range.last) < GlobalNumber(range.first)) {
    return fail("tidak berlaku: akhirnya " + VerseLabel(range.last) + " sebelum awalnya " +
                VerseLabel(range.first));
  }
  return range;
}

std::vector<Verse> VersesOf(const VerseRange& range) {
  std::vector<Verse> verses;
  for (int n = GlobalNumber(range.first); n <= GlobalNumber(range.last); ++n) {
    verses.push_back(*VerseAt(n));
  }
  return verses;
}

}  // namespace core
