#include "core/arabic_search.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "core/text.h"

namespace core {

namespace {

// The folded alphabet. A letter's code is its code point less U+0600
// (0x21..0x4A); kOptional on top marks a letter the text writes small (waw,
// yeh, noon) or marks as silent, which a query may match or step over.
constexpr unsigned char kSeparator = '\n';  // between verses; nothing matches it
constexpr unsigned char kSpace = ' ';
constexpr unsigned char kOther = 0x01;        // any character that is not Arabic
constexpr unsigned char kHamza = 0x21;        // ء, and the hamza above a tatweel
constexpr unsigned char kHamzaOnAlef = 0x23;  // أ إ
constexpr unsigned char kHamzaOnWaw = 0x24;   // ؤ
constexpr unsigned char kHamzaOnYeh = 0x26;   // ئ
constexpr unsigned char kAlef = 0x27;         // ا ٱ, and وٰ, ىٰ inside a word
constexpr unsigned char kKaf = 0x43;
constexpr unsigned char kNoon = 0x46;
constexpr unsigned char kHeh = 0x47;  // ه ة
constexpr unsigned char kWaw = 0x48;
constexpr unsigned char kYeh = 0x4A;  // ي ى
// The superscript alef where it does not stand for a waw or yeh: an alef
// the query must type, unless it is one of the common words ordinary
// spelling writes without it.
constexpr unsigned char kSmallAlef = 0x60;
constexpr unsigned char kOptional = 0x80;

constexpr gunichar kTatweel = 0x0640;
constexpr gunichar kMaddah = 0x0653;
constexpr gunichar kHamzaAbove = 0x0654;
constexpr gunichar kHamzaBelow = 0x0655;
constexpr gunichar kSuperscriptAlef = 0x0670;
constexpr gunichar kSmallWaw = 0x06E5;
constexpr gunichar kSmallYeh = 0x06E6;
constexpr gunichar kSmallHighNoon = 0x06E8;

// The code of an Arabic letter, or -1 for anything else. Hamza seats keep
// codes of their own; the keyboard letters of Persian (ک ی) and the heh
// forms read as the Arabic ones.
int LetterCode(gunichar c) {
  switch (c) {
    case 0x0622:  // آ: handled by the callers, as hamza then alef
    case 0x0623:
    case 0x0625:
      return kHamzaOnAlef;
    case 0x0627:
    case 0x0671:  // alef wasla
    case 0x0672:
    case 0x0673:
      return kAlef;
    case 0x0629:
    case 0x06C1:
    case 0x06D5:
      return kHeh;
    case 0x0649:
    case 0x06CC:
      return kYeh;
    case 0x06A9:
      return kKaf;
    default:
      break;
  }
  if ((c >= 0x0621 && c <= 0x063A) || (c >= 0x0641 && c <= 0x064A)) {
    return static_cast<int>(c - 0x0600);
  }
  return -1;
}

// The characters of a text, each with the marks that follow it. A byte
// that starts no valid sequence is a character of its own.
struct Cluster {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  gunichar base = 0;  // 0xFFFD for a byte that starts no valid sequence
  bool hamza_above = false;
  bool superscript_alef = false;
  bool superscript_alef_first = false;  // the first mark after the base
  bool silent = false;                  // U+06DF, U+06E0
  bool small_noon = false;
};

gunichar CharAt(std::string_view text, std::size_t i, std::size_t* length) {
  CombiningClassAt(text, i, length);
  if (static_cast<unsigned char>(text[i]) < 0x80) return static_cast<unsigned char>(text[i]);
  const gunichar c = g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(*length));
  return c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) ? 0xFFFD : c;
}

std::vector<Cluster> Clusters(std::string_view text) {
  std::vector<Cluster> clusters;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    Cluster cluster;
    cluster.begin = static_cast<std::uint32_t>(i);
    cluster.base = CharAt(text, i, &length);
    i += length;
    bool first = true;
    while (i < text.size() && CombiningClassAt(text, i, &length) != 0) {
      const gunichar mark = CharAt(text, i, &length);
      if (mark == kHamzaAbove || mark == kHamzaBelow) cluster.hamza_above = true;
      if (mark == kSuperscriptAlef) {
        cluster.superscript_alef = true;
        cluster.superscript_alef_first = first;
      }
      if (mark == 0x06DF || mark == 0x06E0) cluster.silent = true;
      if (mark == kSmallHighNoon) cluster.small_noon = true;
      first = false;
      i += length;
    }
    cluster.end = static_cast<std::uint32_t>(i);
    clusters.push_back(cluster);
  }
  return clusters;
}

