#include "core/search/indonesian_search.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "core/scripture/catalogue.h"

namespace core {

// The dictionary's table, written at build time by
// tools/indonesian_words/make_word_table.cpp.
extern const char kIndonesianWordTable[];
extern const std::size_t kIndonesianWordTableSize;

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

// Suffixes a root outside the dictionary may carry, up to three of them in
// a row ("-kan" "-nya" "-lah").
constexpr std::string_view kSuffixes[] = {"kan", "an",  "i",   "nya", "lah",
                                          "kah", "tah", "pun", "ku",  "mu"};

bool IsSuffixes(std::string_view rest, int most = 3) {
  if (rest.empty()) return true;
  if (most == 0) return false;
  for (std::string_view suffix : kSuffixes) {
    if (StartsWith(rest, suffix) && IsSuffixes(rest.substr(suffix.size()), most - 1)) return true;
  }
  return false;
}

// The words of the translation the dictionary knows, one a line in byte
// order: the word, then the other words it is found by, separated by
// spaces.
struct KnownWord {
  std::string_view word;
  std::string_view found_by;
};

const std::vector<KnownWord>& KnownWords() {
  static const std::vector<KnownWord>* known = [] {
    auto* words = new std::vector<KnownWord>;
    const std::string_view table(kIndonesianWordTable, kIndonesianWordTableSize);
    std::size_t start = 0;
    while (start < table.size()) {
      std::size_t end = table.find('\n', start);
      if (end == std::string_view::npos) end = table.size();
      const std::string_view line = table.substr(start, end - start);
      const std::size_t space = std::min(line.find(' '), line.size());
      words->push_back({line.substr(0, space), line.substr(std::min(space + 1, line.size()))});
      start = end + 1;
    }
    return words;
  }();
  return *known;
}

// What the dictionary says a word is found by, or nullptr when it does not
// know the word.
const KnownWord* LookUpKnown(std::string_view word) {
  const std::vector<KnownWord>& known = KnownWords();
  const auto at =
      std::lower_bound(known.begin(), known.end(), word,
                       [](const KnownWord& k, std::string_view w) { return k.word < w; });
  return at != known.end() && at->word == word ? &*at : nullptr;
}

bool IsFoundBy(std::string_view found_by, std::string_view query) {
  std::size_t start = 0;
  while (start < found_by.size()) {
    std::size_t end = found_by.find(' ', start);
    if (end == std::string_view::npos) end = found_by.size();
    if (found_by.substr(start, end - start) == query) return true;
    start = end + 1;
  }
  return false;
}

// The query between prefixes and suffixes, for a word the dictionary does
// not know.
bool AffixRulesMatch(std::string_view word, std::string_view query) {
  // Only the few places after a prefix where its first letter stands are
  // looked at.
  if (word.size() >= query.size()) {
    const std::size_t last = std::min(kLongestPrefix, word.size() - query.size());
    for (std::size_t at = 0; at <= last; ++at) {
      if (word[at] != query[0] || word.compare(at, query.size(), query) != 0) continue;
      if ((at == 0 || IsPrefixBefore(word.substr(0, at), query[0])) &&
          IsSuffixes(word.substr(at + query.size()))) {
        return true;
      }
    }
  }
  for (const SoundChange& change : kSoundChanges) {
    if (query[0] != change.dropped || query.size() < 2) continue;
    const std::string_view rest = query.substr(1);
    for (std::string_view nasal : {change.me, change.pe}) {
      if (StartsWith(word, nasal) && StartsWith(word.substr(nasal.size()), rest) &&
          IsSuffixes(word.substr(nasal.size() + rest.size()))) {
        return true;
      }
    }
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

namespace {

std::uint32_t HashOf(std::string_view folded) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : folded) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // Its low bits pick the slot: mix the high ones into them.
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  return hash;
}

// Whether a folded query word matches a folded word of the text, given
// what the dictionary says of the word.
bool WordMatches(std::string_view word, const KnownWord* known, std::string_view query) {
  if (query.empty() || word.empty()) return false;
  if (word == query) return true;
  // A word joined to the name of God after it, as Arabic joins them
  // ("Rasulullah", "Baitullah", "sabilillah"), is found by its first word.
  constexpr std::size_t kShortestJoined = 4;
  if (query.size() >= kShortestJoined && StartsWith(word, query)) {
    const std::string_view rest = word.substr(query.size());
    if (rest == "ullah" || rest == "illah") return true;
  }
  if (known != nullptr) return IsFoundBy(known->found_by, query);
  return AffixRulesMatch(word, query);
}

}  // namespace

bool IndonesianWordMatches(std::string_view word, std::string_view query) {
  return WordMatches(word, LookUpKnown(word), query);
}

IndonesianSearch::IndonesianSearch(const VerseStore& store) {
  std::size_t bytes = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= VerseCount(surah); ++verse) {
      bytes += store.translation.At(surah, verse).size();
    }
  }
  // Room for a word in every six bytes (the translation has one in about
  // seven), so that nothing is copied twice.
  words_.reserve(bytes / 6);
  verses_.reserve(kTotalVerses);
  std::string folded;
  std::vector<std::size_t> hyphens;  // where pieces end in `folded`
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
        folded.clear();
        hyphens.clear();
        std::size_t end = i;
        // A word runs on through apostrophes and hyphens between letters.
        while (i < text.size()) {
          const char c = text[i];
          if (IsWordByte(static_cast<unsigned char>(c))) {
            folded += Lower(c);
            end = ++i;
          } else if (IsJoiner(c) && i + 1 < text.size() &&
                     IsWordByte(static_cast<unsigned char>(text[i + 1]))) {
            if (c == '-') hyphens.push_back(folded.size());
            ++i;
          } else {
            break;
          }
        }
        word.end = static_cast<std::uint32_t>(end);
        const std::uint32_t hash = HashOf(folded);
        long index = SpellingIndex(folded, hash);
        if (index < 0) {
          index = static_cast<long>(spellings_.size());
          Spelling spelling{folded, {}};
          std::size_t from = 0;
          for (std::size_t hyphen : hyphens) {
            spelling.pieces.push_back(folded.substr(from, hyphen - from));
            from = hyphen;
          }
          if (!hyphens.empty()) spelling.pieces.push_back(folded.substr(from));
          spellings_.push_back(std::move(spelling));
          AddSlot(static_cast<std::uint32_t>(index), hash);
        }
        word.spelling = static_cast<std::uint32_t>(index);
        words_.push_back(word);
        ++entry.count;
      }
      verses_.push_back(entry);
    }
  }
}

