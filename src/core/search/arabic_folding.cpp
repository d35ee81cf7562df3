#include "core/search/arabic_folding.h"

#include <glib.h>

#include <array>

#include "core/base/text.h"

namespace core::arabic {

namespace {

constexpr gunichar kPlainAlef = 0x0627;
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
  return code == kHamza || code == kHamzaOnTatweel || code == kHamzaAboveAlef ||
         code == kHamzaBelowAlef || code == kHamzaOnWaw || code == kHamzaOnYeh;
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
    if (base != kTatweel) {
      add(kHamza);
    } else if (hamza_above) {
      add(kHamzaOnTatweel);  // يسـٔلون
    }
  } else if (base == kSmallWaw) {
    add(kWaw | kOptional);
  } else if (base == kSmallYeh) {
    add(kYeh | kOptional);
  } else if (base == 0x0622) {
    add(kHamza);
    add(kMaddaAlef);
  } else if (int code = LetterCode(base); code >= 0) {
    if (base == 0x0648 && superscript_alef && (marks & kMarkVowel) == 0) {
      code = kWawAsAlef;  // الصلوٰة, not السمٰوٰت
      alef_used = true;
    } else if (base == 0x0649 && superscript_alef) {
      code = IsLetterLike(next) ? kYehAsAlef : kYeh;  // التورىٰة; على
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
  // Whether the cluster being read is the alef of a madda: a plain alef
  // right after a hamza on no letter (ءا, ـٔا).
  bool madda_alef = false;
  const auto first = [&](unsigned char code) {
    if (where == kAfterSpace) emit(kSpace, cl);
    where = kInWords;
    emit(code, cl);
  };
  // A cluster that is not a plain letter of the block, kept out of the
  // loop so that the few steps of the plain ones stay in it: left to
  // itself, the compiler calls the whole of `close` for every cluster,
  // which costs an eighth of the time of folding the text.
  const auto close_other = [&](gunichar next) __attribute__((noinline)) {
    madda_alef = false;
    codes.Clear();
    ClusterCodes(text, cl, base, marks, next, codes);
    bool any = false;
    unsigned char last = kOther;
    codes.ForEach([&](unsigned char code) {
      if (any) {
        emit(code, cl);
      } else {
        first(code);
        any = true;
      }
      last = code;
    });
    madda_alef = any && next == kPlainAlef && (last == kHamza || last == kHamzaOnTatweel);
  };
  const auto close = [&](gunichar next) __attribute__((always_inline)) {
    if (base_reading & kReadSpace) {
      if (where == kInWords) where = kAfterSpace;
      return;
    }
    // Most clusters are a plain letter with a vowel or two.
    if ((base_reading & kReadPlain) && (marks & (kMarkHamzaAbove | kMarkHamzaBelow)) == 0) {
      auto code = static_cast<unsigned char>(base_reading & 0xFF);
      if (madda_alef) {
        code = kMaddaAlef;  // only a plain alef follows the hamza that set it
        madda_alef = false;
      } else if (code == kHamza && next == kPlainAlef &&
                 (marks & (kMarkSuperscriptAlef | kMarkSmallNoon)) == 0) {
        madda_alef = true;
      }
      first(static_cast<unsigned char>(code | ((marks & kMarkSilent) ? kOptional : 0)));
      if (marks & kMarkSuperscriptAlef) emit(kSmallAlef, cl);
      if (marks & kMarkSmallNoon) emit(static_cast<unsigned char>(kNoon | kOptional), cl);
      return;
    }
    close_other(next);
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

}  // namespace

// Where the cluster that begins at text[begin] ends: after its base and
// the marks that follow it, as the folding reads them.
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

void AppendFolded(std::string_view text, std::string& codes) {
  FoldText(text, [&codes](unsigned char code, const Cluster&) {
    codes.push_back(static_cast<char>(code));
  });
}

void AppendFolded(std::string_view text, std::string& codes,
                  std::vector<std::uint16_t>& cluster_starts) {
  FoldText(text, [&codes, &cluster_starts](unsigned char code, const Cluster& cl) {
    codes.push_back(static_cast<char>(code));
    cluster_starts.push_back(static_cast<std::uint16_t>(cl.begin));
  });
}

void AppendFolded(std::string_view text, std::string& codes, std::vector<Cluster>& clusters) {
  FoldText(text, [&codes, &clusters](unsigned char code, const Cluster& cl) {
    codes.push_back(static_cast<char>(code));
    clusters.push_back(cl);
  });
}

}  // namespace core::arabic
