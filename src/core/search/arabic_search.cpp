#include "core/search/arabic_search.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "core/base/text.h"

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

// A character of a text with the marks that follow it: the stretch of
// the text each folded code remembers. A byte that starts no valid
// sequence is a character of its own.
struct Cluster {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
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

// What the folding asks of a character, as one number: whether it is a
// combining mark (and then what it adds, as MarkBit bits), a space, or a
// plain letter (and then its code). Looked up for ASCII and the Arabic
// block (U+0600..U+06FF, two bytes each, nearly all of the text) and
// asked of GLib for anything else.
using Reading = std::uint16_t;
constexpr Reading kReadMark = 0x100;   // low byte: its MarkBit bits
constexpr Reading kReadSpace = 0x200;  // a space of any kind
// A letter of the block that folds to its own code (the low byte) alone
// whatever marks other than hamza it carries.
constexpr Reading kReadPlain = 0x400;

Reading ReadingOf(gunichar c, int combining_class) {
  if (combining_class != 0) return static_cast<Reading>(kReadMark | MarkBits(c));
  if (g_unichar_isspace(c)) return kReadSpace;
  return 0;
}

struct CharTables {
  std::array<Reading, 128> ascii{};
  std::array<Reading, 256> block{};  // U+0600 + index
  CharTables() {
    for (gunichar c = 0; c < 128; ++c) ascii[c] = ReadingOf(c, 0);
    for (gunichar c = 0; c < 256; ++c) {
      const gunichar code_point = 0x0600 + c;
      block[c] = ReadingOf(code_point, g_unichar_combining_class(code_point));
      if (block[c] == 0 && kLetterCodes[c] >= 0 && code_point != 0x0622 && code_point != 0x0648 &&
          code_point != 0x0649) {
        block[c] = static_cast<Reading>(kReadPlain | static_cast<unsigned char>(kLetterCodes[c]));
      }
    }
  }
};

const CharTables& Tables() {
  static const CharTables tables;
  return tables;
}

// The character at text[i] with its length and reading; 0xFFFD for a
// byte that starts no valid sequence, which is one byte long.
inline gunichar CharAt(const CharTables& tables, std::string_view text, std::size_t i,
                       std::size_t* length, Reading* reading) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char lead = bytes[i];
  if (lead >= 0xD8 && lead <= 0xDB && i + 1 < text.size() && (bytes[i + 1] & 0xC0) == 0x80) {
    const unsigned index = ((lead & 0x03u) << 6) | (bytes[i + 1] & 0x3Fu);
    *length = 2;
    *reading = tables.block[index];
    return 0x0600 + index;
  }
  if (lead < 0x80) {
    *length = 1;
    *reading = tables.ascii[lead];
    return lead;
  }
  const int combining_class = CombiningClassAt(text, i, length);
  gunichar c = g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(*length));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) c = 0xFFFD;
  *reading = ReadingOf(c, combining_class);
  return c;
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

// The codes of a cluster that is not a plain letter of the block, in
// order: its base, the marks it carries (MarkBit bits) and the character
// that follows it (0 at the end of the text).
void ClusterCodes(std::string_view text, const Cluster& cl, gunichar base, unsigned marks,
                  gunichar next, CodeList& codes) {
  const bool hamza_above = (marks & kMarkHamzaAbove) != 0;
  const bool superscript_alef = (marks & kMarkSuperscriptAlef) != 0;
  auto add = [&codes](int code) { codes.Add(static_cast<unsigned char>(code)); };
  bool alef_used = false;  // the superscript alef already read
  if (base == kTatweel || base == kHamzaAbove || base == kHamzaBelow) {
    if (hamza_above || base != kTatweel) add(kHamza);  // يسـٔلون
  } else if (base == kSmallWaw) {
    add(kWaw | kOptional);
  } else if (base == kSmallYeh) {
    add(kYeh | kOptional);
  } else if (base == 0x0622) {
    add(kHamza);
    add(kAlef);
  } else if (int code = LetterCode(base); code >= 0) {
    if (base == 0x0648 && superscript_alef && (marks & kMarkVowel) == 0) {
      code = kAlef;  // الصلوٰة, not السمٰوٰت
      alef_used = true;
    } else if (base == 0x0649 && superscript_alef) {
      code = IsLetterLike(next) ? kAlef : kYeh;  // التورىٰة; على
      alef_used = true;
    } else if (hamza_above) {
      if (code == kAlef) code = (marks & kMarkHamzaBelow) ? kHamzaBelowAlef : kHamzaAboveAlef;
      if (code == kWaw) code = kHamzaOnWaw;
      if (code == kYeh) code = kHamzaOnYeh;
    }
    add(code | ((marks & kMarkSilent) ? kOptional : 0));
    if (hamza_above && !IsHamza(code)) add(kHamza);
  } else if (IsPresentationForm(base)) {
    for (char code : PresentationFormCodes(text.substr(cl.begin, cl.end - cl.begin))) add(code);
  } else if (base == kSuperscriptAlef) {
    add(kSmallAlef);  // with nothing under it
  } else if (!IsArabicSign(base)) {
    add(kOther);
  }
  if (superscript_alef && !alef_used) add(kSmallAlef);
  if (marks & kMarkSmallNoon) add(kNoon | kOptional);
}

