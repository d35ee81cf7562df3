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
constexpr unsigned char kOther = 0x01;           // any character that is not Arabic
constexpr unsigned char kHamza = 0x21;           // ء, and the hamza above a tatweel
constexpr unsigned char kHamzaAboveAlef = 0x23;  // أ
constexpr unsigned char kHamzaBelowAlef = 0x25;  // إ
constexpr unsigned char kHamzaOnWaw = 0x24;      // ؤ
constexpr unsigned char kHamzaOnYeh = 0x26;      // ئ
constexpr unsigned char kAlef = 0x27;            // ا ٱ, and وٰ, ىٰ inside a word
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
constexpr gunichar kHamzaAbove = 0x0654;
constexpr gunichar kHamzaBelow = 0x0655;
constexpr gunichar kSuperscriptAlef = 0x0670;
constexpr gunichar kSmallWaw = 0x06E5;
constexpr gunichar kSmallYeh = 0x06E6;
constexpr gunichar kSmallHighNoon = 0x06E8;

// The code of an Arabic letter, or -1 for anything else. Hamza seats keep
// codes of their own; the keyboard letters of Persian (ک ی) and the heh
// forms read as the Arabic ones.
constexpr int BlockLetterCode(gunichar c) {
  switch (c) {
    case 0x0622:  // آ: handled by the callers, as hamza then alef
    case 0x0623:
      return kHamzaAboveAlef;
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

// Every letter code lies in the Arabic block, so a table of the block
// answers for all characters.
constexpr std::array<std::int8_t, 256> kLetterCodes = [] {
  std::array<std::int8_t, 256> codes{};
  for (gunichar c = 0; c < 256; ++c)
    codes[c] = static_cast<std::int8_t>(BlockLetterCode(0x0600 + c));
  return codes;
}();

inline int LetterCode(gunichar c) { return c - 0x0600 < 256 ? kLetterCodes[c - 0x0600] : -1; }

// The characters of a text, each with the marks that follow it. A byte
// that starts no valid sequence is a character of its own.
struct Cluster {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  gunichar base = 0;         // 0xFFFD for a byte that starts no valid sequence
  bool hamza_above = false;  // or below
  bool hamza_below = false;
  bool superscript_alef = false;
  bool vowelled = false;  // a haraka or shadda on the base
  bool silent = false;    // U+06DF, U+06E0
  bool small_noon = false;
};

// What a mark adds to the cluster it belongs to, as bits.
enum MarkBit : std::uint8_t {
  kMarkHamzaAbove = 1,
  kMarkHamzaBelow = 2,
  kMarkSuperscriptAlef = 4,
  kMarkVowel = 8,
  kMarkSilent = 16,
  kMarkSmallNoon = 32,
};

std::uint8_t MarkBits(gunichar mark) {
  std::uint8_t bits = 0;
  if (mark == kHamzaAbove || mark == kHamzaBelow) bits |= kMarkHamzaAbove;
  if (mark == kHamzaBelow) bits |= kMarkHamzaBelow;
  if (mark == kSuperscriptAlef) bits |= kMarkSuperscriptAlef;
  if (mark >= 0x064B && mark <= 0x0652) bits |= kMarkVowel;
  if (mark == 0x06DF || mark == 0x06E0) bits |= kMarkSilent;
  if (mark == kSmallHighNoon) bits |= kMarkSmallNoon;
  return bits;
}

// What the folding asks of a character, looked up for ASCII and the Arabic
// block (U+0600..U+06FF, two bytes each, nearly all of the text) and asked
// of GLib for anything else.
struct CharFacts {
  std::uint8_t combining_class = 0;
  std::uint8_t mark_bits = 0;
  bool space = false;
};

struct CharTables {
  std::array<CharFacts, 128> ascii{};
  std::array<CharFacts, 256> arabic{};  // U+0600 + index
  // The letters of the block that fold to their own code alone whatever
  // marks other than hamza they carry, and are no mark themselves.
  std::array<bool, 256> plain_letter{};
  CharTables() {
    for (gunichar c = 0; c < 128; ++c) ascii[c].space = g_unichar_isspace(c) != FALSE;
    for (gunichar c = 0; c < 256; ++c) {
      const gunichar code_point = 0x0600 + c;
      arabic[c] = {static_cast<std::uint8_t>(g_unichar_combining_class(code_point)),
                   MarkBits(code_point), g_unichar_isspace(code_point) != FALSE};
      plain_letter[c] = kLetterCodes[c] >= 0 && arabic[c].combining_class == 0 &&
                        !arabic[c].space && code_point != 0x0622 && code_point != 0x0648 &&
                        code_point != 0x0649;
    }
  }
};

const CharTables& Tables() {
  static const CharTables tables;
  return tables;
}

// The character at text[i] with its length and facts; 0xFFFD for a byte
// that starts no valid sequence, which is one byte long.
gunichar CharAt(const CharTables& tables, std::string_view text, std::size_t i, std::size_t* length,
                CharFacts* facts) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    *length = 1;
    *facts = tables.ascii[lead];
    return lead;
  }
  if (lead >= 0xD8 && lead <= 0xDB && i + 1 < text.size() &&
      (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
    const gunichar c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
    *length = 2;
    *facts = tables.arabic[c - 0x0600];
    return c;
  }
  const int combining_class = CombiningClassAt(text, i, length);
  gunichar c = g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(*length));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) c = 0xFFFD;
  *facts = {static_cast<std::uint8_t>(combining_class), MarkBits(c), g_unichar_isspace(c) != FALSE};
  return c;
}

