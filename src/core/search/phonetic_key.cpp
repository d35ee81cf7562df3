#include "core/search/phonetic_key.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

namespace core {
namespace {

// The stored side's key ships prepared (kLatinKeyTable): a change to how it
// is made raises that table's version, so that no table made by the rules
// before is taken.

// The stored side's codes, index = code. ث is c, the emphatic and
// otherwise doubled letters are capitals, ة is P.
constexpr char kStoredLetters[] = "aiubtcjHxdDrzsSCOVZgfqklmnhwyP";
static_assert(sizeof(kStoredLetters) - 1 == kPhoneticCodes);

// A sound while a key is folded: its letter (stored or Latin), whether a
// word starts there, and its bytes.
struct Sound {
  char letter = 0;
  bool starts_word = false;
  std::uint16_t begin = 0;
  std::uint16_t end = 0;
  std::uint16_t verse = 0;  // which of the texts folded together
};

// What the folding needs to know of a side's letters.
// A set of ASCII letters, looked up by the letter.
struct LetterSet {
  bool has[128] = {};
  constexpr explicit LetterSet(const char* letters) {
    for (; *letters != 0; ++letters) has[static_cast<unsigned char>(*letters)] = true;
  }
  constexpr bool operator()(char letter) const {
    return static_cast<unsigned char>(letter) < 128 && has[static_cast<unsigned char>(letter)];
  }
};

struct Side {
  LetterSet vowels;
  LetterSet sun_letters;  // an l before them is not heard
};
constexpr Side kStoredSide{LetterSet("aiu"), LetterSet("tcdDrzsSCOVZnlP")};
// Latin letters and groups: T th, Q ts, G gh, H ch, K kh, D dh, J dz,
// L dl, Z zh, S sy, C sh.
constexpr Side kLatinSide{LetterSet("aiuoe"), LetterSet("tTQdDJLrzZsSCnl")};
constexpr LetterSet kAssimilatingNun("rlywm");  // n before them is not heard

// The index of each stored code letter.
struct CodeIndex {
  std::uint8_t of[128] = {};
  constexpr CodeIndex() {
    for (int code = 0; code < kPhoneticCodes; ++code) {
      of[static_cast<unsigned char>(kStoredLetters[code])] = static_cast<std::uint8_t>(code);
    }
  }
};
constexpr CodeIndex kCodeIndex;

// Keeps the sounds `keep` says to keep; a word that started at a sound
// dropped starts at the next one kept.
template <typename Keep>
void KeepOnly(std::vector<Sound>& sounds, Keep keep) {
  std::size_t out = 0;
  bool start_pending = false;
  std::uint16_t pending_begin = 0;
  std::uint16_t pending_verse = 0;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (!keep(i)) {
      if (sounds[i].starts_word && !start_pending) {
        start_pending = true;
        pending_begin = sounds[i].begin;
        pending_verse = sounds[i].verse;
      }
      continue;
    }
    Sound sound = sounds[i];
    if (start_pending && sound.verse == pending_verse) {
      sound.starts_word = true;
      sound.begin = std::min(sound.begin, pending_begin);
    }
    start_pending = false;
    sounds[out++] = sound;
  }
  sounds.resize(out);
}

// Keeps one of each run of the same letter; the one kept covers the run
// (within its verse).
void CollapseRepeats(std::vector<Sound>& sounds) {
  std::size_t out = 0;
  bool start_pending = false;  // a verse's first word, gone into the verse before
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (out > 0 && sounds[out - 1].letter == sounds[i].letter) {
      Sound& kept = sounds[out - 1];
      if (kept.verse == sounds[i].verse) {
        kept.end = std::max(kept.end, sounds[i].end);
        kept.starts_word = kept.starts_word || sounds[i].starts_word;
      } else {
        start_pending = start_pending || sounds[i].starts_word;
      }
      continue;
    }
    sounds[out] = sounds[i];
    if (start_pending) sounds[out].starts_word = true;
    start_pending = false;
    ++out;
  }
  sounds.resize(out);
}