// Folds one text, stored or typed. `emit` is called with each code and
// the cluster it came from. One pass over the characters: a cluster's
// codes are given once the character after it shows where it ends.
template <typename Emit>
void FoldText(std::string_view text, Emit&& emit) {
  const CharTables& tables = Tables();
  const std::size_t size = text.size();
  // Where the text stands: no code yet (a space there gives none), among
  // the words, or after a space that is to be given before the next code.
  enum { kAtStart, kInWords, kAfterSpace } where = kAtStart;
  CodeList codes;
  // The cluster being read: its base, the base's reading and the marks
  // seen so far.
  Cluster cl;
  gunichar base = 0;
  Reading base_reading = 0;
  unsigned marks = 0;
  const auto first = [&](unsigned char code) {
    if (where == kAfterSpace) emit(kSpace, cl);
    where = kInWords;
    emit(code, cl);
  };
  const auto close = [&](gunichar next) {
    if (base_reading & kReadSpace) {
      if (where == kInWords) where = kAfterSpace;
      return;
    }
    // Most clusters are a plain letter with a vowel or two.
    if ((base_reading & kReadPlain) && (marks & (kMarkHamzaAbove | kMarkHamzaBelow)) == 0) {
      first(static_cast<unsigned char>((base_reading & 0xFF) |
                                       ((marks & kMarkSilent) ? kOptional : 0)));
      if (marks & kMarkSuperscriptAlef) emit(kSmallAlef, cl);
      if (marks & kMarkSmallNoon) emit(static_cast<unsigned char>(kNoon | kOptional), cl);
      return;
    }
    codes.Clear();
    ClusterCodes(text, cl, base, marks, next, codes);
    bool any = false;
    codes.ForEach([&](unsigned char code) {
      if (any) {
        emit(code, cl);
      } else {
        first(code);
        any = true;
      }
    });
  };
  for (std::size_t i = 0; i < size;) {
    std::size_t length = 0;
    Reading reading = 0;
    const gunichar c = CharAt(tables, text, i, &length, &reading);
    if ((reading & kReadMark) && i > 0) {
      marks |= reading & 0xFF;
    } else {
      if (i > 0) {
        cl.end = static_cast<std::uint32_t>(i);
        close(c);
      }
      cl.begin = static_cast<std::uint32_t>(i);
      base = c;
      base_reading = reading;
      marks = 0;
    }
    i += length;
  }
  if (size > 0) {
    cl.end = static_cast<std::uint32_t>(size);
    close(0);
  }
}