// Reads the cluster that begins at text[i]; whether its base is a space.
inline bool ClusterAt(const CharTables& tables, std::string_view text, std::size_t i,
                      Cluster* cluster) {
  std::size_t length = 0;
  CharFacts facts;
  cluster->begin = static_cast<std::uint32_t>(i);
  cluster->base = CharAt(tables, text, i, &length, &facts);
  const bool space = facts.space;
  i += length;
  unsigned marks = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  while (i < text.size()) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) break;  // no mark
    if (lead >= 0xD8 && lead <= 0xDB && i + 1 < text.size() && (bytes[i + 1] & 0xC0) == 0x80) {
      // A character of the Arabic block, read in place.
      const CharFacts& mark = tables.arabic[((lead & 0x03u) << 6) | (bytes[i + 1] & 0x3Fu)];
      if (mark.combining_class == 0) break;
      marks |= mark.mark_bits;
      i += 2;
      continue;
    }
    CharAt(tables, text, i, &length, &facts);
    if (facts.combining_class == 0) break;
    marks |= facts.mark_bits;
    i += length;
  }
  cluster->end = static_cast<std::uint32_t>(i);
  cluster->hamza_above = (marks & kMarkHamzaAbove) != 0;
  cluster->hamza_below = (marks & kMarkHamzaBelow) != 0;
  cluster->superscript_alef = (marks & kMarkSuperscriptAlef) != 0;
  cluster->vowelled = (marks & kMarkVowel) != 0;
  cluster->silent = (marks & kMarkSilent) != 0;
  cluster->small_noon = (marks & kMarkSmallNoon) != 0;
  return space;
}

bool IsHamza(int code) {
  return code == kHamza || code == kHamzaAboveAlef || code == kHamzaBelowAlef ||
         code == kHamzaOnWaw || code == kHamzaOnYeh;
}

bool IsLetterLike(gunichar c) {
  return LetterCode(c) >= 0 || c == kSmallWaw || c == kSmallYeh || c == kTatweel ||
         c == kHamzaAbove || c == kHamzaBelow;
}

// Whether a character that is no letter is part of the Arabic writing
// (marks, signs, tatweel), so dropped rather than kept as kOther.
bool IsArabicSign(gunichar c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == kSuperscriptAlef ||
         c == kTatweel || (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08FF);
}

// Presentation forms and ligatures (ﻻ, ﷲ), which stand for letters.
bool IsPresentationForm(gunichar c) {
  return (c >= 0xFB50 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFC);
}

std::string PresentationFormCodes(std::string_view cluster);