void Fold(std::vector<Sound>& sounds, const Side& side) {
  // y and w before no vowel of their word are the vowels i and u (long
  // vowels, diphthongs: ay = ai, aw = au).
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    char& letter = sounds[i].letter;
    if (letter != 'y' && letter != 'w') continue;
    const bool vowel_next =
        i + 1 < sounds.size() && !sounds[i + 1].starts_word && side.vowels(sounds[i + 1].letter);
    if (!vowel_next) letter = letter == 'y' ? 'i' : 'u';
  }
  CollapseRepeats(sounds);
  // Nun sakinah and tanwin, assimilated or not: min rahmati = mir rahmati,
  // man yattaqi = may yattaqi, min ba'di = mim ba'di.
  for (std::size_t i = 0; i + 1 < sounds.size(); ++i) {
    if (sounds[i].letter == 'n' && sounds[i + 1].letter == 'b') sounds[i].letter = 'm';
  }
  KeepOnly(sounds, [&](std::size_t i) {
    return !(i + 1 < sounds.size() && sounds[i].letter == 'n' &&
             kAssimilatingNun(sounds[i + 1].letter));
  });
  // The article before a sun letter, written as heard or as spelt.
  KeepOnly(sounds, [&](std::size_t i) {
    return !(i + 1 < sounds.size() && sounds[i].letter == 'l' &&
             side.sun_letters(sounds[i + 1].letter));
  });
  CollapseRepeats(sounds);
  // A run of vowels is its first: what a dropped ain or hamza leaves
  // between two vowels, and a wasla written as a vowel after one.
  KeepOnly(sounds, [&](std::size_t i) {
    return !(i > 0 && side.vowels(sounds[i].letter) && side.vowels(sounds[i - 1].letter));
  });
  CollapseRepeats(sounds);
}

// ---- the stored Arabic ----

// The character at `at`, which moves past it; kNoChar for a byte that
// starts no valid sequence, which it moves past alone. The text is nearly
// all two-byte sequences, read here without a call.
constexpr gunichar kNoChar = static_cast<gunichar>(-1);
gunichar NextChar(const char*& at, const char* end) {
  const auto lead = static_cast<unsigned char>(*at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if (lead >= 0xC2 && lead <= 0xDF && end - at >= 2 &&
      (static_cast<unsigned char>(at[1]) & 0xC0) == 0x80) {
    const gunichar c =
        (static_cast<gunichar>(lead & 0x1F) << 6) | (static_cast<unsigned char>(at[1]) & 0x3F);
    at += 2;
    return c;
  }
  const gunichar c = g_utf8_get_char_validated(at, end - at);
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
    ++at;
    return kNoChar;
  }
  at = g_utf8_next_char(at);
  return c;
}

// Ain, hamza and the letters that carry one.
bool IsGlottal(gunichar c) {
  return (c >= 0x0621 && c <= 0x0623) || c == 0x0624 || c == 0x0625 || c == 0x0626 || c == 0x0639;
}

bool IsArabicBase(gunichar c) {
  return (c >= 0x0621 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3) || c == 0x0640;
}

// The code letter of a base letter; 0 for none (alef, hamza, ain, wasla,
// alef maksura and tatweel carry only vowels).
char StoredLetter(gunichar c) {
  switch (c) {
    case 0x0628:
      return 'b';
    case 0x062A:
      return 't';
    case 0x062B:
      return 'c';
    case 0x062C:
      return 'j';
    case 0x062D:
      return 'H';
    case 0x062E:
      return 'x';
    case 0x062F:
      return 'd';
    case 0x0630:
      return 'D';
    case 0x0631:
      return 'r';
    case 0x0632:
      return 'z';
    case 0x0633:
      return 's';
    case 0x0634:
      return 'S';
    case 0x0635:
      return 'C';
    case 0x0636:
      return 'O';
    case 0x0637:
      return 'V';
    case 0x0638:
      return 'Z';
    case 0x063A:
      return 'g';
    case 0x0641:
      return 'f';
    case 0x0642:
      return 'q';
    case 0x0643:
    case 0x06A9:
      return 'k';
    case 0x0644:
      return 'l';
    case 0x0645:
      return 'm';
    case 0x0646:
      return 'n';
    case 0x0647:
      return 'h';
    case 0x0629:
      return 'P';
    case 0x0648:
      return 'w';
    case 0x064A:
    case 0x06CC:
      return 'y';
    default:
      return 0;
  }
}