namespace {

// The shortest half of a query word read as two words of the text.
constexpr std::size_t kShortestHalf = 2;

// The word list's payload, each number in the byte order of the machine
// (the table's header has checked that it is this one's):
//   u32 the number of words W,
//   u32 W + 1 times: where each word begins in the letters, and at the
//     end the letters' length,
//   the letters: '\n', then each word followed by '\n'.
// No folded word holds a '\n', so a stretch of letters found in them lies
// inside one word.
struct WordList {
  std::string_view payload;
  std::string_view letters;
  std::uint32_t count = 0;

  std::uint32_t Start(std::uint32_t i) const {
    return PayloadNumber(payload, (std::size_t{i} + 1) * sizeof(std::uint32_t));
  }
  std::string_view Word(std::uint32_t i) const {
    const std::uint32_t start = Start(i);
    return letters.substr(start, Start(i + 1) - 1 - start);
  }
  bool Has(std::string_view word) const {
    std::uint32_t low = 0, high = count;
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      if (Word(middle) < word) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low < count && Word(low) == word;
  }
  bool HoldsStretch(std::string_view stretch) const {
    return letters.find(stretch) != std::string_view::npos;
  }
};

// The list in the payload, when it is whole: every word after a '\n' and
// before the next, in order; nothing otherwise.
std::optional<WordList> ReadWordList(std::string_view payload) {
  if (payload.size() < sizeof(std::uint32_t)) return std::nullopt;
  WordList list;
  list.payload = payload;
  list.count = PayloadNumber(payload, 0);
  const std::size_t letters_at =
      sizeof(std::uint32_t) + (std::size_t{list.count} + 1) * sizeof(std::uint32_t);
  if (payload.size() < letters_at) return std::nullopt;
  list.letters = payload.substr(letters_at);
  if (list.letters.empty() || list.letters.front() != '\n' ||
      list.Start(list.count) != list.letters.size()) {
    return std::nullopt;
  }
  std::uint32_t last = 0;
  for (std::uint32_t i = 0; i < list.count; ++i) {
    const std::uint32_t start = list.Start(i);
    const std::uint32_t next = list.Start(i + 1);
    if (start <= last || next <= start + 1 || list.letters[start - 1] != '\n' ||
        list.letters[next - 1] != '\n') {
      return std::nullopt;
    }
    last = start;
  }
  return list;
}

}  // namespace