// The codes one character gives, in order: a few, held in place, and rarely
// (a ligature) more.
class CodeList {
 public:
  void Clear() {
    count_ = 0;
    more_.clear();
  }
  void Add(unsigned char code) {
    if (count_ < fixed_.size() && more_.empty()) {
      fixed_[count_++] = code;
    } else {
      more_.push_back(static_cast<char>(code));
    }
  }
  bool Empty() const { return count_ == 0 && more_.empty(); }
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (std::size_t i = 0; i < count_; ++i) visit(fixed_[i]);
    for (char code : more_) visit(static_cast<unsigned char>(code));
  }

 private:
  std::array<unsigned char, 8> fixed_{};
  std::size_t count_ = 0;
  std::string more_;
};

// Folds one text, stored or typed. `emit` is called with each code and
// the cluster it came from.
template <typename Emit>
void FoldText(std::string_view text, Emit&& emit) {
  const CharTables& tables = Tables();
  bool at_start = true;
  bool after_space = false;
  CodeList codes;
  Cluster cl;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t next = 0; next < text.size(); next = cl.end) {
    // Most clusters are a plain letter of the Arabic block with a vowel or
    // two: folded here in one pass over their bytes. Anything else (a
    // space, a hamza mark, the letters with rules of their own) goes the
    // long way below.
    if (next + 1 < text.size() && bytes[next] >= 0xD8 && bytes[next] <= 0xDB &&
        (bytes[next + 1] & 0xC0) == 0x80) {
      const unsigned index = ((bytes[next] & 0x03u) << 6) | (bytes[next + 1] & 0x3Fu);
      if (tables.plain_letter[index]) {
        std::size_t i = next + 2;
        unsigned marks = 0;
        while (i + 1 < text.size() && bytes[i] >= 0xD8 && bytes[i] <= 0xDB &&
               (bytes[i + 1] & 0xC0) == 0x80) {
          const CharFacts& mark = tables.arabic[((bytes[i] & 0x03u) << 6) | (bytes[i + 1] & 0x3Fu)];
          if (mark.combining_class == 0) break;
          marks |= mark.mark_bits;
          i += 2;
        }
        // The mark run ends at a byte the loop above does not read: ASCII
        // (never a mark), the end, or a character outside the block, which
        // may still be a mark: then the long way.
        const bool run_ended = i + 1 >= text.size()
                                   ? i == text.size() || bytes[i] < 0x80
                                   : bytes[i] < 0x80 || (bytes[i] >= 0xD8 && bytes[i] <= 0xDB);
        if (run_ended && (marks & (kMarkHamzaAbove | kMarkHamzaBelow)) == 0) {
          cl.begin = static_cast<std::uint32_t>(next);
          cl.end = static_cast<std::uint32_t>(i);
          if (after_space) emit(kSpace, cl);
          after_space = false;
          at_start = false;
          const int code = kLetterCodes[index];
          emit(static_cast<unsigned char>(code | ((marks & kMarkSilent) ? kOptional : 0)), cl);
          if (marks & kMarkSuperscriptAlef) emit(kSmallAlef, cl);
          if (marks & kMarkSmallNoon) emit(static_cast<unsigned char>(kNoon | kOptional), cl);
          continue;
        }
      }
    }
    if (ClusterAt(tables, text, next, &cl)) {
      after_space = !at_start;
      continue;
    }
    codes.Clear();
    auto add = [&codes](int code) { codes.Add(static_cast<unsigned char>(code)); };
    bool alef_used = false;  // the superscript alef already read
    if (cl.base == kTatweel || cl.base == kHamzaAbove || cl.base == kHamzaBelow) {
      if (cl.hamza_above || cl.base != kTatweel) add(kHamza);  // يسـٔلون
    } else if (cl.base == kSmallWaw) {
      add(kWaw | kOptional);
    } else if (cl.base == kSmallYeh) {
      add(kYeh | kOptional);
    } else if (cl.base == 0x0622) {
      add(kHamza);
      add(kAlef);
    } else if (int code = LetterCode(cl.base); code >= 0) {
      if (cl.base == 0x0648 && cl.superscript_alef && !cl.vowelled) {
        code = kAlef;  // الصلوٰة, not السمٰوٰت
        alef_used = true;
      } else if (cl.base == 0x0649 && cl.superscript_alef) {
        std::size_t length = 0;
        CharFacts facts;
        const bool inside =
            cl.end < text.size() && IsLetterLike(CharAt(tables, text, cl.end, &length, &facts));
        code = inside ? kAlef : kYeh;  // التورىٰة; على
        alef_used = true;
      } else if (cl.hamza_above) {
        if (code == kAlef) code = cl.hamza_below ? kHamzaBelowAlef : kHamzaAboveAlef;
        if (code == kWaw) code = kHamzaOnWaw;
        if (code == kYeh) code = kHamzaOnYeh;
      }
      add(code | (cl.silent ? kOptional : 0));
      if (cl.hamza_above && !IsHamza(code)) {
        add(kHamza);
      }
    } else if (IsPresentationForm(cl.base)) {
      for (char code : PresentationFormCodes(text.substr(cl.begin, cl.end - cl.begin))) add(code);
    } else if (cl.base == kSuperscriptAlef) {
      add(kSmallAlef);  // with nothing under it
    } else if (!IsArabicSign(cl.base)) {
      add(kOther);
    }
    if (cl.superscript_alef && !alef_used) add(kSmallAlef);
    if (cl.small_noon) add(kNoon | kOptional);
    if (codes.Empty()) continue;
    if (after_space) emit(kSpace, cl);
    after_space = false;
    at_start = false;
    codes.ForEach([&emit, &cl](unsigned char code) { emit(code, cl); });
  }
}