// Where the cluster that begins at text[begin] ends: after its base and
// the marks that follow it, as FoldText reads them.
std::uint32_t ClusterEnd(std::string_view text, std::uint32_t begin) {
  const CharTables& tables = Tables();
  std::size_t length = 0;
  Reading reading = 0;
  CharAt(tables, text, begin, &length, &reading);
  std::size_t i = begin + length;
  while (i < text.size()) {
    CharAt(tables, text, i, &length, &reading);
    if (!(reading & kReadMark)) break;
    i += length;
  }
  return static_cast<std::uint32_t>(i);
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
    // A word that folds as one before it (typed again, or with other
    // marks) would only find the same stretches again.
    std::set<Word> seen;
    for (const Word& word : words) {
      if (seen.insert(word).second) patterns.push_back(Trimmed(WordPattern(word)));
    }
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

  // Whether AllEnds can run this pattern: up to 64 elements, none optional.
  bool Plain() const { return elements_ <= 64 && optional_ == 0; }

  // The ends of the matches in text[0, size), each match found from the
  // code after the end of the one before, as Next would find them one by
  // one. The text is read in stretches that begin after a separator (no
  // match spans one) and run side by side, so that the steps of one
  // stretch need not wait for those of another.
  std::vector<std::ptrdiff_t> AllEnds(const unsigned char* text, std::ptrdiff_t size) const {
    constexpr int kStretches = 4;
    std::array<std::ptrdiff_t, kStretches + 1> bounds{};
    bounds[kStretches] = size;
    for (int k = 1; k < kStretches; ++k) {
      std::ptrdiff_t at = std::max(bounds[k - 1], size * k / kStretches);
      const void* separator = at < size ? std::memchr(text + at, kSeparator, size - at) : nullptr;
      bounds[k] = separator != nullptr ? static_cast<const unsigned char*>(separator) - text : size;
    }
    std::array<std::vector<std::ptrdiff_t>, kStretches> ends;
    std::array<std::uint64_t, kStretches> d{};
    std::ptrdiff_t shortest = size;
    for (int k = 0; k < kStretches; ++k) shortest = std::min(shortest, bounds[k + 1] - bounds[k]);
    const auto step = [this, text, &ends, &d](int k, std::ptrdiff_t i) {
      const unsigned char c = text[i];
      // A code the text marks optional also keeps the states it meets.
      d[k] = (((d[k] << 1) | start_) & masks_[c]) | (d[k] & (std::uint64_t{0} - (c >> 7)));
      if (d[k] & accept_) {
        ends[k].push_back(i);
        d[k] = 0;
      }
    };
    for (std::ptrdiff_t n = 0; n < shortest; ++n) {
      for (int k = 0; k < kStretches; ++k) step(k, bounds[k] + n);
    }
    for (int k = 0; k < kStretches; ++k) {
      for (std::ptrdiff_t i = bounds[k] + shortest; i < bounds[k + 1]; ++i) step(k, i);
    }
    for (int k = 1; k < kStretches; ++k)
      ends[0].insert(ends[0].end(), ends[k].begin(), ends[k].end());
    return std::move(ends[0]);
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
      if (optional_ != 0) {
        for (;;) {
          const std::uint64_t add = (next << 1) & optional_ & ~next;
          if (add == 0) break;
          next |= add;
        }
      }
      // A match ends on a code it takes, never on one it steps over.
      if (next & accept_) {
        if (!longest) return i;
        end = i;
      }
      // A code the text marks optional also keeps the states it meets.
      if (c & kOptional) next |= d;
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
      if (next[last_word] & last_bit) {
        if (!longest) return i;
        end = i;
      }
      for (std::size_t w = 0; w < n; ++w) {
        if (c & kOptional) next[w] |= d[w];
        any |= next[w];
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

ForgivingArabicSearch::ForgivingArabicSearch(const VerseStore& store, const VerseCounts& counts,
                                             SearchUse use)
    : store_(store), clusters_kept_(use == SearchUse::kManyQueries) {
  // Most letters carry a mark or two: a code for about every third byte.
  std::size_t bytes = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      const std::size_t length = store.arabic.At(surah, verse).size();
      bytes += length + 1;
      // A cluster's place is kept in 16 bits; a longer verse than that
      // would take (none in any real text) is folded again when found.
      if (length > UINT16_MAX) clusters_kept_ = false;
    }
  }
  folded_.reserve(bytes / 3 + 64);
  if (clusters_kept_) cluster_starts_.reserve(folded_.capacity());
  const auto put = [this](unsigned char code, std::uint32_t cluster_start) {
    folded_.push_back(static_cast<char>(code));
    if (clusters_kept_) cluster_starts_.push_back(static_cast<std::uint16_t>(cluster_start));
  };
  put(kSeparator, 0);
  verses_.reserve(kTotalVerses);
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      verses_.push_back({surah, verse, static_cast<std::uint32_t>(folded_.size())});
      FoldText(store.arabic.At(surah, verse),
               [&put](unsigned char code, const Cluster& cl) { put(code, cl.begin); });
      put(kSeparator, 0);
    }
  }
}