std::string IndonesianSearch::PreparedWordList() const {
  std::vector<std::string_view> words;
  words.reserve(spellings_.size());
  for (const Spelling& spelling : spellings_) words.push_back(spelling.folded);
  std::sort(words.begin(), words.end());
  std::string letters = "\n";
  std::vector<std::uint32_t> starts;
  for (std::string_view word : words) {
    starts.push_back(static_cast<std::uint32_t>(letters.size()));
    letters.append(word);
    letters.push_back('\n');
  }
  starts.push_back(static_cast<std::uint32_t>(letters.size()));
  std::string payload;
  AppendToPayload(payload, static_cast<std::uint32_t>(words.size()));
  AppendToPayload(payload, std::span<const std::uint32_t>(starts));
  payload.append(letters);
  return payload;
}

bool TranslationMayFind(std::string_view word_list, std::string_view query) {
  const std::optional<WordList> list = ReadWordList(word_list);
  if (!list) return true;
  // As Find reads each word: a word of the text it matches holds all its
  // letters but the first (SpellingsMatching); failing that, it is looked
  // for as two words of the text (SplitInTwo), each a word of the list.
  for (const std::string& folded : FoldedQueryWords(query)) {
    bool may = false;
    for (const std::vector<std::string>& spelling : SpellingsOf(folded)) {
      for (const std::string& part : spelling) {
        may = may || (!part.empty() && list->HoldsStretch(std::string_view(part).substr(1)));
      }
    }
    for (std::size_t cut = kShortestHalf; !may && cut + kShortestHalf <= folded.size(); ++cut) {
      may = list->Has(std::string_view(folded).substr(0, cut)) &&
            list->Has(std::string_view(folded).substr(cut));
    }
    if (!may) return false;
  }
  return true;
}

long IndonesianSearch::SpellingIndex(std::string_view folded, std::uint32_t hash) const {
  if (spelling_slots_.empty()) return -1;
  const std::size_t mask = spelling_slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& held = spelling_slots_[slot];
    if (held.index == 0) return -1;
    if (held.hash == hash && held.length == folded.size() &&
        spelling_letters_.compare(held.letters, held.length, folded) == 0) {
      return static_cast<long>(held.index - 1);
    }
  }
}

long IndonesianSearch::SpellingIndex(std::string_view folded) const {
  return SpellingIndex(folded, HashOf(folded));
}

void IndonesianSearch::AddSlot(std::uint32_t index, std::uint32_t hash) {
  // At most half the slots taken, so that probes stay short.
  if (2 * spellings_.size() > spelling_slots_.size()) {
    spelling_slots_.assign(std::max<std::size_t>(2 * spelling_slots_.size(), 16384), Slot{});
    spelling_letters_.clear();
    for (std::uint32_t k = 0; k < spellings_.size(); ++k) {
      AddSlot(k, HashOf(spellings_[k].folded));
    }
    return;
  }
  const std::string& folded = spellings_[index].folded;
  const std::size_t mask = spelling_slots_.size() - 1;
  std::size_t slot = hash & mask;
  while (spelling_slots_[slot].index != 0) slot = (slot + 1) & mask;
  spelling_slots_[slot] = {hash, index + 1, static_cast<std::uint32_t>(spelling_letters_.size()),
                           static_cast<std::uint32_t>(folded.size())};
  spelling_letters_ += folded;
}