bool IsLetterLike(gunichar c) { return LetterCode(c) >= 0 || c == kSmallWaw || c == kSmallYeh; }

// Whether a character that is no letter is part of the Arabic writing
// (marks, signs, tatweel), so dropped rather than kept as kOther.
bool IsArabicSign(gunichar c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == kSuperscriptAlef ||
         c == kTatweel || (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08FF);
}

// Folds one stored text. `emit` is called with each code and the cluster
// it came from.
template <typename Emit>
void FoldText(std::string_view text, Emit&& emit) {
  const std::vector<Cluster> clusters = Clusters(text);
  bool at_start = true;
  bool after_space = false;
  for (std::size_t k = 0; k < clusters.size(); ++k) {
    const Cluster& cl = clusters[k];
    if (cl.base == ' ' || cl.base == '\t' || cl.base == 0x00A0) {
      after_space = !at_start;
      continue;
    }
    std::vector<unsigned char> codes;
    bool alef_used = false;  // the superscript alef already read
    if (cl.base == kTatweel) {
      if (cl.hamza_above) codes.push_back(kHamza);
    } else if (cl.base == kSmallWaw) {
      codes.push_back(kWaw | kOptional);
    } else if (cl.base == kSmallYeh) {
      codes.push_back(kYeh | kOptional);
    } else if (cl.base == 0x0622) {
      codes.push_back(kHamza);
      codes.push_back(kAlef);
    } else if (int code = LetterCode(cl.base); code >= 0) {
      if (cl.base == 0x0648 && cl.superscript_alef_first) {
        code = kAlef;  // الصلوٰة
        alef_used = true;
      } else if (cl.base == 0x0649 && cl.superscript_alef) {
        const bool inside = k + 1 < clusters.size() && IsLetterLike(clusters[k + 1].base);
        code = inside ? kAlef : kYeh;  // التورىٰة; على
        alef_used = true;
      } else if (cl.hamza_above) {
        if (code == kAlef) code = kHamzaOnAlef;
        if (code == kWaw) code = kHamzaOnWaw;
        if (code == kYeh) code = kHamzaOnYeh;
      }
      codes.push_back(static_cast<unsigned char>(code | (cl.silent ? kOptional : 0)));
      if (cl.hamza_above && code != kHamzaOnAlef && code != kHamzaOnWaw && code != kHamzaOnYeh &&
          code != kHamza) {
        codes.push_back(kHamza);
      }
    } else if (cl.base == kSuperscriptAlef) {
      codes.push_back(kSmallAlef);  // with nothing under it
    } else if (!IsArabicSign(cl.base)) {
      codes.push_back(kOther);
    }
    if (cl.superscript_alef && !alef_used) codes.push_back(kSmallAlef);
    if (cl.small_noon) codes.push_back(kNoon | kOptional);
    if (codes.empty()) continue;
    if (after_space) emit(kSpace, cl);
    after_space = false;
    at_start = false;
    for (unsigned char code : codes) emit(code, cl);
  }
}

// A set of codes.
struct CodeSet {
  std::array<std::uint64_t, 4> bits{};
  void Add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
  bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
};

// A letter typed in a query.
enum class Typed { kLetter, kAlef, kAnyHamza, kAlefWithMadda, kNothing };

struct QueryLetter {
  Typed typed = Typed::kLetter;
  unsigned char code = 0;  // kLetter: the letter's code
  // As the table of common words spells it: hamza on alef and alef alike.
  unsigned char key() const {
    switch (typed) {
      case Typed::kAlef:
      case Typed::kAlefWithMadda:
        return kAlef;
      case Typed::kAnyHamza:
        return code == kHamzaOnAlef ? kAlef : code;
      case Typed::kNothing:
        return kOther;
      case Typed::kLetter:
        break;
    }
    return code;
  }
};

