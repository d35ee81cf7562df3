#include "core/search/indonesian_search.h"

#include <algorithm>
#include <array>

#include "core/scripture/catalogue.h"

namespace core {
namespace {

// Prefixes a root may carry, alone or stacked as they commonly are.
constexpr std::string_view kPrefixes[] = {
    "me", "meng", "menge", "pe", "peng", "penge", "per",   "memper", "diper", "ber",
    "be", "bel",  "di",    "ke", "se",   "ter",   "keber", "keter",  "seper", "pel"};
// meN- and peN- as m or n: before a root that begins with a consonant it
// kept (mem-baca, men-dengar); before a vowel they stand for a p or t that
// gave way (see below), so a query beginning with a vowel does not follow them.
constexpr std::string_view kNasalPrefixes[] = {"mem", "men", "pem", "pen"};

// meN- and peN- before p, t, k and s: the letter gives way to m, n, ng, ny
// (meny- and peny- come only from this).
struct SoundChange {
  char dropped;
  std::string_view me, pe;
};
constexpr std::array<SoundChange, 4> kSoundChanges = {{
    {'p', "mem", "pem"},
    {'t', "men", "pen"},
    {'k', "meng", "peng"},
    {'s', "meny", "peny"},
}};

// Everyday spellings: typing any of a group finds every one of them. A
// space stands between words the translation writes apart.
constexpr std::string_view kSpellingGroups[] = {
    "salat shalat sholat solat",
    "setan syaitan syetan syaithan",
    "alquran al_quran quran",
    "zalim dzalim zhalim dholim",
    "rezeki rizki rezki rejeki",
    "takwa taqwa",
    "jahanam jahannam",
    "kiamat qiamat kiyamat",
    "saleh shaleh soleh sholeh shalih salih",
    "tobat taubat",
    "sedekah shadaqah sadaqah sodaqoh",
    "mukmin mumin",
    "surga syurga",
    "ramadan ramadhan",
    "zikir dzikir",
    "subuh shubuh",
    "musyrik musrik",
};

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}
bool IsJoiner(char c) { return c == '\'' || c == '-' || c == '`'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

constexpr std::size_t kLongestPrefix = 6;  // memper-

// Whether `prefix` may stand before a root that begins with `first`.
bool IsPrefixBefore(std::string_view prefix, char first) {
  for (std::string_view known : kPrefixes) {
    if (prefix == known) return true;
  }
  if (IsVowel(first)) return false;
  for (std::string_view known : kNasalPrefixes) {
    if (prefix == known) return true;
  }
  return false;
}

// The spellings a folded query word stands for, each as its words.
std::vector<std::vector<std::string>> SpellingsOf(const std::string& word) {
  std::vector<std::vector<std::string>> spellings;
  for (std::string_view group : kSpellingGroups) {
    std::vector<std::string> members;
    std::size_t start = 0;
    for (;;) {
      const std::size_t space = group.find(' ', start);
      members.emplace_back(group.substr(start, space - start));
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    if (members[0] != word && std::find(members.begin(), members.end(), word) == members.end()) {
      continue;
    }
    for (const std::string& member : members) {
      std::vector<std::string> words;
      std::size_t from = 0;
      for (;;) {
        const std::size_t joint = member.find('_', from);
        words.push_back(member.substr(from, joint - from));
        if (joint == std::string::npos) break;
        from = joint + 1;
      }
      spellings.push_back(std::move(words));
    }
  }
  if (spellings.empty()) spellings.push_back({word});
  return spellings;
}

}  // namespace

std::vector<std::string> FoldedQueryWords(std::string_view query) {
  std::vector<std::string> words;
  std::string word;
  for (char c : query) {
    if (IsJoiner(c)) continue;
    if (IsWordByte(static_cast<unsigned char>(c))) {
      word += Lower(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool IndonesianWordMatches(std::string_view word, std::string_view query) {
  if (query.empty()) return false;
  // The query at the start of the word or right after a prefix: only the
  // few places where its first letter stands are looked at.
  if (word.size() >= query.size()) {
    const std::size_t last = std::min(kLongestPrefix, word.size() - query.size());
    for (std::size_t at = 0; at <= last; ++at) {
      if (word[at] != query[0] || word.compare(at, query.size(), query) != 0) continue;
      if (at == 0 || IsPrefixBefore(word.substr(0, at), query[0])) return true;
    }
  }
  for (const SoundChange& change : kSoundChanges) {
    if (query[0] != change.dropped || query.size() < 2) continue;
    const std::string_view rest = query.substr(1);
    for (std::string_view nasal : {change.me, change.pe}) {
      if (StartsWith(word, nasal) && StartsWith(word.substr(nasal.size()), rest)) return true;
    }
  }
  return false;
}

IndonesianSearch::IndonesianSearch(const VerseStore& store) {
  std::size_t bytes = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= VerseCount(surah); ++verse) {
      bytes += store.translation.At(surah, verse).size();
    }
  }
  // Room for every letter, and for a word in every six bytes (the
  // translation has one in about seven), so that nothing is copied twice.
  folded_.reserve(bytes);
  words_.reserve(bytes / 6);
  verses_.reserve(kTotalVerses);
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= VerseCount(surah); ++verse) {
      const std::string_view text = store.translation.At(surah, verse);
      VerseWords entry{{surah, verse}, static_cast<std::uint32_t>(words_.size()), 0};
      std::size_t i = 0;
      while (i < text.size()) {
        if (!IsWordByte(static_cast<unsigned char>(text[i]))) {
          ++i;
          continue;
        }
        Word word;
        word.begin = static_cast<std::uint32_t>(i);
        word.folded = static_cast<std::uint32_t>(folded_.size());
        std::size_t end = i;
        // A word runs on through apostrophes and hyphens between letters.
        while (i < text.size()) {
          const char c = text[i];
          if (IsWordByte(static_cast<unsigned char>(c))) {
            folded_ += Lower(c);
            end = ++i;
          } else if (IsJoiner(c) && i + 1 < text.size() &&
                     IsWordByte(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
          } else {
            break;
          }
        }
        word.end = static_cast<std::uint32_t>(end);
        word.folded_length = static_cast<std::uint32_t>(folded_.size() - word.folded);
        words_.push_back(word);
        ++entry.count;
      }
      verses_.push_back(entry);
    }
  }
}

std::size_t IndonesianSearch::MatchAt(const VerseWords& verse, std::size_t at,
                                      const Alternatives& word) const {
  for (const std::vector<std::string>& spelling : word) {
    if (at + spelling.size() > verse.count) continue;
    bool all = true;
    for (std::size_t k = 0; k < spelling.size() && all; ++k) {
      all = IndonesianWordMatches(FoldedWord(words_[verse.first + at + k]), spelling[k]);
    }
    if (all) return spelling.size();
  }
  return 0;
}

std::vector<FoundVerse> IndonesianSearch::Find(std::string_view query, WordOrder order) const {
  std::vector<Alternatives> query_words;
  for (const std::string& word : FoldedQueryWords(query)) query_words.push_back(SpellingsOf(word));
  std::vector<FoundVerse> found;
  if (query_words.empty()) return found;

  std::vector<bool> marked;
  for (const VerseWords& verse : verses_) {
    marked.assign(verse.count, false);
    bool all = true;
    if (order == WordOrder::kAnyOrder) {
      for (const Alternatives& word : query_words) {
        bool any = false;
        for (std::size_t at = 0; at < verse.count; ++at) {
          const std::size_t covered = MatchAt(verse, at, word);
          for (std::size_t k = 0; k < covered; ++k) marked[at + k] = true;
          any = any || covered > 0;
        }
        if (!any) {
          all = false;
          break;
        }
      }
    } else {
      bool any = false;
      for (std::size_t start = 0; start < verse.count; ++start) {
        std::size_t at = start;
        bool whole = true;
        for (const Alternatives& word : query_words) {
          const std::size_t covered = MatchAt(verse, at, word);
          if (covered == 0) {
            whole = false;
            break;
          }
          at += covered;
        }
        if (!whole) continue;
        any = true;
        for (std::size_t k = start; k < at; ++k) marked[k] = true;
      }
      all = any;
    }
    if (!all) continue;
    FoundVerse match{verse.verse, {}, {}};
    for (std::size_t k = 0; k < verse.count; ++k) {
      if (!marked[k]) continue;
      const Word& word = words_[verse.first + k];
      // Words one after another in the phrase are marked as one stretch.
      if (!match.translation.empty() && k > 0 && marked[k - 1] && order == WordOrder::kPhrase) {
        match.translation.back().end = word.end;
      } else {
        match.translation.push_back({word.begin, word.end});
      }
    }
    found.push_back(std::move(match));
  }
  return found;
}

}  // namespace core