// The codes of the letters a presentation form (with its marks) stands
// for, as its compatibility decomposition gives them.
std::string PresentationFormCodes(std::string_view cluster) {
  gchar* normal =
      g_utf8_normalize(cluster.data(), static_cast<gssize>(cluster.size()), G_NORMALIZE_NFKC);
  std::string codes;
  if (normal != nullptr && std::string_view(normal) != cluster) {
    FoldText(normal, [&codes](unsigned char code, const Cluster&) {
      codes.push_back(static_cast<char>(code));
    });
  } else {
    codes.push_back(static_cast<char>(kOther));
  }
  g_free(normal);
  return codes;
}

// A set of codes.
struct CodeSet {
  std::array<std::uint64_t, 4> bits{};
  void Add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
  bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
};

struct Element {
  CodeSet set;
  bool optional = false;
};

// A query word: its letters folded as the text is, so that any stretch
// of the text pasted as a query finds itself.
using Word = std::string;

std::vector<Word> ReadQuery(std::string_view query) {
  std::vector<Word> words(1);
  FoldText(query, [&words](unsigned char code, const Cluster&) {
    if (code == kSpace) {
      words.emplace_back();
    } else {
      words.back().push_back(static_cast<char>(code));
    }
  });
  if (words.back().empty()) words.pop_back();
  return words;
}

unsigned char CodeAt(const Word& word, std::size_t i) {
  return static_cast<unsigned char>(word[i]);
}

// A letter as the table of common words spells it: any alef as a plain
// one, no letter marked optional.
unsigned char Key(unsigned char code) {
  if (code == kHamzaAboveAlef || code == kHamzaBelowAlef || code == kSmallAlef) return kAlef;
  return static_cast<unsigned char>(code & ~kOptional);
}

// The codes of the text a typed letter matches.
CodeSet SetFor(unsigned char code) {
  CodeSet set;
  auto both = [&set](unsigned char c) {
    set.Add(c);
    set.Add(static_cast<unsigned char>(c | kOptional));
  };
  const auto key = static_cast<unsigned char>(code & ~kOptional);
  switch (key) {
    case kAlef:
    case kSmallAlef:
      both(kAlef);
      both(kHamzaAboveAlef);
      both(kHamzaBelowAlef);
      set.Add(kSmallAlef);
      break;
    case kHamza:
    case kHamzaAboveAlef:
    case kHamzaBelowAlef:
    case kHamzaOnWaw:
    case kHamzaOnYeh:
      // Any seat, but hamza above and below an alef are different vowels
      // rather than different spellings: أن is not إن.
      both(kHamza);
      both(kHamzaOnWaw);
      both(kHamzaOnYeh);
      if (key != kHamzaBelowAlef) both(kHamzaAboveAlef);
      if (key != kHamzaAboveAlef) both(kHamzaBelowAlef);
      break;
    case kOther:
      break;  // matches nothing
    default:
      both(key);
      break;
  }
  return set;
}