struct Element {
  CodeSet set;
  bool optional = false;
};
using Word = std::vector<QueryLetter>;

// Reads a query into words of typed letters: marks and tatweel dropped,
// presentation forms and the like read as the letters they are.
std::vector<Word> ReadQuery(std::string_view query) {
  const std::string valid = DisplayUtf8(query);
  gchar* normal =
      g_utf8_normalize(valid.data(), static_cast<gssize>(valid.size()), G_NORMALIZE_NFKC);
  const std::string text = normal != nullptr ? normal : valid;
  g_free(normal);

  std::vector<Word> words(1);
  for (const gchar* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    Word& word = words.back();
    if (g_unichar_isspace(c)) {
      if (!word.empty()) words.emplace_back();
      continue;
    }
    if (c == kHamzaAbove || c == kHamzaBelow) {
      if (!word.empty() && word.back().typed != Typed::kNothing) {
        word.back() = {Typed::kAnyHamza, word.back().key() == kAlef ? kHamzaOnAlef : kHamza};
      } else {
        word.push_back({Typed::kAnyHamza, kHamza});
      }
      continue;
    }
    if (c == kMaddah) {
      if (!word.empty() && word.back().typed == Typed::kAlef)
        word.back().typed = Typed::kAlefWithMadda;
      continue;
    }
    if (c == kSuperscriptAlef) {
      word.push_back({Typed::kAlef, kAlef});
      continue;
    }
    if (c == kSmallWaw) {
      word.push_back({Typed::kLetter, kWaw});
      continue;
    }
    if (c == kSmallYeh) {
      word.push_back({Typed::kLetter, kYeh});
      continue;
    }
    if (c == kTatweel || IsArabicSign(c) || g_unichar_ismark(c)) continue;
    const int code = LetterCode(c);
    if (c == 0x0622) {
      word.push_back({Typed::kAlefWithMadda, kAlef});
    } else if (code == kAlef) {
      word.push_back({Typed::kAlef, kAlef});
    } else if (code == kHamza || code == kHamzaOnAlef || code == kHamzaOnWaw ||
               code == kHamzaOnYeh) {
      word.push_back({Typed::kAnyHamza, static_cast<unsigned char>(code)});
    } else if (code >= 0) {
      word.push_back({Typed::kLetter, static_cast<unsigned char>(code)});
    } else {
      word.push_back({Typed::kNothing, kOther});
    }
  }
  if (words.back().empty()) words.pop_back();
  // A bare hamza then an alef is written آ as well.
  for (Word& word : words) {
    for (std::size_t i = 0; i + 1 < word.size(); ++i) {
      if (word[i].typed == Typed::kAnyHamza && word[i].code == kHamza &&
          word[i + 1].typed == Typed::kAlef) {
        word.erase(word.begin() + static_cast<std::ptrdiff_t>(i));
        word[i].typed = Typed::kAlefWithMadda;
      }
    }
  }
  return words;
}

// Words that ordinary spelling writes without an alef where the text has a
// superscript one; U+0670 marks the place. A query word holding one of
// them may leave that alef out.
constexpr const char* kWordsWithoutAlef[] = {
    "الرحمٰن", "هٰذا", "هٰذه", "هٰذان", "هٰذين", "هٰؤلاء", "ذٰلك", "أولٰئك", "لٰكن", "إلٰه",
};

struct KeyWithGap {
  std::vector<unsigned char> key;
  std::size_t gap;  // the optional alef goes before key[gap]
};

const std::vector<KeyWithGap>& WordsWithoutAlef() {
  static const std::vector<KeyWithGap> table = [] {
    std::vector<KeyWithGap> out;
    for (const char* entry : kWordsWithoutAlef) {
      const std::vector<Word> words = ReadQuery(entry);
      KeyWithGap item{{}, 0};
      // ReadQuery reads the superscript alef as an alef: that one is the gap.
      const std::string_view text(entry);
      const std::size_t mark = text.find("\u0670");
      std::size_t letters = 0;
      for (const gchar* p = entry; p < entry + mark; p = g_utf8_next_char(p)) {
        if (!g_unichar_ismark(g_utf8_get_char(p))) ++letters;
      }
      for (std::size_t i = 0; i < words.front().size(); ++i) {
        if (i != letters) item.key.push_back(words.front()[i].key());
      }
      item.gap = letters;
      out.push_back(item);
    }
    return out;
  }();
  return table;
}