IndonesianSearch::Matching IndonesianSearch::SpellingsMatching(std::string_view query) const {
  Matching matching(spellings_.size(), false);
  if (query.empty()) return matching;
  // Every word a query matches holds its letters, all but the first one,
  // which meN- and peN- may drop: only those are looked at closely.
  const std::string_view held = query.substr(1);
  for (std::size_t k = 0; k < spellings_.size(); ++k) {
    const Spelling& spelling = spellings_[k];
    if (spelling.folded.find(held) == std::string::npos) continue;
    bool matches = IndonesianWordMatches(spelling.folded, query);
    for (std::size_t p = 0; p < spelling.pieces.size() && !matches; ++p) {
      matches = IndonesianWordMatches(spelling.pieces[p], query);
    }
    matching[k] = matches;
  }
  return matching;
}

std::vector<std::string> IndonesianSearch::SplitInTwo(std::string_view query) const {
  for (std::size_t cut = kShortestHalf; cut + kShortestHalf <= query.size(); ++cut) {
    const long first = SpellingIndex(query.substr(0, cut));
    const long second = SpellingIndex(query.substr(cut));
    if (first < 0 || second < 0) continue;
    for (const VerseWords& verse : verses_) {
      for (std::size_t k = 1; k < verse.count; ++k) {
        if (words_[verse.first + k - 1].spelling == first &&
            words_[verse.first + k].spelling == second) {
          return {spellings_[first].folded, spellings_[second].folded};
        }
      }
    }
  }
  return {};
}

std::size_t IndonesianSearch::MatchAt(const VerseWords& verse, std::size_t at,
                                      const QueryWord& word) const {
  for (const std::vector<const Matching*>& alternative : word) {
    if (at + alternative.size() > verse.count) continue;
    bool all = true;
    for (std::size_t k = 0; k < alternative.size() && all; ++k) {
      all = (*alternative[k])[words_[verse.first + at + k].spelling];
    }
    if (all) return alternative.size();
  }
  return 0;
}

std::vector<FoundVerse> IndonesianSearch::Find(std::string_view query, WordOrder order) const {
  // Each distinct word of the query's alternatives is matched against the
  // text's spellings once.
  std::map<std::string, Matching> matchings;
  auto matching_of = [&](const std::string& word) -> const Matching* {
    auto at = matchings.find(word);
    if (at == matchings.end()) at = matchings.emplace(word, SpellingsMatching(word)).first;
    return &at->second;
  };
  std::vector<QueryWord> query_words;
  for (const std::string& folded : FoldedQueryWords(query)) {
    QueryWord word;
    bool any = false;
    for (const std::vector<std::string>& spelling : SpellingsOf(folded)) {
      std::vector<const Matching*> alternative;
      for (const std::string& part : spelling) {
        alternative.push_back(matching_of(part));
        any = any || std::find(alternative.back()->begin(), alternative.back()->end(), true) !=
                         alternative.back()->end();
      }
      word.push_back(std::move(alternative));
    }
    if (!any) {
      const std::vector<std::string> halves = SplitInTwo(folded);
      if (!halves.empty()) word.push_back({matching_of(halves[0]), matching_of(halves[1])});
    }
    query_words.push_back(std::move(word));
  }
  std::vector<FoundVerse> found;
  if (query_words.empty()) return found;

  std::vector<bool> marked;
  for (const VerseWords& verse : verses_) {
    marked.assign(verse.count, false);
    bool all = true;
    if (order == WordOrder::kAnyOrder) {
      for (const QueryWord& word : query_words) {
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
        for (const QueryWord& word : query_words) {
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