// Words that ordinary spelling writes without an alef where the text has a
// superscript one; U+0670 marks the place. A query word holding one of
// them may leave that alef out.
constexpr const char* kWordsWithoutAlef[] = {
    "الرحمٰن", "هٰذا", "هٰذه", "هٰذان", "هٰذين", "هٰؤلاء", "ذٰلك", "أولٰئك", "لٰكن", "إلٰه",
};

struct KeyWithGap {
  std::string key;
  std::size_t gap;  // the optional alef goes before key[gap]
};

const std::vector<KeyWithGap>& WordsWithoutAlef() {
  static const std::vector<KeyWithGap> table = [] {
    std::vector<KeyWithGap> out;
    for (const char* entry : kWordsWithoutAlef) {
      const Word word = ReadQuery(entry).front();
      const std::size_t gap = word.find(static_cast<char>(kSmallAlef));
      KeyWithGap item{{}, gap};
      for (std::size_t i = 0; i < word.size(); ++i) {
        if (i != gap) item.key.push_back(static_cast<char>(Key(CodeAt(word, i))));
      }
      out.push_back(item);
    }
    return out;
  }();
  return table;
}

// The pattern of one query word.
std::vector<Element> WordPattern(const Word& word) {
  std::string key;
  for (std::size_t i = 0; i < word.size(); ++i)
    key.push_back(static_cast<char>(Key(CodeAt(word, i))));
  std::vector<bool> alef_before(word.size() + 1, false);
  for (const KeyWithGap& entry : WordsWithoutAlef()) {
    for (std::size_t at = key.find(entry.key); at != std::string::npos;
         at = key.find(entry.key, at + 1)) {
      alef_before[at + entry.gap] = true;
    }
  }
  std::vector<Element> pattern;
  for (std::size_t i = 0; i <= word.size(); ++i) {
    const bool typed_alef = i < word.size() && Key(CodeAt(word, i)) == kAlef;
    if (alef_before[i] && !typed_alef) pattern.push_back({SetFor(kAlef), true});
    if (i == word.size()) break;
    // آ, ءا: the hamza may be left out of the text (ا with a maddah).
    const bool madda =
        CodeAt(word, i) == kHamza && i + 1 < word.size() && CodeAt(word, i + 1) == kAlef;
    pattern.push_back({SetFor(CodeAt(word, i)), madda});
  }
  return pattern;
}

bool IsVocative(const Word& word) {
  return word.size() == 2 && (Key(CodeAt(word, 0)) == kYeh || Key(CodeAt(word, 0)) == kHeh) &&
         Key(CodeAt(word, 1)) == kAlef;
}

// A pattern ready to run: no optional element at its end (one there
// changes nothing about where a match is found). One at its start stays, so
// that a match takes in what it covers (the hamza of ءامنوا).
struct Pattern {
  std::vector<Element> elements;
};