// The names of the opening letters, as the key spells them.
const char* LetterName(gunichar c) {
  switch (c) {
    case 0x0627:
      return "alif";
    case 0x0644:
      return "lam";
    case 0x0645:
      return "mim";
    case 0x0635:
      return "Cad";
    case 0x0631:
      return "ra";
    case 0x0643:
      return "kaf";
    case 0x0647:
      return "ha";
    case 0x064A:
      return "ya";
    case 0x0639:
      return "ain";
    case 0x0637:
      return "Va";
    case 0x0633:
      return "sin";
    case 0x062D:
      return "Ha";
    case 0x0642:
      return "qaf";
    case 0x0646:
      return "nun";
    default:
      return "";
  }
}

// The vowels a mark gives, if any.
const char* MarkVowels(gunichar c) {
  switch (c) {
    case 0x064E:
      return "a";  // fatha
    case 0x0650:
      return "i";  // kasra
    case 0x064F:
      return "u";  // damma
    case 0x064B:   // fathatan
    case 0x08F0:
      return "an";  // open fathatan
    case 0x064D:
    case 0x08F2:
      return "in";
    case 0x064C:
    case 0x08F1:
      return "un";
    case 0x0670:
      return "a";  // dagger alef
    case 0x06E5:
      return "u";  // small waw
    case 0x06E6:
    case 0x06E7:
      return "i";  // small yeh
    case 0x06E8:
      return "n";  // small high noon
    default:
      return "";
  }
}

}  // namespace

bool OpensWithLetterNames(int surah, int verse) {
  static constexpr int kSurahs[] = {2,  3,  7,  10, 11, 12, 13, 14, 15, 19, 20, 26, 27, 28, 29,
                                    30, 31, 32, 36, 38, 40, 41, 42, 43, 44, 45, 46, 50, 68};
  if (surah == 42 && verse == 2) return true;
  return verse == 1 &&
         std::find(std::begin(kSurahs), std::end(kSurahs), surah) != std::end(kSurahs);
}

