#include "core/scripture/surah_names.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <map>

#include "core/scripture/catalogue.h"
#include "core/scripture/facts/surah_arabic_names.h"
#include "core/scripture/facts/surah_name_variants.h"
#include "core/scripture/facts/surah_other_names.h"

namespace core {
namespace {

constexpr std::array<std::string_view, 14> kArticles = {
    "al", "an", "ar", "as", "asy", "ash", "at", "ath", "ats", "az", "ad", "adz", "adh", "adl"};
// The letters after which the pesantren spelling writes o for a.
constexpr std::string_view kBeforeRoundedA = "rqkgxtsdzh";
// Keys per name at most: each "th" or "dh" doubles them.
constexpr std::size_t kMostKeys = 16;

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Marks that stand for 'ain or hamza, or for nothing, in Latin spellings:
// ' ` ´ ‘ ’ ʻ ʼ ʾ ʿ.
bool IsApostrophe(gunichar c) {
  return c == '\'' || c == '`' || c == 0xB4 || c == 0x2018 || c == 0x2019 || c == 0x2BB ||
         c == 0x2BC || c == 0x2BE || c == 0x2BF;
}

// The name in lower-case ASCII letters and digits, accents folded, every
// separator and apostrophe left out; nothing when it holds a character
// that is neither.
std::optional<std::string> FoldedLetters(std::string_view name) {
  std::string letters;
  const char* end = name.data() + name.size();
  for (const char* p = name.data(); p < end;) {
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return std::nullopt;
    p = g_utf8_next_char(p);
    if (c < 0x80) {
      const char ascii = Lower(static_cast<char>(c));
      if ((ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9')) {
        letters += ascii;
      } else if (ascii != ' ' && ascii != '-' && ascii != '.' && !IsApostrophe(c)) {
        return std::nullopt;
      }
      continue;
    }
    if (IsApostrophe(c)) continue;
    // A Latin letter with marks (ā, ḥ, ṣ, â, ö): its base letter.
    gunichar base[4];
    if ((c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF)) {
      if (g_unichar_fully_decompose(c, FALSE, base, 4) > 0 && base[0] < 0x80 &&
          g_ascii_isalpha(static_cast<char>(base[0]))) {
        letters += Lower(static_cast<char>(base[0]));
        continue;
      }
    }
    return std::nullopt;
  }
  return letters;
}

// One sound of a spelling, with its alternatives ("th": t or s).
struct Sound {
  char first;
  char second = 0;  // another reading, or 0
};

std::vector<Sound> Sounds(const std::string& letters) {
  std::vector<Sound> sounds;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const char c = letters[i];
    const char next = i + 1 < letters.size() ? letters[i + 1] : '\0';
    auto pair = [&](Sound sound) {
      sounds.push_back(sound);
      ++i;
    };
    if (next == 'h' &&
        (c == 's' || c == 'z' || c == 'k' || c == 'g' || c == 'c' || c == 't' || c == 'd')) {
      switch (c) {
        case 's':
          pair({'s'});
          break;
        case 'z':
          pair({'z'});
          break;
        case 'k':
          pair({'x'});
          break;
        case 'g':
          pair({'g'});
          break;
        case 'c':
          pair({'h'});
          break;
        case 't':
          pair({'t', 's'});
          break;
        default:
          pair({'d', 'z'});
          break;
      }
    } else if (c == 's' && next == 'y') {
      pair({'s'});
    } else if (c == 't' && next == 's') {
      pair({'s'});
    } else if (c == 'd' && next == 'z') {
      pair({'z'});
    } else if (c == 'd' && next == 'l') {
      pair({'d'});
    } else if (c == 'q') {
      sounds.push_back({'k'});
    } else {
      sounds.push_back({c});
    }
  }
  return sounds;
}

// A chosen reading of the sounds as a key: runs written once, o read as a
// after the letters the pesantren spelling writes it for, y and w before
// no vowel read as i and u, a final "ah" as "a".
std::string KeyOf(const std::string& chosen) {
  std::string runs;
  for (char c : chosen) {
    if (runs.empty() || runs.back() != c) runs += c;
  }
  std::string key;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    char c = runs[i];
    const char next = i + 1 < runs.size() ? runs[i + 1] : '\0';
    if (c == 'o' && !key.empty() && kBeforeRoundedA.find(key.back()) != std::string_view::npos) {
      c = 'a';
    }
    if ((c == 'y' || c == 'w') && !IsVowel(next)) c = c == 'y' ? 'i' : 'u';
    if (!key.empty() && key.back() == c) continue;
    key += c;
  }
  if (key.size() >= 6 && key.ends_with("ah")) key.pop_back();
  return key;
}

// The plain key of SurahByPlainName.
std::string PlainKey(std::string_view name) {
  const std::optional<std::string> letters = FoldedLetters(name);
  if (!letters) return {};
  std::string key;
  for (char c : *letters) {
    if (c == 'o' && !key.empty() && kBeforeRoundedA.find(key.back()) != std::string_view::npos) {
      c = 'a';
    }
    if (IsVowel(c) && !key.empty() && key.back() == c) continue;
    if (c == 'h' && !key.empty() && key.back() == 'g') continue;
    key += c;
  }
  return key;
}

// Calls `add` with every known name of every surah.
template <typename Add>
void ForEachKnownName(Add add) {
  auto add_list = [&](std::string_view list, int surah) {
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      add(list.substr(0, comma), surah);
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
  };
  for (int s = 1; s <= kSurahCount; ++s) {
    const facts::SurahNameVariants& variants = facts::kSurahNameVariants[s - 1];
    add(LatinName(s), s);
    add(variants.package_name, s);
    add_list(variants.common_names, s);
  }
  for (const facts::SurahOtherName& other : facts::kSurahOtherNames) {
    add_list(other.names, other.surah);
  }
}

// Every key of every known name, with its surah.
const std::map<std::string, int>& KnownKeys() {
  static const std::map<std::string, int> keys = [] {
    std::map<std::string, int> table;
    ForEachKnownName([&](std::string_view name, int surah) {
      for (std::string_view form : {name, WithoutArticle(name)}) {
        for (std::string& key : NameKeys(form)) table.emplace(std::move(key), surah);
      }
    });
    return table;
  }();
  return keys;
}

const std::map<std::string, int>& PlainKeys() {
  static const std::map<std::string, int> keys = [] {
    std::map<std::string, int> table;
    ForEachKnownName([&](std::string_view name, int surah) {
      for (std::string_view form : {name, WithoutArticle(name)})
        table.emplace(PlainKey(form), surah);
    });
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

// The key with the vowel taken out that Indonesian spelling puts into a
// closing pair of consonants, the same vowel as the one before them:
// "qadar" (qadr), "fajar" (fajr), "sajada" (sajdah, its final "ah" read
// as "a"); nothing when the key has no such vowel.
std::optional<std::string> WithoutInsertedVowel(const std::string& key) {
  if (key.size() < 5) return std::nullopt;
  std::size_t last = key.size() - 1;  // the last consonant
  if (key.back() == 'a' && !IsVowel(key[key.size() - 2])) --last;
  if (last < 4 || IsVowel(key[last]) || !IsVowel(key[last - 1]) || IsVowel(key[last - 2]) ||
      key[last - 3] != key[last - 1]) {
    return std::nullopt;
  }
  std::string without = key;
  without.erase(last - 1, 1);
  return without;
}

// The keys a typed name is looked up by, its own first: those of the
// name, then of the name without its article, then those keys without
// an inserted vowel.
std::vector<std::string> TypedKeys(std::string_view typed) {
  std::vector<std::string> keys = NameKeys(typed);
  for (std::string& key : NameKeys(WithoutArticle(typed))) keys.push_back(std::move(key));
  const std::size_t own = keys.size();
  for (std::size_t k = 0; k < own; ++k) {
    if (auto without = WithoutInsertedVowel(keys[k])) keys.push_back(std::move(*without));
  }
  return keys;
}

// For each surah, the fewest letters to change from a key of the typed
// name to a key of one of its names.
std::array<std::size_t, kSurahCount + 1> Distances(std::string_view typed) {
  const std::vector<std::string> typed_keys = TypedKeys(typed);
  std::array<std::size_t, kSurahCount + 1> best;
  best.fill(static_cast<std::size_t>(-1));
  for (const auto& [key, surah] : KnownKeys()) {
    for (const std::string& typed_key : typed_keys) {
      best[surah] = std::min(best[surah], EditDistance(typed_key, key));
    }
  }
  return best;
}

}  // namespace

std::vector<std::string> NameKeys(std::string_view name) {
  const std::optional<std::string> letters = FoldedLetters(name);
  if (!letters || letters->empty()) return {};
  const std::vector<Sound> sounds = Sounds(*letters);
  std::vector<std::string> chosen = {""};
  for (const Sound& sound : sounds) {
    const std::size_t count = chosen.size();
    if (sound.second != 0 && count * 2 <= kMostKeys) {
      for (std::size_t k = 0; k < count; ++k) chosen.push_back(chosen[k] + sound.second);
    }
    for (std::size_t k = 0; k < count; ++k) chosen[k] += sound.first;
  }
  std::vector<std::string> keys;
  for (const std::string& reading : chosen) {
    std::string key = KeyOf(reading);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  return keys;
}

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

std::optional<int> SurahByName(std::string_view typed) {
  const auto& keys = KnownKeys();
  for (const std::string& key : TypedKeys(typed)) {
    const auto found = keys.find(key);
    if (found != keys.end()) return found->second;
  }
  return std::nullopt;
}

std::optional<int> SurahByPlainName(std::string_view typed) {
  const std::string key = PlainKey(typed);
  if (key.empty()) return std::nullopt;
  const auto found = PlainKeys().find(key);
  if (found == PlainKeys().end()) return std::nullopt;
  return found->second;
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
  const auto best = Distances(typed);
  std::vector<int> surahs;
  for (int s = 1; s <= kSurahCount; ++s) surahs.push_back(s);
  std::stable_sort(surahs.begin(), surahs.end(), [&](int a, int b) { return best[a] < best[b]; });
  surahs.resize(std::min(count, surahs.size()));
  return surahs;
}

std::vector<int> NearSurahs(std::string_view typed, std::size_t count) {
  if (std::any_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  const std::vector<std::string> keys = NameKeys(typed);
  if (keys.empty() || keys.front().size() < 3 || SurahByPlainName(typed)) return {};
  const std::size_t allowed = keys.front().size() <= 6 ? 1 : 2;
  const auto best = Distances(typed);
  std::vector<int> surahs;
  for (int s = 1; s <= kSurahCount; ++s) {
    if (best[s] <= allowed) surahs.push_back(s);
  }
  std::stable_sort(surahs.begin(), surahs.end(), [&](int a, int b) { return best[a] < best[b]; });
  if (surahs.size() > count) surahs.resize(count);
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
