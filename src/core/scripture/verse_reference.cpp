#include "core/scripture/verse_reference.h"

#include <glib.h>

#include <algorithm>
#include <array>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/facts/juz_starts.h"
#include "core/scripture/passage_names.h"
#include "core/scripture/surah_names.h"

namespace core {
namespace {

constexpr int kJuzCount = 30;
// Words of the longest passage name.
constexpr std::size_t kLongestPassageName = 6;
constexpr int kTooLarge = 1000000;
// Words of the longest surah name ("qul ya ayyuhal kafirun"), with room.
constexpr std::size_t kLongestName = 6;

const char* kShapes =
    "tulis misalnya 2:255, 2:255-257, 36, juz 30, yasin, yasin 1-12 atau surat yusuf ayat 54";

struct Token {
  enum Kind {
    kWord,       // letters, hyphens within, apostrophes, dots
    kNumber,     // digits
    kColon,      // ":"
    kDash,       // "-", "–", "sampai", "s.d.", "hingga" ...
    kSeparator,  // "," or ";"
    kBracket,    // "[2]"
    kSlash,      // "/"
    kOther,      // anything a reference does not hold (Arabic, "+")
  };
  Kind kind;
  std::string text;  // kWord, kNumber: as typed
  int value = 0;     // kNumber, kBracket
  // Where it stands in the words, in bytes, for quoting them as typed.
  std::size_t begin = 0;
  std::size_t end = 0;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character of a Latin name beside the ASCII letters: a Latin letter
// with marks or a mark standing for 'ain or hamza.
bool IsNameCharacter(gunichar c) {
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF) ||
         c == 0xB4 || c == 0x2018 || c == 0x2019 || c == 0x2BB || c == 0x2BC || c == 0x2BE ||
         c == 0x2BF;
}

bool IsDashWord(const std::string& lowered) {
  return lowered == "sampai" || lowered == "s.d." || lowered == "s.d" || lowered == "sd" ||
         lowered == "s/d" || lowered == "hingga";
}

bool IsKeyword(const std::string& lowered) {
  return lowered == "surat" || lowered == "surah" || lowered == "qs" || lowered == "qs." ||
         lowered == "q.s." || lowered == "q.s";
}

// A mark Latin spellings write for 'ain or hamza, in ASCII.
bool IsAsciiApostrophe(char c) { return c == '\'' || c == '`'; }

std::vector<Token> Tokens(std::string_view words) {
  std::vector<Token> tokens;
  const char* const start = words.data();
  const char* const end = start + words.size();
  const char* p = start;
  auto push = [&](Token token, const char* from, const char* to) {
    token.begin = static_cast<std::size_t>(from - start);
    token.end = static_cast<std::size_t>(to - start);
    tokens.push_back(std::move(token));
  };
  std::string word;
  const char* word_begin = p;
  auto end_word = [&] {
    if (word.empty()) return;
    const std::string lowered = LowerAscii(word);
    push({IsDashWord(lowered) ? Token::kDash : Token::kWord, word}, word_begin, p);
    word.clear();
  };
  auto add_to_word = [&](const char* from, const char* to) {
    if (word.empty()) word_begin = from;
    word.append(from, to);
  };
  while (p < end) {
    const char c = *p;
    if (static_cast<unsigned char>(c) >= 0x80) {
      const gunichar u = g_utf8_get_char_validated(p, end - p);
      const char* next = u == static_cast<gunichar>(-1) || u == static_cast<gunichar>(-2)
                             ? p + 1
                             : g_utf8_next_char(p);
      if (u == 0x2013 || u == 0x2014) {
        end_word();
        push({Token::kDash, ""}, p, next);
      } else if (u != static_cast<gunichar>(-1) && u != static_cast<gunichar>(-2) &&
                 IsNameCharacter(u)) {
        add_to_word(p, next);
      } else {
        end_word();
        push({Token::kOther, ""}, p, next);
      }
      p = next;
      continue;
    }
    if (IsAsciiLetter(c) || IsAsciiApostrophe(c) || (c == '.' && !word.empty())) {
      add_to_word(p, p + 1);
      ++p;
    } else if (c == '-' && !word.empty() && p + 1 < end &&
               (IsAsciiLetter(p[1]) || IsAsciiApostrophe(p[1]) ||
                static_cast<unsigned char>(p[1]) >= 0x80)) {
      add_to_word(p, p + 1);  // "al-baqarah", "al-'alaq"
      ++p;
    } else if (c == '/' && LowerAscii(word) == "s" && p + 1 < end && (p[1] == 'd' || p[1] == 'D') &&
               (p + 2 == end || !IsAsciiLetter(p[2]))) {
      add_to_word(p, p + 2);  // "s/d"
      p += 2;
    } else if (IsDigit(c)) {
      end_word();
      const char* from = p;
      std::string digits;
      while (p < end && IsDigit(*p)) digits += *p++;
      // More digits than any number of a reference: still a number, one
      // that no surah, verse or juz has.
      push({Token::kNumber, digits, DigitsValue(digits).value_or(kTooLarge)}, from, p);
    } else if (c == '[') {
      end_word();
      const char* close = std::find(p, end, ']');
      const auto value = close == end ? std::nullopt : DigitsValue(std::string_view(p + 1, close));
      if (value) {
        push({Token::kBracket, "", *value}, p, close + 1);
        p = close + 1;
      } else {
        push({Token::kOther, ""}, p, p + 1);
        ++p;
      }
    } else {
      end_word();
      if (c == ':') {
        push({Token::kColon, ""}, p, p + 1);
      } else if (c == '-') {
        push({Token::kDash, ""}, p, p + 1);
      } else if (c == ',' || c == ';') {
        push({Token::kSeparator, ""}, p, p + 1);
      } else if (c == '/') {
        push({Token::kSlash, ""}, p, p + 1);
      } else if (!g_ascii_isspace(c) && c != '(' && c != ')' && c != '.') {
        push({Token::kOther, ""}, p, p + 1);
      }
      ++p;
    }
  }
  end_word();
  return tokens;
}

std::string SurahShown(int surah) {
  return std::string(LatinName(surah)) + " (" + Decimal(surah) + ")";
}

// One reference of a query: what it names, whether it committed the
// query to being a reference, and why it is wrong.
struct Item {
  bool ok = false;
  bool committed = false;
  bool bare = false;
  VerseRange range;
  std::optional<int> verses_of;  // the surah whose verses it named
  std::string error;
};

class Reader {
 public:
  Reader(std::string_view words) : shown_(words), tokens_(Tokens(words)) {}