Pattern Trimmed(std::vector<Element> elements) {
  while (!elements.empty() && elements.back().optional) elements.pop_back();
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
// word of bits, longer patterns over as many words as they need.
class Matcher {
 public:
  // `elements` is not empty and neither ends with an optional element.
  explicit Matcher(const std::vector<Element>& elements) : elements_(elements.size()) {
    if (elements_ <= 64) {
      for (std::size_t j = 0; j < elements_; ++j) {
        const std::uint64_t bit = std::uint64_t{1} << j;
        for (int c = 0; c < 256; ++c) {
          if (elements[j].set.Has(static_cast<unsigned char>(c))) masks_[c] |= bit;
        }
        if (elements[j].optional) optional_ |= bit;
      }
      accept_ = std::uint64_t{1} << (elements_ - 1);
      for (std::size_t j = 0; j < elements_; ++j) {
        start_ |= std::uint64_t{1} << j;
        if (!elements[j].optional) break;
      }
    } else {
      words_ = (elements_ + 63) / 64;
      wide_masks_.assign(256 * words_, 0);
      wide_optional_.assign(words_, 0);
      for (std::size_t j = 0; j < elements_; ++j) {
        const std::uint64_t bit = std::uint64_t{1} << (j % 64);
        for (std::size_t c = 0; c < 256; ++c) {
          if (elements[j].set.Has(static_cast<unsigned char>(c)))
            wide_masks_[c * words_ + j / 64] |= bit;
        }
        if (elements[j].optional) wide_optional_[j / 64] |= bit;
      }
      wide_start_.assign(words_, 0);
      for (std::size_t j = 0; j < elements_; ++j) {
        wide_start_[j / 64] |= std::uint64_t{1} << (j % 64);
        if (!elements[j].optional) break;
      }
    }
  }

  // The first end of a match at or after `from` and before `to` (the
  // index of the code that completes it), or `to`; `step` is +1 or -1.
  // Anchored: the first end of a match that begins at `from`, or with
  // `longest` the furthest.
  std::ptrdiff_t Next(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to, int step,
                      bool anchored = false, bool longest = false) const {
    if (elements_ <= 64) return NextBits(text, from, to, step, anchored, longest);
    return NextWide(text, from, to, step, anchored, longest);
  }

 private:
  std::ptrdiff_t NextBits(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                          int step, bool anchored, bool longest) const {
    std::uint64_t d = 0;
    std::uint64_t start = start_;
    std::ptrdiff_t end = to;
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
      if (next & accept_) {
        if (!longest) return i;
        end = i;
      }
      if (anchored && next == 0) break;
      d = next;
    }
    return end;
  }

  // The same over several words of bits, element j at bit j % 64 of word
  // j / 64.
  std::ptrdiff_t NextWide(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                          int step, bool anchored, bool longest) const {
    const std::size_t n = words_;
    std::vector<std::uint64_t> d(n, 0);
    std::vector<std::uint64_t> next(n, 0);
    const std::size_t last_word = (elements_ - 1) / 64;
    const std::uint64_t last_bit = std::uint64_t{1} << ((elements_ - 1) % 64);
    bool start = true;
    std::ptrdiff_t end = to;
    for (std::ptrdiff_t i = from; i != to; i += step) {
      const unsigned char c = text[i];
      const std::uint64_t* mask = &wide_masks_[c * n];
      std::uint64_t any = 0;
      for (std::size_t w = 0; w < n; ++w) {
        const std::uint64_t carry = (w == 0 ? 0 : d[w - 1] >> 63) | (start ? wide_start_[w] : 0);
        next[w] = ((d[w] << 1) | carry) & mask[w];
        if (c & kOptional) next[w] |= d[w];
      }
      if (anchored) start = false;
      for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t w = 0; w < n; ++w) {
          const std::uint64_t carry = w == 0 ? 0 : next[w - 1] >> 63;
          const std::uint64_t add = ((next[w] << 1) | carry) & wide_optional_[w] & ~next[w];
          if (add != 0) {
            next[w] |= add;
            grew = true;
          }
        }
      }
      for (std::size_t w = 0; w < n; ++w) any |= next[w];
      if (next[last_word] & last_bit) {
        if (!longest) return i;
        end = i;
      }
      if (anchored && any == 0) break;
      d.swap(next);
    }
    return end;
  }

  std::size_t elements_;
  std::array<std::uint64_t, 256> masks_{};
  std::uint64_t optional_ = 0;
  std::uint64_t accept_ = 0;
  std::uint64_t start_ = 0;  // the elements a match may begin with
  std::size_t words_ = 0;
  std::vector<std::uint64_t> wide_start_;
  std::vector<std::uint64_t> wide_masks_;  // 256 rows of words_ words
  std::vector<std::uint64_t> wide_optional_;
};

