#include "core/scripture/surah_names.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/scripture/catalogue.h"
#include "core/scripture/facts/surah_arabic_names.h"
#include "core/scripture/facts/surah_name_variants.h"

namespace core {
namespace {

constexpr std::array<std::string_view, 13> kArticles = {
    "al", "an", "ar", "as", "asy", "ash", "at", "ath", "ats", "az", "ad", "adz", "adh"};

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The name without a leading article that a space or hyphen follows.
std::string_view WithoutArticle(std::string_view name) {
  for (std::string_view article : kArticles) {
    if (name.size() > article.size() + 1 &&
        (name[article.size()] == ' ' || name[article.size()] == '-')) {
      bool same = true;
      for (std::size_t i = 0; i < article.size(); ++i) same = same && Lower(name[i]) == article[i];
      if (same) return name.substr(article.size() + 1);
    }
  }
  return name;
}

// Every key of every known name, with its surah.
const std::map<std::string, int>& KnownKeys() {
  static const std::map<std::string, int> keys = [] {
    std::map<std::string, int> table;
    auto add = [&](std::string_view name, int surah) {
      table.emplace(SurahNameKey(name), surah);
      table.emplace(SurahNameKey(WithoutArticle(name)), surah);
    };
    for (int s = 1; s <= kSurahCount; ++s) {
      const facts::SurahNameVariants& variants = facts::kSurahNameVariants[s - 1];
      add(LatinName(s), s);
      add(variants.package_name, s);
      std::string_view rest = variants.common_names;
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        add(rest.substr(0, comma), s);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      }
    }
    return table;
  }();
  return keys;
}

// An Arabic name folded for comparing (see SurahByArabicName); empty when
// it holds anything but Arabic letters, marks and spaces.
std::string ArabicKey(std::string_view name) {
  std::string key;
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char lead = static_cast<unsigned char>(name[i]);
    if (lead == ' ') {
      ++i;
      continue;
    }
    if ((lead != 0xD8 && lead != 0xD9 && lead != 0xDB) || i + 1 >= name.size()) return {};
    const unsigned code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
    i += 2;
    if (code == 0x0640 || (code >= 0x064B && code <= 0x065F) || code == 0x0670 ||
        (code >= 0x06D6 && code <= 0x06ED)) {
      continue;  // tatweel, marks, Quranic signs
    }
    unsigned folded = code;
    if (code == 0x0622 || code == 0x0623 || code == 0x0625 || code == 0x0671) folded = 0x0627;
    if (code == 0x0649) folded = 0x064A;
    if (code == 0x0629) folded = 0x0647;
    if (folded < 0x0621 || folded > 0x064A) return {};
    key += static_cast<char>(0xC0 | folded >> 6);
    key += static_cast<char>(0x80 | (folded & 0x3F));
  }
  return key;
}

constexpr std::string_view kArabicArticle = "\xD8\xA7\xD9\x84";  // ال

std::string_view WithoutArabicArticle(std::string_view key) {
  return key.size() > kArabicArticle.size() + 2 &&
                 key.substr(0, kArabicArticle.size()) == kArabicArticle
             ? key.substr(kArabicArticle.size())
             : key;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string SurahNameKey(std::string_view name) {
  std::string key;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = Lower(name[i]);
    if (c == ' ' || c == '-' || c == '\'' || c == '`') continue;
    // The typographic apostrophes U+2018 and U+2019.
    if (name.substr(i, 2) == "\xE2\x80" && i + 2 < name.size() &&
        (name[i + 2] == '\x98' || name[i + 2] == '\x99')) {
      i += 2;
      continue;
    }
    if (IsVowel(c) && !key.empty() && key.back() == c) continue;
    key += c;
  }
  return key;
}

std::optional<int> SurahByName(std::string_view typed) {
  const auto& keys = KnownKeys();
  for (std::string_view form : {typed, WithoutArticle(typed)}) {
    const std::string key = SurahNameKey(form);
    if (key.empty()) continue;
    const auto found = keys.find(key);
    if (found != keys.end()) return found->second;
  }
  return std::nullopt;
}

std::optional<int> SurahByArabicName(std::string_view typed) {
  static const std::map<std::string, int> keys = [] {
    std::map<std::string, int> table;
    for (int s = 1; s <= kSurahCount; ++s) {
      const std::string key = ArabicKey(facts::kSurahArabicNames[s - 1]);
      table.emplace(key, s);
      table.emplace(std::string(WithoutArabicArticle(key)), s);
    }
    return table;
  }();
  const std::string key = ArabicKey(typed);
  if (key.empty()) return std::nullopt;
  for (std::string_view form : {std::string_view(key), WithoutArabicArticle(key)}) {
    const auto found = keys.find(std::string(form));
    if (found != keys.end()) return found->second;
  }
  return std::nullopt;
}

std::vector<int> ClosestSurahs(std::string_view typed, std::size_t count) {
  const std::string full = SurahNameKey(typed);
  const std::string bare = SurahNameKey(WithoutArticle(typed));
  std::array<std::size_t, kSurahCount + 1> best;
  best.fill(static_cast<std::size_t>(-1));
  for (const auto& [key, surah] : KnownKeys()) {
    const std::size_t distance = std::min(EditDistance(full, key), EditDistance(bare, key));
    best[surah] = std::min(best[surah], distance);
  }
  std::vector<int> surahs;
  for (int s = 1; s <= kSurahCount; ++s) surahs.push_back(s);
  std::stable_sort(surahs.begin(), surahs.end(), [&](int a, int b) { return best[a] < best[b]; });
  surahs.resize(std::min(count, surahs.size()));
  return surahs;
}

std::string CompletionName(int surah) {
  std::string name;
  bool after_apostrophe = false;  // "Ma'aarij": "maarij", the vowels kept apart
  for (char c : LatinName(surah)) {
    c = Lower(c);
    if (c == '\'' || c == '-') {
      after_apostrophe = c == '\'';
      continue;
    }
    if (c == ' ') c = '-';
    if (IsVowel(c) && !after_apostrophe && !name.empty() && name.back() == c) continue;
    after_apostrophe = false;
    name += c;
  }
  return name;
}

}  // namespace core