CodeSet SetFor(const QueryLetter& letter) {
  CodeSet set;
  auto both = [&set](unsigned char c) {
    set.Add(c);
    set.Add(c | kOptional);
  };
  switch (letter.typed) {
    case Typed::kAlef:
    case Typed::kAlefWithMadda:
      both(kAlef);
      both(kHamzaOnAlef);
      set.Add(kSmallAlef);
      break;
    case Typed::kAnyHamza:
      both(kHamza);
      both(kHamzaOnAlef);
      both(kHamzaOnWaw);
      both(kHamzaOnYeh);
      break;
    case Typed::kLetter:
      both(letter.code);
      break;
    case Typed::kNothing:
      break;
  }
  return set;
}

CodeSet AnyHamza() { return SetFor({Typed::kAnyHamza, kHamza}); }

// The pattern of one query word.
std::vector<Element> WordPattern(const Word& word) {
  std::vector<unsigned char> key;
  for (const QueryLetter& letter : word) key.push_back(letter.key());
  std::vector<bool> alef_before(word.size() + 1, false);
  for (const KeyWithGap& entry : WordsWithoutAlef()) {
    auto at = key.begin();
    while ((at = std::search(at, key.end(), entry.key.begin(), entry.key.end())) != key.end()) {
      alef_before[static_cast<std::size_t>(at - key.begin()) + entry.gap] = true;
      ++at;
    }
  }
  std::vector<Element> pattern;
  for (std::size_t i = 0; i <= word.size(); ++i) {
    const bool typed_alef = i < word.size() && word[i].key() == kAlef;
    if (alef_before[i] && !typed_alef) pattern.push_back({SetFor({Typed::kAlef, kAlef}), true});
    if (i == word.size()) break;
    if (word[i].typed == Typed::kAlefWithMadda) pattern.push_back({AnyHamza(), true});
    pattern.push_back({SetFor(word[i]), false});
  }
  return pattern;
}

bool IsVocative(const Word& word) {
  return word.size() == 2 && (word[0].key() == kYeh || word[0].key() == kHeh) &&
         word[1].key() == kAlef;
}

// A pattern ready to run: no optional element at either end (they change
// nothing about where a match is found).
struct Pattern {
  std::vector<Element> elements;
};

Pattern Trimmed(std::vector<Element> elements) {
  while (!elements.empty() && elements.back().optional) elements.pop_back();
  auto first =
      std::find_if(elements.begin(), elements.end(), [](const Element& e) { return !e.optional; });
  elements.erase(elements.begin(), first);
  return {std::move(elements)};
}

std::vector<Pattern> Compile(std::string_view query, WordOrder order) {
  const std::vector<Word> words = ReadQuery(query);
  std::vector<Pattern> patterns;
  if (order == WordOrder::kAnyOrder) {
    for (const Word& word : words) patterns.push_back(Trimmed(WordPattern(word)));
  } else if (!words.empty()) {
    std::vector<Element> all;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i > 0) {
        CodeSet space;
        space.Add(kSpace);
        // يا أيها: the text joins a vocative to the word after it.
        all.push_back({space, IsVocative(words[i - 1])});
      }
      const std::vector<Element> word = WordPattern(words[i]);
      all.insert(all.end(), word.begin(), word.end());
    }
    patterns.push_back(Trimmed(std::move(all)));
  }
  return patterns;
}

// Matches one pattern over the folded text: a Shift-And automaton where a
// code marked optional in the text keeps the states it meets, and an
// optional element is passed over for free. Up to 64 elements run as one
// word of bits; longer patterns as a plain set of states.
class Matcher {
 public:
  explicit Matcher(const std::vector<Element>& elements) : elements_(elements) {
    if (elements_.size() <= 64) {
      for (std::size_t j = 0; j < elements_.size(); ++j) {
        const std::uint64_t bit = std::uint64_t{1} << j;
        for (int c = 0; c < 256; ++c) {
          if (elements_[j].set.Has(static_cast<unsigned char>(c))) masks_[c] |= bit;
        }
        if (elements_[j].optional) optional_ |= bit;
      }
      accept_ = std::uint64_t{1} << (elements_.size() - 1);
    }
  }