std::vector<VerseMatch> ForgivingArabicSearch::Find(std::string_view query, WordOrder order) const {
  const std::vector<Pattern> patterns = Compile(query, order);
  if (patterns.empty()) return {};
  for (const Pattern& pattern : patterns) {
    if (pattern.elements.empty()) return {};
  }
  const auto* text = reinterpret_cast<const unsigned char*>(folded_.data());
  const auto size = static_cast<std::ptrdiff_t>(folded_.size());

  // Per verse, how many of the patterns it holds, and the stretches. Only
  // a verse holding every pattern so far keeps its stretches, so that what
  // is kept shrinks with each word rather than grows.
  std::vector<std::size_t> held(verses_.size(), 0);
  std::vector<FoldedMatch> found;
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    const Pattern& pattern = patterns[p];
    if (p > 0) {
      std::erase_if(found, [&](const FoldedMatch& m) { return held[m.verse] < p; });
      if (found.empty()) return {};
    }
    const Matcher forward(pattern.elements);
    std::vector<Element> reversed(pattern.elements.rbegin(), pattern.elements.rend());
    const Matcher backward(reversed);
    const bool windows = !forward.Plain() && pattern.elements.size() <= 63;
    const WindowScan scan(windows ? pattern.elements : std::vector<Element>{});
    std::size_t verse = 0;
    std::size_t last_verse = verses_.size();
    const auto record = [&](std::ptrdiff_t start, std::ptrdiff_t end) {
      while (verse + 1 < verses_.size() &&
             verses_[verse + 1].begin <= static_cast<std::size_t>(start))
        ++verse;
      if (verse != last_verse) {
        if (held[verse] == p) ++held[verse];
        last_verse = verse;
      }
      if (held[verse] == p + 1) {
        found.push_back({verse, static_cast<std::size_t>(start), static_cast<std::size_t>(end)});
      }
    };
    if (forward.Plain()) {
      // Every end in one pass, then the furthest start of a match that ends
      // there.
      for (const std::ptrdiff_t end : forward.AllEnds(text, size)) {
        record(backward.Next(text, end, -1, -1, /*anchored=*/true, /*longest=*/true), end);
      }
      continue;
    }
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
      record(start, end);
      at = end + 1;
    }
  }

  // One pattern finds its stretches in reading order already.
  if (patterns.size() > 1) {
    std::stable_sort(found.begin(), found.end(), [](const FoldedMatch& a, const FoldedMatch& b) {
      return a.verse != b.verse ? a.verse < b.verse : a.first < b.first;
    });
  }
  std::vector<VerseMatch> matches;
  // Where each folded letter of a found verse came from: kept, or found by
  // folding that verse again.
  std::vector<ByteRange> sources;
  std::string_view stored;
  std::size_t verse_begin = 0;  // of the found verse in folded_
  const auto begin_of = [&](std::size_t at) -> std::size_t {
    return clusters_kept_ ? cluster_starts_[at] : sources[at - verse_begin].begin;
  };
  const auto end_of = [&](std::size_t at) -> std::size_t {
    return clusters_kept_ ? ClusterEnd(stored, cluster_starts_[at]) : sources[at - verse_begin].end;
  };
  for (const FoldedMatch& m : found) {
    if (held[m.verse] != patterns.size()) continue;
    const Verse& v = verses_[m.verse];
    if (matches.empty() || matches.back().surah != v.surah || matches.back().verse != v.verse) {
      matches.push_back({v.surah, v.verse, {}});
      stored = store_.arabic.At(v.surah, v.verse);
      verse_begin = v.begin;
      if (!clusters_kept_) {
        sources.clear();
        FoldText(stored, [&sources](unsigned char, const Cluster& cl) {
          sources.push_back({cl.begin, cl.end});
        });
      }
    }
    std::vector<ByteRange>& ranges = matches.back().ranges;
    const ByteRange range{begin_of(m.first), end_of(m.last)};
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