  ReferenceReading Read();

 private:
  bool At(Token::Kind kind, std::size_t offset = 0) const {
    return at_ + offset < tokens_.size() && tokens_[at_ + offset].kind == kind;
  }
  std::string Lowered(std::size_t offset = 0) const {
    return at_ + offset < tokens_.size() ? LowerAscii(tokens_[at_ + offset].text) : "";
  }
  bool AtWord(const char* word) const { return At(Token::kWord) && Lowered() == word; }
  bool AtNameWord(std::size_t offset) const {
    if (!At(Token::kWord, offset)) return false;
    const std::string lowered = Lowered(offset);
    return !IsKeyword(lowered) && lowered != "juz" && lowered != "ayat";
  }
  std::string Unreadable() const {
    return "rujukan \"" + shown_ + "\" tidak dapat dibaca: " + kShapes;
  }
  Item Failed(std::string error) const {
    Item item;
    item.committed = true;
    item.error = std::move(error);
    return item;
  }
  static Item Found(VerseRange range, bool committed) {
    Item item;
    item.ok = true;
    item.committed = committed;
    item.range = range;
    return item;
  }

  Item ReadItem();
  std::optional<VerseRange> ReadPassage();
  Item ReadJuz();
  Item ReadNumbers();
  Item ReadVersesOf(int surah, bool committed);
  Item ReadNumberThenName();
  std::optional<int> ReadName(std::size_t run, bool plain);
  std::size_t NameRun() const;
  Item VersesOfSurah(int surah, bool committed);