namespace {

// The sounds of one verse's stored text, before they are folded.
// With `glottal`, ain and each seat of hamza also give the sound ',
// which the key leaves out.
void AppendStoredSounds(std::string_view arabic, bool opening_letters, std::uint16_t index,
                        std::vector<Sound>& sounds, bool glottal = false) {
  if (arabic.size() > 0xFFFF) return;
  bool word_start = true;
  bool first_word = true;
  std::size_t word_begin = 0;
  auto emit = [&](char letter, std::size_t begin, std::size_t end) {
    Sound sound{letter, word_start, static_cast<std::uint16_t>(begin),
                static_cast<std::uint16_t>(end), index};
    if (word_start) sound.begin = static_cast<std::uint16_t>(word_begin);
    word_start = false;
    sounds.push_back(sound);
  };
  const char* text = arabic.data();
  const char* const end = text + arabic.size();
  const char* at = text;
  while (at < end) {
    const char* next = at;
    const gunichar c = NextChar(next, end);
    if (c == kNoChar) {
      at = next;
      continue;
    }
    if (c == ' ') {
      if (!word_start) first_word = false;
      word_start = true;
      at = next;
      word_begin = static_cast<std::size_t>(next - text);
      continue;
    }
    if (!IsArabicBase(c)) {  // a mark with no letter, a sign of pause
      at = next;
      continue;
    }
    // The letter and the marks after it.
    const std::size_t begin = static_cast<std::size_t>(at - text);
    // A letter carries a few marks; any past the eighth are not read.
    constexpr std::size_t kMostMarks = 8;
    gunichar marks[kMostMarks];
    std::size_t mark_count = 0;
    const char* mark_at = next;
    while (mark_at < end) {
      const char* after = mark_at;
      const gunichar m = NextChar(after, end);
      if (m == kNoChar || m == ' ' || IsArabicBase(m)) break;
      if (mark_count < kMostMarks) marks[mark_count++] = m;
      mark_at = after;
    }
    const std::size_t cluster_end = static_cast<std::size_t>(mark_at - text);
    at = mark_at;
    auto has = [&](gunichar m) {
      return std::find(marks, marks + mark_count, m) != marks + mark_count;
    };

    if (opening_letters && first_word) {
      for (const char* name = LetterName(c); *name != 0; ++name) emit(*name, begin, cluster_end);
      continue;
    }
    if (has(0x06DF) || has(0x06E0)) continue;  // written, never read
    char letter = StoredLetter(c);
    const bool carries_vowel = has(0x064E) || has(0x0650) || has(0x064F);
    if ((c == 0x0648 || c == 0x0649) && has(0x0670)) {
      letter = 0;  // وٰ and ىٰ read as a long a
    } else if (c == 0x0649 && carries_vowel) {
      letter = 'y';
    }
    if (glottal && IsGlottal(c)) emit('\'', begin, cluster_end);
    if (c == 0x0622) emit('a', begin, cluster_end);  // alef with maddah
    if (letter != 0) emit(letter, begin, cluster_end);
    for (std::size_t i = 0; i < mark_count; ++i) {
      const gunichar m = marks[i];
      for (const char* vowel = MarkVowels(m); *vowel != 0; ++vowel)
        emit(*vowel, begin, cluster_end);
    }
  }
}

std::vector<PhoneticSound> FoldedStoredKey(std::vector<Sound>& sounds) {
  Fold(sounds, kStoredSide);
  // A word may also be met after its first vowel, where the query's
  // leading vowel was dropped.
  std::vector<PhoneticSound> key;
  key.reserve(sounds.size());
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    PhoneticSound sound;
    sound.code = kCodeIndex.of[static_cast<unsigned char>(sounds[i].letter)];
    sound.starts_word = sounds[i].starts_word || (i > 0 && sounds[i - 1].starts_word &&
                                                  kStoredSide.vowels(sounds[i - 1].letter) &&
                                                  sounds[i - 1].verse == sounds[i].verse);
    sound.begin = sounds[i].begin;
    sound.end = sounds[i].end;
    sound.verse = sounds[i].verse;
    key.push_back(sound);
  }
  return key;
}

}  // namespace

std::vector<PhoneticSound> ArabicPhoneticKey(std::string_view arabic, bool opening_letters) {
  std::vector<Sound> sounds;
  AppendStoredSounds(arabic, opening_letters, 0, sounds);
  return FoldedStoredKey(sounds);
}

std::vector<PhoneticSound> ArabicPhoneticKey(const std::vector<StoredVerseText>& verses) {
  std::vector<Sound> sounds;
  std::size_t bytes = 0;
  for (const StoredVerseText& verse : verses) bytes += verse.arabic.size();
  sounds.reserve(bytes / 2);  // about one sound for two bytes of the text
  for (std::size_t i = 0; i < verses.size(); ++i) {
    AppendStoredSounds(verses[i].arabic, verses[i].opening_letters, static_cast<std::uint16_t>(i),
                       sounds);
  }
  return FoldedStoredKey(sounds);
}