  // The first end of a match at or after `from` and before `to` (the
  // index of the code that completes it), or `to`; `step` is +1 or -1.
  // Anchored, only a match that begins at `from`.
  std::ptrdiff_t Next(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to, int step,
                      bool anchored = false) const {
    if (elements_.size() <= 64) return NextBits(text, from, to, step, anchored);
    return NextStates(text, from, to, step, anchored);
  }

 private:
  std::ptrdiff_t NextBits(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                          int step, bool anchored) const {
    std::uint64_t d = 0;
    std::uint64_t start = 1;
    for (std::ptrdiff_t i = from; i != to; i += step) {
      const unsigned char c = text[i];
      std::uint64_t next = ((d << 1) | start) & masks_[c];
      if (anchored) start = 0;
      if (c & kOptional) next |= d;
      if (optional_ != 0) {
        for (;;) {
          const std::uint64_t add = (next << 1) & optional_ & ~next;
          if (add == 0) break;
          next |= add;
        }
      }
      if (next & accept_) return i;
      if (anchored && next == 0) break;
      d = next;
    }
    return to;
  }

  std::ptrdiff_t NextStates(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                            int step, bool anchored) const {
    const std::size_t m = elements_.size();
    std::vector<char> d(m, 0);
    std::vector<char> next(m, 0);
    for (std::ptrdiff_t i = from; i != to; i += step) {
      const unsigned char c = text[i];
      const bool start = !anchored || i == from;
      for (std::size_t j = 0; j < m; ++j) {
        const bool moved = (j == 0 ? start : d[j - 1] != 0) && elements_[j].set.Has(c);
        next[j] = moved || ((c & kOptional) && d[j]);
        if (!next[j] && j > 0 && elements_[j].optional && next[j - 1]) next[j] = 1;
      }
      if (next[m - 1]) return i;
      d.swap(next);
    }
    return to;
  }

  const std::vector<Element>& elements_;
  std::array<std::uint64_t, 256> masks_{};
  std::uint64_t optional_ = 0;
  std::uint64_t accept_ = 0;
};

struct FoldedMatch {
  std::size_t verse;        // index into the verse list
  std::size_t first, last;  // folded positions, both inside the match
};

}  // namespace

bool HasArabicLetter(std::string_view text) {
  const std::string valid = DisplayUtf8(text);
  for (const gchar* p = valid.data(); p < valid.data() + valid.size(); p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_get_script(c) == G_UNICODE_SCRIPT_ARABIC && g_unichar_isalpha(c)) return true;
  }
  return false;
}

std::string ForgivingArabicSearch::Fold(std::string_view text) {
  std::string out;
  FoldText(text,
           [&out](unsigned char code, const Cluster&) { out.push_back(static_cast<char>(code)); });
  return out;
}

std::string ForgivingArabicSearch::FoldedQuery(std::string_view query) {
  std::string out;
  for (const Pattern& pattern : Compile(query, WordOrder::kPhrase)) {
    for (const Element& element : pattern.elements) {
      for (int c = 0; c < 256; ++c) {
        if (element.set.Has(static_cast<unsigned char>(c))) {
          out.push_back(static_cast<char>(c));
          break;
        }
      }
    }
  }
  return out;
}

ForgivingArabicSearch::ForgivingArabicSearch(const VerseStore& store, const VerseCounts& counts)
    : store_(store) {
  folded_.push_back(static_cast<char>(kSeparator));
  from_.push_back(0);
  to_.push_back(0);
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      verses_.push_back({surah, verse, static_cast<std::uint32_t>(folded_.size())});
      FoldText(store.arabic.At(surah, verse), [this](unsigned char code, const Cluster& cl) {
        folded_.push_back(static_cast<char>(code));
        from_.push_back(cl.begin);
        to_.push_back(cl.end);
      });
      folded_.push_back(static_cast<char>(kSeparator));
      from_.push_back(0);
      to_.push_back(0);
    }
  }
}

