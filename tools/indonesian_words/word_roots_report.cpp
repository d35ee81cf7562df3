// Prints, for common query words, how many verses the translation search
// finds, before the dictionary and with it, and how many of them it
// reaches only through words of another root: words the dictionary knows
// and does not give as a form of the query word ("beribadah" for "riba").
// "Before" is the rule the search had without the dictionary: the query at
// the start of a word or after a prefix, the rest of the word free.
//
//   kelvanta_word_roots_report DATA_FOLDER
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/search/indonesian_search.h"

namespace core {
extern const char kIndonesianWordTable[];
extern const std::size_t kIndonesianWordTableSize;
}  // namespace core

namespace {

constexpr const char* kQueries[] = {
    "allah", "iman",   "sayang", "tolong", "sabar", "riba",  "musa",   "isa",    "puasa", "tua",
    "orang", "kasih",  "rahmat", "ampun",  "doa",   "zakat", "surga",  "neraka", "api",   "air",
    "hari",  "kiamat", "rasul",  "nabi",   "kitab", "ilmu",  "hati",   "jiwa",   "dosa",  "pahala",
    "taat",  "syukur", "ingat",  "takut",  "harap", "benar", "adil",   "kafir",  "sujud", "haji",
    "anak",  "ibu",    "bapak",  "harta",  "janji", "sesat", "cahaya", "malam",  "bumi",  "langit",
    "laut",  "makan",  "minum",  "perang", "sakit", "mati",  "hidup",  "ibadah", "pukul", "baca",
    "tanah", "kuat",   "raja",   "ikan",
};

// The rule without the dictionary, as the search had it. Its prefixes are
// written out here, not taken from the search: "before" stays that rule
// when the search's own lists change, and the search keeps them to itself.
constexpr std::string_view kPrefixes[] = {
    "me", "meng", "menge", "pe", "peng", "penge", "per",   "memper", "diper", "ber",
    "be", "bel",  "di",    "ke", "se",   "ter",   "keber", "keter",  "seper", "pel"};
constexpr std::string_view kNasalPrefixes[] = {"mem", "men", "pem", "pen"};
struct SoundChange {
  char dropped;
  std::string_view me, pe;
};
constexpr SoundChange kSoundChanges[] = {
    {'p', "mem", "pem"}, {'t', "men", "pen"}, {'k', "meng", "peng"}, {'s', "meny", "peny"}};

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

bool MatchedBefore(std::string_view word, std::string_view query) {
  if (query.empty()) return false;
  if (word.size() >= query.size()) {
    for (std::size_t at = 0; at <= std::min<std::size_t>(6, word.size() - query.size()); ++at) {
      if (word.compare(at, query.size(), query) != 0) continue;
      if (at == 0) return true;
      const std::string_view prefix = word.substr(0, at);
      for (std::string_view known : kPrefixes) {
        if (prefix == known) return true;
      }
      if (IsVowel(query[0])) continue;
      for (std::string_view known : kNasalPrefixes) {
        if (prefix == known) return true;
      }
    }
  }
  for (const SoundChange& change : kSoundChanges) {
    if (query[0] != change.dropped || query.size() < 2) continue;
    for (std::string_view nasal : {change.me, change.pe}) {
      if (word.substr(0, nasal.size()) == nasal &&
          word.substr(nasal.size(), query.size() - 1) == query.substr(1)) {
        return true;
      }
    }
  }
  return false;
}

// The dictionary's table: each word it knows, with what it is found by.
std::map<std::string, std::set<std::string>, std::less<>> Known() {
  std::map<std::string, std::set<std::string>, std::less<>> known;
  const std::string_view table(core::kIndonesianWordTable, core::kIndonesianWordTableSize);
  std::size_t start = 0;
  while (start < table.size()) {
    const std::size_t end = table.find('\n', start);
    std::string_view line = table.substr(start, end - start);
    std::string word;
    std::set<std::string> found_by;
    bool first = true;
    while (!line.empty()) {
      const std::size_t space = std::min(line.find(' '), line.size());
      if (first) {
        word = std::string(line.substr(0, space));
        found_by.insert(word);
      } else {
        found_by.insert(std::string(line.substr(0, space)));
      }
      first = false;
      line.remove_prefix(std::min(space + 1, line.size()));
    }
    known[word] = found_by;
    start = end + 1;
  }
  return known;
}

struct Token {
  std::string folded;
  std::vector<std::string> pieces;  // between hyphens
};

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

std::vector<Token> Tokens(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordByte(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    Token token;
    std::string piece;
    while (i < text.size()) {
      const char c = text[i];
      if (IsWordByte(static_cast<unsigned char>(c))) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        token.folded += lower;
        piece += lower;
        ++i;
      } else if ((c == '\'' || c == '-' || c == '`') && i + 1 < text.size() &&
                 IsWordByte(static_cast<unsigned char>(text[i + 1]))) {
        if (c == '-') token.pieces.push_back(std::exchange(piece, {}));
        ++i;
      } else {
        break;
      }
    }
    if (!token.pieces.empty()) token.pieces.push_back(piece);
    tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvanta_word_roots_report DATA_FOLDER\n");
    return 2;
  }
  core::VerseStore store;
  try {
    core::LoadVerseStore(argv[1], store);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot load the data files: %s\n", e.what());
    return 1;
  }
  const auto known = Known();
  // Whether a word of the text is the query word's own, as the dictionary
  // sees it: a word it does not know counts as the query's own.
  auto own = [&](std::string_view word, const std::string& query) {
    const auto at = known.find(word);
    return at == known.end() || at->second.count(query) > 0;
  };
  const core::IndonesianSearch search(store);
  std::printf("%-8s %8s %8s %14s %13s  %s\n", "query", "before", "after", "other-root/bef",
              "other-root/af", "words no longer found (verses)");
  int total_other_before = 0, total_other_after = 0;
  for (const char* query : kQueries) {
    int before = 0, other_before = 0;
    std::map<std::string, int> lost;
    for (int s = 1; s <= core::kSurahCount; ++s) {
      for (int v = 1; v <= core::VerseCount(s); ++v) {
        bool any = false, through_own = false;
        std::set<std::string> lost_here;
        for (const Token& token : Tokens(store.translation.At(s, v))) {
          std::vector<std::string> forms = token.pieces;
          forms.push_back(token.folded);
          bool matched = false, matches_now = false;
          for (const std::string& form : forms) {
            matches_now = matches_now || core::IndonesianWordMatches(form, query);
            if (!MatchedBefore(form, query)) continue;
            matched = true;
            through_own = through_own || own(form, query);
          }
          any = any || matched;
          if (matched && !matches_now) lost_here.insert(token.folded);
        }
        if (!any) continue;
        ++before;
        if (!through_own) ++other_before;
        for (const std::string& form : lost_here) ++lost[form];
      }
    }
    const std::vector<core::FoundVerse> after = search.Find(query, core::WordOrder::kAnyOrder);
    int other_after = 0;
    for (const core::FoundVerse& match : after) {
      const std::string_view text = store.translation.At(match.verse.surah, match.verse.verse);
      bool through_own = false;
      for (const core::ByteRange& range : match.translation) {
        for (const Token& token : Tokens(text.substr(range.begin, range.end - range.begin))) {
          through_own = through_own || own(token.folded, query);
          for (const std::string& piece : token.pieces) {
            through_own = through_own || own(piece, query);
          }
        }
      }
      if (!through_own) ++other_after;
    }
    std::string lost_text;
    for (const auto& [word, verses] : lost) {
      if (lost_text.size() > 70) {
        lost_text += " ...";
        break;
      }
      lost_text += " " + word + "(" + std::to_string(verses) + ")";
    }
    std::printf("%-8s %8d %8zu %14d %13d %s\n", query, before, after.size(), other_before,
                other_after, lost_text.c_str());
    total_other_before += other_before;
    total_other_after += other_after;
  }
  std::printf("verses reached only through another root: %d before, %d after\n", total_other_before,
              total_other_after);
  return 0;
}