namespace {

// The stored codes a Latin letter or group may stand for.
const char* LatinCodes(char latin) {
  switch (latin) {
    case 'a':
      return "a";
    case 'i':
      return "i";
    case 'u':
      return "u";
    case 'o':
      return "au";  // Alloohu, qoyyum; oo for uu
    case 'e':
      return "ia";  // e for i; ee for ii
    case 'b':
      return "b";
    case 'p':
      return "fb";
    case 'f':
    case 'v':
      return "f";
    case 't':
      return "tVP";
    case 'T':
      return "cVDZ";  // th
    case 'Q':
      return "c";  // ts
    case 'j':
      return "j";
    case 'g':
      return "gj";
    case 'G':
      return "g";  // gh
    case 'h':
      return "HhP";
    case 'H':
      return "Hx";  // ch
    case 'K':
      return "xH";  // kh
    case 'd':
      return "dO";
    case 'D':
      return "DOZ";  // dh
    case 'J':
      return "DZ";  // dz
    case 'L':
      return "O";  // dl
    case 'r':
      return "r";
    case 'z':
      return "zDZ";
    case 'Z':
      return "Z";  // zh
    case 's':
      return "sCc";
    case 'S':
      return "S";  // sy
    case 'C':
      return "SC";  // sh
    case 'q':
      return "q";
    case 'k':
    case 'c':
      return "kq";
    case 'l':
      return "l";
    case 'm':
      return "m";
    case 'n':
      return "n";
    case 'w':
      return "w";
    case 'y':
      return "y";
    default:
      return "";
  }
}

// Letter groups read as one sound, and the letter each is folded as.
struct Group {
  const char* spelling;
  char latin;
};
constexpr Group kGroups[] = {{"th", 'T'}, {"ts", 'Q'}, {"gh", 'G'}, {"ch", 'H'},
                             {"kh", 'K'}, {"dh", 'D'}, {"dz", 'J'}, {"dl", 'L'},
                             {"zh", 'Z'}, {"sy", 'S'}, {"sh", 'C'}, {"dj", 'j'}};

// Latin letters with a stroke or bar, which have no decomposition.
char StrokedLetter(gunichar c) {
  switch (c) {
    case 0x0110:  // Đ
    case 0x0111:  // đ
    case 0x0189:  // Ɖ
    case 0x0256:
      return 'd';
    case 0x0126:  // Ħ
    case 0x0127:
      return 'h';
    case 0x0131:
      return 'i';  // dotless i
    case 0x0141:   // Ł
    case 0x0142:
      return 'l';
    case 0x00D8:  // Ø
    case 0x00F8:
      return 'o';
    case 0x0166:  // Ŧ
    case 0x0167:
      return 't';
    default:
      return 0;
  }
}

// The query's Latin letters, lower case, accents dropped, with a space
// for anything else; bracketed alternatives ("-ah (-atin)") dropped. Empty
// when a letter of another script is found.
// With `glottal`, the signs for 'ain and hamza stay, as '.
std::string PlainLatin(std::string_view query, bool* foreign, bool glottal = false) {
  *foreign = false;
  gchar* decomposed =
      g_utf8_normalize(query.data(), static_cast<gssize>(query.size()), G_NORMALIZE_NFD);
  if (decomposed == nullptr) {
    *foreign = true;
    return "";
  }
  std::string plain;
  int brackets = 0;
  for (const gchar* p = decomposed; *p != 0; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (c == '(' || c == '[') {
      ++brackets;
    } else if ((c == ')' || c == ']') && brackets > 0) {
      --brackets;
      plain += ' ';
    } else if (brackets > 0) {
      continue;
    } else if (c < 0x80 && g_ascii_isalpha(static_cast<char>(c))) {
      plain += g_ascii_tolower(static_cast<char>(c));
    } else if (const char base = StrokedLetter(c); base != 0) {
      plain += base;
    } else if (g_unichar_ismark(c)) {
      continue;  // an accent: the letter stays
    } else if (c == '\'' || c == '`' || c == 0x2018 || c == 0x2019 || c == 0x02BF || c == 0x02BE ||
               c == 0x00B4 || c == 0x02BB || c == 0x02BC) {
      if (glottal) plain += '\'';  // 'ain, hamza
    } else if (c == '-') {
      continue;  // a hyphen inside a word
    } else if (g_unichar_isalpha(c)) {
      *foreign = true;
      break;
    } else {
      plain += ' ';
    }
  }
  g_free(decomposed);
  return *foreign ? std::string() : plain;
}

// The query's sounds, folded; with `glottal`, its signs for 'ain and
// hamza as the sound '.
std::vector<Sound> FoldedLatinSounds(std::string_view query, bool glottal) {
  bool foreign = false;
  const std::string plain = PlainLatin(query, &foreign, glottal);
  std::vector<Sound> sounds;
  bool word_start = true;
  for (std::size_t i = 0; i < plain.size();) {
    if (plain[i] == ' ') {
      word_start = true;
      ++i;
      continue;
    }
    char latin = plain[i];
    std::size_t length = 1;
    for (const Group& group : kGroups) {
      if (plain.compare(i, 2, group.spelling) == 0) {
        latin = group.latin;
        length = 2;
        break;
      }
    }
    if (latin == 'x') {  // x as ks
      sounds.push_back({'k', word_start});
      word_start = false;
      latin = 's';
    }
    i += length;
    if (*LatinCodes(latin) != 0 || latin == '\'') {
      sounds.push_back({latin, word_start});
      word_start = false;
    }
  }
  Fold(sounds, kLatinSide);
  return sounds;
}

std::vector<std::uint32_t> LatinSets(const std::vector<Sound>& sounds, std::size_t from) {
  std::vector<std::uint32_t> pattern;
  pattern.reserve(sounds.size() - std::min(from, sounds.size()));
  for (std::size_t i = from; i < sounds.size(); ++i) {
    std::uint32_t set = sounds[i].letter == '\'' ? 1u << kGlottalCode : 0;
    for (const char* code = LatinCodes(sounds[i].letter); *code != 0; ++code) {
      set |= 1u << kCodeIndex.of[static_cast<unsigned char>(*code)];
    }
    pattern.push_back(set);
  }
  return pattern;
}

}  // namespace