  std::string shown_;
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
};

// The longest run of words and numbers from here that is a passage name.
std::optional<VerseRange> Reader::ReadPassage() {
  std::size_t run = 0;
  while (run < kLongestPassageName && (At(Token::kWord, run) || At(Token::kNumber, run))) ++run;
  for (std::size_t length = run; length > 0; --length) {
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
      name += (i == 0 ? "" : " ") + tokens_[at_ + i].text;
    }
    if (const auto range = PassageByName(name)) {
      at_ += length;
      return range;
    }
  }
  return std::nullopt;
}

// "juz N" or "juz N-M".
Item Reader::ReadJuz() {
  ++at_;
  auto juz = [&]() -> std::optional<int> {
    if (!At(Token::kNumber)) return std::nullopt;
    return tokens_[at_++].value;
  };
  const auto first = juz();
  if (!first) {
    return Failed("rujukan \"" + shown_ + "\" tidak dapat dibaca: tulis juz N, N 1 sampai 30");
  }
  auto last = first;
  if (At(Token::kDash) && At(Token::kNumber, 1)) {
    ++at_;
    last = juz();
  }
  for (int n : {*first, *last}) {
    if (!JuzRange(n)) return Failed("juz " + Decimal(n) + " tidak ada: juz 1 sampai 30");
  }
  if (*last < *first) {
    return Failed("rentang juz " + Decimal(*first) + "-" + Decimal(*last) +
                  " terbalik: akhirnya sebelum awalnya");
  }
  return Found({JuzRange(*first)->first, JuzRange(*last)->last}, true);
}

// "S", "S:V", "S:V-W", "S:V-T:W", spaces allowed around the colon and
// the dash. A surah's number alone commits the query only when it is the
// whole query ("36"; "40 malam" is a search).
Item Reader::ReadNumbers() {
  const std::size_t first_token = at_;
  std::string text = tokens_[at_++].text;
  bool committed = tokens_.size() == 1;
  bool verses = false;
  auto verse_part = [&] {
    if (!At(Token::kColon)) return;
    ++at_;
    committed = verses = true;
    text += ':';
    if (At(Token::kNumber)) text += tokens_[at_++].text;
  };
  verse_part();
  if (At(Token::kDash)) {
    ++at_;
    committed = true;
    text += '-';
    if (At(Token::kNumber)) {
      text += tokens_[at_++].text;
      verse_part();
    }
  }
  std::string error;
  const auto range = ParseVerseRange(text, &error);
  if (!range) {
    // The sentence quotes the range as it was typed ("2:255 sampai"), not
    // as it was read ("2:255-").
    const std::string read = "rentang \"" + ShownText(text) + "\"";
    if (error.starts_with(read)) {
      const std::size_t begin = tokens_[first_token].begin;
      const std::string typed(std::string_view(shown_).substr(begin, tokens_[at_ - 1].end - begin));
      error = "rentang \"" + ShownText(typed) + "\"" + error.substr(read.size());
    }
    Item item = Failed(error);
    item.committed = committed;
    return item;
  }
  Item item = Found(*range, committed);
  item.bare = !verses && text.find('-') == std::string::npos;
  if (verses) item.verses_of = range->last.surah;
  return item;
}

// "V" or "V-W" within surah `surah`.
Item Reader::VersesOfSurah(int surah, bool committed) {
  if (!At(Token::kNumber)) return Failed(Unreadable());
  const int first = tokens_[at_++].value;
  int last = first;
  if (At(Token::kDash)) {
    ++at_;
    if (!At(Token::kNumber)) return Failed(Unreadable());
    last = tokens_[at_++].value;
  }
  const int count = VerseCount(surah);
  for (int verse : {first, last}) {
    if (verse < 1 || verse > count) {
      return Failed("surat " + SurahShown(surah) + " tidak punya ayat " + Decimal(verse) +
                    ": ayatnya 1 sampai " + Decimal(count));
    }
  }
  if (last < first) {
    return Failed("rentang ayat " + Decimal(first) + "-" + Decimal(last) +
                  " terbalik: akhirnya sebelum awalnya");
  }
  Item item = Found({{surah, first}, {surah, last}}, committed);
  item.verses_of = surah;
  return item;
}

// What may follow a surah's name or number: "[S]" or "/S", ":", "ayat",
// then one verse or a range of them.
Item Reader::ReadVersesOf(int surah, bool keyword) {
  bool committed = keyword;
  if (At(Token::kBracket) || (At(Token::kSlash) && At(Token::kNumber, 1))) {
    if (At(Token::kSlash)) ++at_;
    const int number = tokens_[at_++].value;
    if (number != surah) {
      return Failed("surat " + SurahShown(surah) + " bukan surat " + Decimal(number) +
                    ": nama dan nomornya tidak cocok");
    }
    committed = true;
  }
  bool verses = false;
  if (At(Token::kColon)) {
    ++at_;
    committed = true;
    verses = true;
  } else if (At(Token::kNumber) && At(Token::kColon, 1)) {
    const int number = tokens_[at_].value;  // "Al-Baqarah 2:255"
    if (number != surah) {
      return Failed("surat " + SurahShown(surah) + " bukan surat " + Decimal(number) +
                    ": nama dan nomornya tidak cocok");
    }
    at_ += 2;
    committed = true;
    verses = true;
  }
  if (AtWord("ayat")) {
    if (At(Token::kNumber, 1)) {
      ++at_;
      verses = true;
    } else if (committed) {
      return Failed(Unreadable());
    }
  }
  if (verses || At(Token::kNumber)) return VersesOfSurah(surah, true);
  if (At(Token::kDash)) return Failed(Unreadable());
  Item item = Found({{surah, 1}, {surah, VerseCount(surah)}}, committed);
  item.bare = !committed;
  return item;
}

// The name words from here, as many as the longest name has.
std::size_t Reader::NameRun() const {
  std::size_t run = 0;
  while (run < kLongestName && AtNameWord(run)) ++run;
  return run;
}

// The surah that the longest run of the next `run` words names, past it.
std::optional<int> Reader::ReadName(std::size_t run, bool plain) {
  for (std::size_t length = run; length > 0; --length) {
    std::string name;
    for (std::size_t i = 0; i < length; ++i) name += (i == 0 ? "" : " ") + tokens_[at_ + i].text;
    if (const auto surah = plain ? SurahByPlainName(name) : SurahByName(name)) {
      at_ += length;
      return surah;
    }
  }
  return std::nullopt;
}

// "[S] Name: V", as some sites print a citation: the number first, then
// the name, which must be the same surah's.
Item Reader::ReadNumberThenName() {
  const int surah = tokens_[at_++].value;
  if (surah < 1 || surah > kSurahCount) {
    return Failed("surat " + Decimal(surah) + " tidak ada: surat 1 sampai 114");
  }
  const std::size_t run = NameRun();
  if (const auto named = ReadName(run, false); named && *named != surah) {
    return Failed("surat " + SurahShown(*named) + " bukan surat " + Decimal(surah) +
                  ": nama dan nomornya tidak cocok");
  }
  return ReadVersesOf(surah, true);
}

Item Reader::ReadItem() {
  if (const auto passage = ReadPassage()) return Found(*passage, true);
  if (AtWord("juz")) return ReadJuz();
  const bool keyword = At(Token::kWord) && IsKeyword(Lowered());
  if (keyword) {
    ++at_;
    if (at_ >= tokens_.size() || At(Token::kSeparator)) {
      return Failed("rujukan \"" + shown_ + "\" tidak menyebut surat: " + kShapes);
    }
    if (At(Token::kNumber) && !At(Token::kColon, 1)) {
      const int surah = tokens_[at_++].value;
      if (surah < 1 || surah > kSurahCount) {
        return Failed("surat " + tokens_[at_ - 1].text + " tidak ada: surat 1 sampai 114");
      }
      return ReadVersesOf(surah, true);
    }
  }
  if (At(Token::kBracket)) return ReadNumberThenName();
  if (At(Token::kNumber)) {
    Item item = ReadNumbers();
    item.committed = item.committed || keyword;
    item.bare = item.bare && !keyword;
    return item;
  }
  const std::size_t run = NameRun();
  // A lone word with no article is as likely a word to look for: only
  // its plain spelling names a surah.
  const bool lone_word =
      tokens_.size() == 1 && run == 1 && WithoutArticle(tokens_[at_].text) == tokens_[at_].text;
  if (const auto surah = ReadName(run, lone_word)) return ReadVersesOf(*surah, keyword);
  // No surah by that name: a reference only if it committed to being one.
  std::string name;
  for (std::size_t i = 0; i < run; ++i) name += (i == 0 ? "" : " ") + tokens_[at_ + i].text;
  at_ += run;
  const bool numbers_follow = At(Token::kNumber) || At(Token::kColon) || At(Token::kBracket) ||
                              (At(Token::kSlash) && At(Token::kNumber, 1)) ||
                              (AtWord("ayat") && At(Token::kNumber, 1));
  if (run > 0 && (keyword || numbers_follow)) {
    std::string closest;
    for (int s : ClosestSurahs(name, 3)) closest += (closest.empty() ? "" : ", ") + SurahShown(s);
    return Failed("nama surat \"" + name + "\" tidak dikenal; yang paling mirip: " + closest);
  }
  if (keyword) return Failed(Unreadable());
  return {};
}

ReferenceReading Reader::Read() {
  ReferenceReading reading;
  if (tokens_.empty()) return reading;
  const bool numbers_only = std::all_of(tokens_.begin(), tokens_.end(),
                                        [](const Token& t) { return t.kind == Token::kNumber; });
  if (numbers_only && tokens_.size() > 1) return reading;  // "2 255"
  const bool other = std::any_of(tokens_.begin(), tokens_.end(),
                                 [](const Token& t) { return t.kind == Token::kOther; });
  if (other) {
    const std::string first = LowerAscii(tokens_[0].text);
    if (tokens_[0].kind == Token::kWord && (IsKeyword(first) || first == "juz")) {
      reading.kind = ReferenceReading::kError;
      reading.error = Unreadable();
    }
    return reading;
  }
  bool committed = false;
  bool separated = false;  // a comma or semicolon seen
  bool after_separator = false;
  std::optional<int> verses_of;
  std::size_t items = 0;
  Item last;
  while (at_ < tokens_.size()) {
    if (At(Token::kSeparator)) {
      separated = after_separator = true;
      ++at_;
      continue;
    }
    Item item;
    const bool lone_number = items > 0 && At(Token::kNumber) && !At(Token::kColon, 1);
    if (lone_number && after_separator && verses_of) {
      item = VersesOfSurah(*verses_of, true);  // "2:255, 257": a verse of the surah before
    } else if (lone_number && !after_separator) {
      // With only a space after a reference ("yasin 1 2", "juz 1 2", "ayat
      // kursi 3") a number belongs to nothing.
      if (!committed) return {};
      item = Failed(Unreadable());
    } else {
      item = ReadItem();
    }
    if (!item.ok) {
      if (!item.committed && !committed) return {};
      reading.kind = ReferenceReading::kError;
      reading.error = item.error.empty() ? Unreadable() : item.error;
      return reading;
    }
    committed = committed || item.committed;
    verses_of = item.verses_of;
    after_separator = false;
    reading.ranges.push_back(item.range);
    last = item;
    ++items;
  }
  if (items == 0) return {};
  // Lone names or numbers apart by spaces only are words to look for.
  if (items > 1 && !committed && !separated) return {};
  reading.kind = ReferenceReading::kReference;
  reading.bare = items == 1 && last.bare;
  return reading;
}

}  // namespace

std::optional<VerseRange> JuzRange(int juz) {
  if (juz < 1 || juz > kJuzCount) return std::nullopt;
  VerseRange range{facts::kJuzStarts[juz - 1], {kSurahCount, VerseCount(kSurahCount)}};
  if (juz < kJuzCount) range.last = *VerseAt(GlobalNumber(facts::kJuzStarts[juz]) - 1);
  return range;
}

ReferenceReading ReadReference(std::string_view words) { return Reader(words).Read(); }

std::vector<Verse> VersesInReadingOrder(const std::vector<VerseRange>& ranges) {
  std::vector<bool> wanted(kTotalVerses + 1, false);
  for (const VerseRange& range : ranges) {
    for (int n = GlobalNumber(range.first); n >= 1 && n <= GlobalNumber(range.last); ++n) {
      wanted[n] = true;
    }
  }
  std::vector<Verse> verses;
  for (int n = 1; n <= kTotalVerses; ++n) {
    if (wanted[n]) verses.push_back(*VerseAt(n));
  }
  return verses;
}

}  // namespace core