// Finds where a match may begin without reading every code (backward
// nondeterministic DAWG matching): a window as long as the shortest match
// is read from its end backwards while what was read could still be part
// of a match; the window then moves on to the last place where the start
// of a match was seen. A code the text marks optional may be read as
// skipped anywhere, so the scan never misses a start; the caller checks
// each place it gives. For patterns of up to 63 elements.
class WindowScan {
 public:
  explicit WindowScan(const std::vector<Element>& elements) : count_(elements.size()) {
    for (std::size_t j = 0; j < count_; ++j) {
      const std::uint64_t bit = std::uint64_t{1} << j;
      for (int c = 0; c < 256; ++c) {
        if (elements[j].set.Has(static_cast<unsigned char>(c))) masks_[c] |= bit;
      }
      if (elements[j].optional) {
        optional_ |= bit;
      } else {
        ++window_;
      }
    }
    all_ = count_ >= 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count_ + 1)) - 1;
  }

  // The first place at or after `from` where a match may begin, or `to`.
  std::ptrdiff_t Next(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to) const {
    return optional_ != 0 ? Scan<true>(text, from, to) : Scan<false>(text, from, to);
  }

 private:
  template <bool kOptionalElements>
  std::ptrdiff_t Scan(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to) const {
    const auto window = static_cast<std::ptrdiff_t>(window_);
    std::ptrdiff_t pos = from;
    while (pos + window <= to) {
      // Bit j: what was read matches elements j.. of the pattern.
      std::uint64_t state = all_;
      std::ptrdiff_t i = pos + window - 1;
      std::ptrdiff_t shift = window;
      for (;;) {
        const unsigned char c = text[i];
        // A code the text marks optional may also be read as skipped.
        const std::uint64_t keep = std::uint64_t{0} - (c >> 7);
        std::uint64_t next = ((state >> 1) & masks_[c]) | (state & keep);
        if constexpr (kOptionalElements) {
          for (;;) {
            const std::uint64_t add = (next >> 1) & optional_ & ~next;
            if (add == 0) break;
            next |= add;
          }
        }
        state = next;
        if (state == 0) break;
        if (state & 1) {
          if (i == pos) return pos;
          shift = i - pos;
        }
        if (i == pos) break;
        --i;
      }
      pos += shift;
    }
    return to;
  }

  std::size_t count_;
  std::size_t window_ = 0;  // the elements that are not optional
  std::array<std::uint64_t, 256> masks_{};
  std::uint64_t optional_ = 0;
  std::uint64_t all_ = 0;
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

ForgivingArabicSearch::ForgivingArabicSearch(const VerseStore& store, const VerseCounts& counts)
    : store_(store) {
  // Most letters carry a mark or two: a code for about every third byte.
  std::size_t bytes = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      bytes += store.arabic.At(surah, verse).size() + 1;
    }
  }
  // The codes go straight into the text's room, which grows as needed and
  // is cut to size at the end.
  folded_.resize(bytes / 3 + 64);
  std::size_t size = 0;
  const auto put = [this, &size](unsigned char code) {
    if (size == folded_.size()) folded_.resize(folded_.size() * 2);
    folded_[size++] = static_cast<char>(code);
  };
  put(kSeparator);
  verses_.reserve(kTotalVerses);
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      verses_.push_back({surah, verse, static_cast<std::uint32_t>(size)});
      FoldText(store.arabic.At(surah, verse),
               [&put](unsigned char code, const Cluster&) { put(code); });
      put(kSeparator);
    }
  }
  folded_.resize(size);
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
    const bool windows = pattern.elements.size() <= 63;
    const WindowScan scan(windows ? pattern.elements : std::vector<Element>{});
    std::size_t verse = 0;
    std::size_t last_verse = verses_.size();
    std::ptrdiff_t at = 0;
    while (at < size) {
      std::ptrdiff_t start = 0;
      std::ptrdiff_t end = 0;
      if (windows) {
        // The first start, then the first end from there.
        start = scan.Next(text, at, size);
        if (start == size) break;
        end = forward.Next(text, start, size, 1, /*anchored=*/true);
        if (end == size) {
          at = start + 1;
          continue;
        }
      } else {
        // The first end, then the furthest start of a match that ends there.
        end = forward.Next(text, at, size, 1);
        if (end == size) break;
        start = backward.Next(text, end, -1, -1, /*anchored=*/true, /*longest=*/true);
      }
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
  // Where each folded letter of a found verse came from, by folding that
  // verse again: cheaper than keeping it for every letter of the text.
  std::vector<ByteRange> sources;
  for (const FoldedMatch& m : found) {
    if (held[m.verse] != patterns.size()) continue;
    const Verse& v = verses_[m.verse];
    if (matches.empty() || matches.back().surah != v.surah || matches.back().verse != v.verse) {
      matches.push_back({v.surah, v.verse, {}});
      sources.clear();
      FoldText(store_.arabic.At(v.surah, v.verse), [&sources](unsigned char, const Cluster& cl) {
        sources.push_back({cl.begin, cl.end});
      });
    }
    std::vector<ByteRange>& ranges = matches.back().ranges;
    const ByteRange range{sources[m.first - v.begin].begin, sources[m.last - v.begin].end};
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