std::string_view ForgivingArabicSearch::StoredVerse(std::size_t index) const {
  return store_.arabic.At(verses_[index].surah, verses_[index].verse);
}

std::vector<VerseMatch> ForgivingArabicSearch::Find(std::string_view query, WordOrder order) const {
  const std::vector<Pattern> patterns = Compile(query, order);
  if (patterns.empty()) return {};
  for (const Pattern& pattern : patterns) {
    if (pattern.elements.empty()) return {};
  }
  const auto* text = reinterpret_cast<const unsigned char*>(folded_.data());
  const auto size = static_cast<std::ptrdiff_t>(folded_.size());

  // Per verse, how many of the patterns it holds, and the stretches.
  std::vector<std::size_t> held(verses_.size(), 0);
  std::vector<FoldedMatch> found;
  for (const Pattern& pattern : patterns) {
    const Matcher forward(pattern.elements);
    std::vector<Element> reversed(pattern.elements.rbegin(), pattern.elements.rend());
    const Matcher backward(reversed);
    std::size_t verse = 0;
    std::size_t last_verse = verses_.size();
    std::ptrdiff_t at = 0;
    while (at < size) {
      const std::ptrdiff_t end = forward.Next(text, at, size, 1);
      if (end == size) break;
      // The nearest start of a match that ends there: the shortest match.
      const std::ptrdiff_t start = backward.Next(text, end, -1, -1, true);
      while (verse + 1 < verses_.size() &&
             verses_[verse + 1].begin <= static_cast<std::size_t>(start))
        ++verse;
      if (verse != last_verse) {
        ++held[verse];
        last_verse = verse;
      }
      found.push_back({verse, static_cast<std::size_t>(start), static_cast<std::size_t>(end)});
      at = end + 1;
    }
  }

  std::stable_sort(found.begin(), found.end(), [](const FoldedMatch& a, const FoldedMatch& b) {
    return a.verse != b.verse ? a.verse < b.verse : a.first < b.first;
  });
  std::vector<VerseMatch> matches;
  for (const FoldedMatch& m : found) {
    if (held[m.verse] != patterns.size()) continue;
    const Verse& v = verses_[m.verse];
    if (matches.empty() || matches.back().surah != v.surah || matches.back().verse != v.verse) {
      matches.push_back({v.surah, v.verse, {}});
    }
    std::vector<ByteRange>& ranges = matches.back().ranges;
    const ByteRange range{from_[m.first], to_[m.last]};
    if (!ranges.empty() && range.begin < ranges.back().end) {
      ranges.back().end = std::max(ranges.back().end, range.end);
    } else {
      ranges.push_back(range);
    }
  }
  return matches;
}

std::vector<StoredForm> ForgivingArabicSearch::StoredForms(
    const std::vector<VerseMatch>& matches) const {
  struct Seen {
    int verses = 0;
    std::size_t first = 0;
    const VerseMatch* last = nullptr;
  };
  std::map<std::string, Seen> seen;
  std::size_t order = 0;
  for (const VerseMatch& match : matches) {
    const std::string_view text = store_.arabic.At(match.surah, match.verse);
    for (const ByteRange& range : match.ranges) {
      if (range.begin > range.end || range.end > text.size()) continue;
      // The stored words are what lies between spaces.
      std::size_t begin = text.rfind(' ', range.begin);
      begin = begin == std::string_view::npos ? 0 : begin + 1;
      std::size_t end = text.find(' ', range.end);
      if (end == std::string_view::npos) end = text.size();
      auto [it, inserted] = seen.try_emplace(std::string(text.substr(begin, end - begin)));
      if (inserted) it->second.first = order++;
      if (it->second.last != &match) {
        ++it->second.verses;
        it->second.last = &match;
      }
    }
  }
  std::vector<std::pair<std::size_t, StoredForm>> forms;
  for (auto& [word, s] : seen) forms.push_back({s.first, {word, s.verses}});
  std::sort(forms.begin(), forms.end(), [](const auto& a, const auto& b) {
    return a.second.verses != b.second.verses ? a.second.verses > b.second.verses
                                              : a.first < b.first;
  });
  std::vector<StoredForm> out;
  for (auto& [first, form] : forms) out.push_back(std::move(form));
  return out;
}

}  // namespace core