std::vector<std::uint32_t> LatinPhoneticPattern(std::string_view query) {
  const std::vector<Sound> sounds = FoldedLatinSounds(query, false);
  const bool leading_vowel = !sounds.empty() && kLatinSide.vowels(sounds.front().letter);
  return LatinSets(sounds, leading_vowel ? 1 : 0);
}

std::vector<std::uint32_t> LatinCloseSpelling(std::string_view query) {
  return LatinSets(FoldedLatinSounds(query, true), 0);
}

std::vector<std::uint8_t> ArabicCloseSpelling(const std::vector<StoredVerseText>& pieces) {
  std::vector<Sound> sounds;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    AppendStoredSounds(pieces[i].arabic, pieces[i].opening_letters, static_cast<std::uint16_t>(i),
                       sounds, true);
  }
  Fold(sounds, kStoredSide);
  std::vector<std::uint8_t> spelling;
  spelling.reserve(sounds.size());
  for (const Sound& sound : sounds) {
    spelling.push_back(sound.letter == '\''
                           ? static_cast<std::uint8_t>(kGlottalCode)
                           : kCodeIndex.of[static_cast<unsigned char>(sound.letter)]);
  }
  return spelling;
}

bool MayGoUnreadAtPause(std::uint8_t code) {
  const char letter = code < kPhoneticCodes ? kStoredLetters[code] : '\'';
  return kStoredSide.vowels(letter) || letter == 'n' || letter == '\'';
}

std::string PhoneticSpelling(const std::vector<PhoneticSound>& key) {
  std::string spelling;
  for (const PhoneticSound& sound : key) {
    if (sound.starts_word) spelling += '|';
    spelling += kStoredLetters[sound.code];
  }
  return spelling;
}

std::string PhoneticSpelling(const std::vector<std::uint32_t>& pattern) {
  std::string spelling;
  for (const std::uint32_t set : pattern) {
    std::string letters;
    for (int code = 0; code < kPhoneticCodes; ++code) {
      if ((set >> code) & 1u) letters += kStoredLetters[code];
    }
    if ((set >> kGlottalCode) & 1u) letters += '\'';
    spelling += letters.size() == 1 ? letters : "[" + letters + "]";
  }
  return spelling;
}

}  // namespace core
