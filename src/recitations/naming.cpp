#include "recitations/naming.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "core/scripture/surah_names.h"
#include "recitations/entries.h"

namespace recitations {

namespace {

constexpr int kLongestSurah = 286;
constexpr int kShortestFirstSurah = 7;  // 1:1-7 are also the numbers 1-7

// The parts of a file's path that name it.
struct Shape {
  std::string_view dir;      // the folders above it, "" at the top
  std::string_view folder;   // the last of them
  std::string_view stem;     // its name without the extension
  std::string extension;     // lower case, with its dot; "" when none
  std::optional<int> value;  // the stem's number when it is 1 to 6 digits
};

// The views in the result point into `path`, so its characters must outlive the Shape. A name
// without a dot returns early with stem, extension and value empty, even when it is all digits, so
// callers drop it as not playable.
Shape ShapeOf(std::string_view path) {
  Shape shape;
  const std::size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (slash != std::string_view::npos) {
    shape.dir = path.substr(0, slash);
    const std::size_t before = shape.dir.rfind('/');
    shape.folder = before == std::string_view::npos ? shape.dir : shape.dir.substr(before + 1);
  }
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return shape;
  shape.stem = base.substr(0, dot);
  shape.extension = core::LowerAscii(base.substr(dot));
  shape.value = core::DigitsValue(shape.stem);
  return shape;
}

bool IsPlayable(const std::string& extension) { return extension == ".mp3" || extension == ".wav"; }
bool IsOtherAudio(const std::string& extension) {
  return extension == ".ogg" || extension == ".opus" || extension == ".m4a" || extension == ".flac";
}
// True for "0", "000" and also an empty stem, so callers first check that the stem has a value.
bool IsOpening(std::string_view stem) {
  return stem.find_first_not_of('0') == std::string_view::npos;
}

// The six-digit reading: surah 1 to 114 and a verse of it (0 is the opening).
std::optional<core::Verse> SixDigitVerse(const Shape& shape) {
  if (shape.stem.size() != 6 || !shape.value) return std::nullopt;
  // "002255" has the value 2255, which splits into surah 2, verse 255.
  const core::Verse verse{*shape.value / 1000, *shape.value % 1000};
  if (verse.surah < 1 || verse.surah > core::kSurahCount) return std::nullopt;
  if (verse.verse > core::VerseCount(verse.surah)) return std::nullopt;
  return verse;
}

std::string Labelled(std::string_view path, const LayoutChoice& choice) {
  return core::ShownText(path) + " (" + LayoutName(choice) + ")";
}

}  // namespace

namespace {

// A folder's name in words: runs of ASCII letters and digits ("64kbps" is
// split after its digits), runs of other characters of more than one byte
// (Arabic letters); spaces, punctuation and brackets part them.
struct FolderWord {
  std::string text;
  bool number = false;
};

std::vector<FolderWord> FolderWords(std::string_view name) {
  std::vector<FolderWord> words;
  auto kind_of = [](unsigned char c) {
    return c >= 0x80 ? 2 : std::isalnum(c) ? 1 : 0;  // 2: not ASCII, 1: letter or digit
  };
  for (std::size_t i = 0; i < name.size();) {
    const int kind = kind_of(static_cast<unsigned char>(name[i]));
    if (kind == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < name.size() && kind_of(static_cast<unsigned char>(name[end])) == kind) ++end;
    std::string_view run = name.substr(i, end - i);
    i = end;
    if (kind == 1) {
      std::size_t digits = 0;
      while (digits < run.size() && std::isdigit(static_cast<unsigned char>(run[digits]))) ++digits;
      const bool letters_after =
          digits > 0 && digits < run.size() &&
          std::all_of(run.begin() + static_cast<std::ptrdiff_t>(digits), run.end(),
                      [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
      if (digits == run.size() || letters_after) {
        words.push_back({std::string(run.substr(0, digits)), true});
        run = run.substr(digits);
        if (run.empty()) continue;
      }
    }
    words.push_back({std::string(run), false});
  }
  return words;
}

bool IsBitrateUnit(const std::string& lower) {
  for (const char* unit : {"k", "kb", "kbps", "kbit", "kbits", "kbs", "kbp", "kbit/s"}) {
    if (lower == unit) return true;
  }
  return false;
}

// Words that say how a set was encoded, never which surah it holds.
bool IsFormatWord(const std::string& lower) {
  for (const char* word : {"mp3", "wav", "mpeg", "vbr", "cbr", "abr", "mono", "stereo", "hz", "khz",
                           "bitrate", "kbps", "kbit", "kbits", "hq", "lq"}) {
    if (lower == word) return true;
  }
  return false;
}

// Words for a part of the Quran that is no surah.
bool IsPartWord(const std::string& lower) {
  return lower == "juz" || lower == "juzz" || lower == "hizb" || lower == "part";
}

// Words that follow a surah's count of verses ("286 Ayat", "7 verses").
bool IsVerseCountWord(const std::string& lower) {
  for (const char* word : {"ayat", "ayah", "ayahs", "aya", "ayaat", "ayet", "verse", "verses",
                           "\xD8\xA2\xD9\x8A\xD8\xA9",             // آية
                           "\xD8\xA2\xD9\x8A\xD8\xA7\xD8\xAA"}) {  // آيات
    if (lower == word) return true;
  }
  return false;
}

bool IsSurahWord(const std::string& lower) {
  return lower == "surat" || lower == "surah" || lower == "sura" ||
         lower == "\xD8\xB3\xD9\x88\xD8\xB1\xD8\xA9";  // سورة
}

}  // namespace

std::optional<int> SurahOfFolderName(std::string_view name, bool* named) {
  const std::vector<FolderWord> all = FolderWords(name);
  // A bitrate (a number and its unit), a count of verses ("286 Ayat")
  // and format words say nothing of the surah, nor does a number above
  // the last surah's; what is left is one number among words, or a
  // surah's name.
  std::vector<const FolderWord*> numbers, words;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string lower = core::LowerAscii(all[i].text);
    if (all[i].number) {
      if (i + 1 < all.size()) {
        const std::string next = core::LowerAscii(all[i + 1].text);
        if (IsBitrateUnit(next) || IsVerseCountWord(next)) {
          ++i;
          continue;
        }
      }
      const auto value = core::DigitsValue(all[i].text);
      if (!value || *value < 1 || *value > core::kSurahCount) continue;
      numbers.push_back(&all[i]);
    } else if (IsPartWord(lower)) {
      return std::nullopt;
    } else if (!IsFormatWord(lower) && !IsBitrateUnit(lower)) {
      words.push_back(&all[i]);
    }
  }
  if (numbers.size() > 1) return std::nullopt;
  // A number among words says its surah; a bare number, or a name alone
  // (which a reciter's may happen to be), only when the files fit it.
  if (named != nullptr) *named = numbers.size() == 1 && !words.empty();
  if (numbers.size() == 1) return core::DigitsValue(numbers.front()->text);
  if (!words.empty() && IsSurahWord(core::LowerAscii(words.front()->text))) {
    words.erase(words.begin());
  }
  if (words.empty()) return std::nullopt;
  // Named only: the name as the references spell it, or in Arabic.
  std::string joined;
  for (const FolderWord* word : words) joined += (joined.empty() ? "" : " ") + word->text;
  if (const auto surah = core::SurahByArabicName(joined)) return surah;
  // Latin names join their words with spaces or hyphens, and the first
  // word may be an article ("Al A'raf", "al-kahfi"); the apostrophe is
  // not part of the key.
  return core::SurahByName(joined);
}

struct NamedSet {
  std::vector<std::pair<std::string_view, Shape>> names;  // in the set's order
  std::map<std::string_view, int> largest_in;             // folder -> its largest number
  std::string_view source_name;
};

namespace {

Recognition Yes(int surah = 0) { return {Recognition::kYes, surah, {}}; }
Recognition Refused(std::string why) { return {Recognition::kRefused, 0, std::move(why)}; }
Recognition Open(std::string why) { return {Recognition::kRefused, 0, std::move(why), true}; }

// Six digits each, most of them verses of the catalogue: the others are
// named as beyond it, never a reason to read the set another way. Whole
// Quran numbers padded to six digits are mostly no such verse (000262).
Recognition RecogniseSurahVerse(const NamedSet& set) {
  std::size_t verses = 0;
  for (const auto& [path, shape] : set.names) {
    if (shape.stem.size() != 6) return {};
    if (SixDigitVerse(shape)) ++verses;
  }
  return verses * 2 > set.names.size() ? Yes() : Recognition{};
}

// Folders per surah: a name that says the surah, or a number whose files
// all fit that surah's count. One file in such a folder and one outside
// are a mix no layout reads.
Recognition RecogniseSurahFolder(const NamedSet& set) {
  auto in_surah_folder = [&](const Shape& shape) {
    bool named = false;
    const auto surah = SurahOfFolderName(shape.folder, &named);
    return surah && (named || set.largest_in.at(shape.dir) <= core::VerseCount(*surah));
  };
  const auto first_in_folder = std::find_if(
      set.names.begin(), set.names.end(), [&](const auto& n) { return in_surah_folder(n.second); });
  if (first_in_folder == set.names.end()) return {};
  const auto other = std::find_if(set.names.begin(), set.names.end(),
                                  [&](const auto& n) { return !in_surah_folder(n.second); });
  if (other == set.names.end()) return Yes();
  const Layout other_layout =
      SixDigitVerse(other->second) ? Layout::kSurahVerse : Layout::kGlobalNumber;
  const std::string in_folder = Labelled(first_in_folder->first, {Layout::kSurahFolder, 0});
  const std::string outside = Labelled(other->first, {other_layout, 0});
  // The files of the smaller side are the ones out of place: one of them
  // is named last, beside one of the rest.
  const auto inside_count = std::count_if(set.names.begin(), set.names.end(),
                                          [&](const auto& n) { return in_surah_folder(n.second); });
  const bool inside_fewer = inside_count * 2 < static_cast<std::ptrdiff_t>(set.names.size());
  return Refused("susunan nama bercampur: " + (inside_fewer ? outside : in_folder) + " dan " +
                 (inside_fewer ? in_folder : outside));
}

int Largest(const NamedSet& set) {
  int largest = 0;
  for (const auto& [dir, value] : set.largest_in) largest = std::max(largest, value);
  return largest;
}

// The source is itself one surah's folder, and its name says which.
Recognition RecogniseOneSurah(const NamedSet& set) {
  if (set.largest_in.size() != 1 || !set.names.front().second.dir.empty()) return {};
  const auto surah = SurahOfFolderName(set.source_name);
  if (surah && Largest(set) <= core::VerseCount(*surah)) return Yes(*surah);
  return {};
}

// Numbers through the whole Quran, padded the same way; unless the source
// is one surah's folder, or its numbers say whole surahs or could be one
// surah's verses as well.
Recognition RecogniseGlobalNumber(const NamedSet& set) {
  if (RecogniseOneSurah(set).kind == Recognition::kYes) return {};
  const auto& names = set.names;
  const int largest = Largest(set);
  // 001 to 114 and nothing above, or every number 1 to 114 unpadded: one
  // file per surah. No layout would read them as verses rightly, so none
  // is offered.
  const bool three_digits = std::all_of(names.begin(), names.end(), [](const auto& n) {
    return n.second.stem.size() == 3 && *n.second.value <= core::kSurahCount;
  });
  std::set<int> values;
  for (const auto& [path, shape] : names) values.insert(*shape.value);
  const bool every_surah = largest == core::kSurahCount &&
                           values.size() == static_cast<std::size_t>(core::kSurahCount) &&
                           names.size() == values.size();
  if (three_digits || every_surah) {
    const int smallest = *values.begin();
    // One folder from 001 up to fewer than 114: the verses of one surah
    // whose folder does not say which.
    if (three_digits && set.largest_in.size() == 1 && smallest == 1 &&
        largest < core::kSurahCount) {
      const std::string_view dir = names.front().second.dir;
      const std::string_view folder =
          dir.empty() ? set.source_name : dir.substr(dir.rfind('/') + 1);
      return Open("nama seperti " + core::ShownText(names.front().first) +
                  " adalah ayat satu surat, tetapi nama folder " + core::ShownText(folder) +
                  " tidak menyebut suratnya; pilih suratnya dengan --susunan S --surat S");
    }
    return Refused("nama seperti " + core::ShownText(names.front().first) +
                   (three_digits ? " (001 sampai 114)" : " (1 sampai 114)") +
                   " berisi satu surat utuh per berkas, bukan per ayat; "
                   "pemutar ayat tidak dapat memakainya");
  }
  // One folder of numbers that fit a single surah as well as the first
  // verses of the Quran.
  if (set.largest_in.size() == 1 && largest <= kLongestSurah && largest > kShortestFirstSurah) {
    const auto widest = std::max_element(
        names.begin(), names.end(),
        [](const auto& a, const auto& b) { return *a.second.value < *b.second.value; });
    const core::Verse global = *core::VerseAt(*widest->second.value);
    return Open(core::ShownText(widest->first) + " dapat dibaca sebagai ayat " +
                core::VerseLabel(global) + " (nomor ayat 1-6236) atau sebagai ayat " +
                core::Decimal(*widest->second.value) +
                " dari satu surat; impor folder induknya (berisi folder per surat), atau "
                "pilih dengan --susunan N atau --susunan S --surat S");
  }
  std::optional<std::string_view> padded;
  for (const auto& [path, shape] : names) {
    if (*shape.value > core::kTotalVerses) {
      return Refused(core::ShownText(path) + " tidak sesuai susunan mana pun (SSSVVV, SSS/VVV, " +
                     "N); pilih dengan --susunan");
    }
    if (shape.stem.front() == '0' && !padded) padded = path;
  }
  if (padded) {
    const std::size_t width = ShapeOf(*padded).stem.size();
    for (const auto& [path, shape] : names) {
      if (shape.stem.size() == width) continue;
      const Shape padded_shape = ShapeOf(*padded);
      const Layout padded_layout =
          SixDigitVerse(padded_shape) ? Layout::kSurahVerse : Layout::kGlobalNumber;
      const Layout other_layout =
          SixDigitVerse(shape) ? Layout::kSurahVerse : Layout::kGlobalNumber;
      if (padded_layout == other_layout) {
        return Refused("susunan nama bercampur: " + core::ShownText(*padded) + " dan " +
                       core::ShownText(path) + " (nomor dengan lebar berbeda)");
      }
      return Refused("susunan nama bercampur: " + Labelled(*padded, {padded_layout, 0}) + " dan " +
                     Labelled(path, {other_layout, 0}));
    }
  }
  return Yes();
}

}  // namespace

const LayoutKind kLayouts[4] = {
    {Layout::kSurahVerse, "SSSVVV", "SSSVVV", RecogniseSurahVerse},
    {Layout::kSurahFolder, "SSS/VVV", "SSS/VVV", RecogniseSurahFolder},
    {Layout::kGlobalNumber, "N", "N (nomor ayat 1-6236)", RecogniseGlobalNumber},
    {Layout::kOneSurah, "S", "S (satu folder surat, dengan --surat S)", RecogniseOneSurah},
};

std::string LayoutName(const LayoutChoice& choice) {
  if (choice.layout == Layout::kOneSurah) return "S (surat " + core::Decimal(choice.surah) + ")";
  for (const LayoutKind& kind : kLayouts) {
    if (kind.layout == choice.layout) return std::string(kind.help);
  }
  return "";
}

std::optional<LayoutChoice> ParseLayoutName(std::string_view text, int surah) {
  for (const LayoutKind& kind : kLayouts) {
    if (kind.option != text) continue;
    if (kind.layout != Layout::kOneSurah) return LayoutChoice{kind.layout, 0};
    if (surah >= 1 && surah <= core::kSurahCount) return LayoutChoice{kind.layout, surah};
  }
  return std::nullopt;
}

std::string LayoutOptions(std::string_view separator, std::string_view last_separator) {
  std::string joined;
  for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
    if (i > 0) joined += i + 1 == std::size(kLayouts) ? last_separator : separator;
    joined += kLayouts[i].option;
  }
  return joined;
}

std::string LayoutHelp() {
  std::string joined;
  for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
    if (i > 0) joined += i + 1 == std::size(kLayouts) ? " atau " : ", ";
    joined += kLayouts[i].help;
  }
  return joined;
}

namespace {

NamedSet MakeNamedSet(const std::vector<std::string>& paths, std::string_view source_name) {
  NamedSet set;
  set.source_name = source_name;
  for (const std::string& path : paths) {
    Shape shape = ShapeOf(path);
    if (!IsPlayable(shape.extension) || !shape.value || IsOpening(shape.stem)) continue;
    int& largest = set.largest_in[shape.dir];
    largest = std::max(largest, *shape.value);
    set.names.emplace_back(path, std::move(shape));
  }
  return set;
}

}  // namespace

std::vector<LayoutChoice> PossibleReadings(const std::vector<std::string>& paths) {
  const NamedSet set = MakeNamedSet(paths, {});
  std::vector<LayoutChoice> readings;
  if (set.names.empty()) return readings;
  const auto& names = set.names;
  if (std::all_of(names.begin(), names.end(),
                  [](const auto& n) { return SixDigitVerse(n.second).has_value(); })) {
    readings.push_back({Layout::kSurahVerse, 0});
  }
  // A number given twice ("1.mp3", "001.mp3"), in one folder or in the
  // whole set, is two files for one verse. Looked at only where a reading
  // needs it: a whole set in SSSVVV needs none.
  auto distinct = [&](bool in_each_folder) {
    std::vector<std::pair<std::string_view, int>> numbers;
    numbers.reserve(names.size());
    for (const auto& [path, shape] : names) {
      numbers.emplace_back(in_each_folder ? shape.dir : std::string_view(), *shape.value);
    }
    std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
  };
  // Each folder a surah whose verses its numbers are, no surah twice.
  std::set<int> surahs;
  const bool folders_named =
      std::all_of(set.largest_in.begin(), set.largest_in.end(), [&](const auto& folder) {
        const std::string_view dir = folder.first;
        const std::size_t slash = dir.rfind('/');
        const auto surah =
            SurahOfFolderName(slash == std::string_view::npos ? dir : dir.substr(slash + 1));
        return surah && folder.second <= core::VerseCount(*surah) && surahs.insert(*surah).second;
      });
  if (folders_named && distinct(true)) readings.push_back({Layout::kSurahFolder, 0});
  const int largest = Largest(set);
  const bool one_folder = set.largest_in.size() == 1 && largest <= core::kLargestVerseCount;
  if ((largest <= core::kTotalVerses || one_folder) && !distinct(false)) return readings;
  if (largest <= core::kTotalVerses) readings.push_back({Layout::kGlobalNumber, 0});
  if (one_folder) {
    for (int surah = 1; surah <= core::kSurahCount; ++surah) {
      if (largest <= core::VerseCount(surah)) readings.push_back({Layout::kOneSurah, surah});
    }
  }
  return readings;
}

LayoutDecision DecideLayout(const std::vector<std::string>& paths, std::string_view source_name) {
  LayoutDecision decision;
  const NamedSet set = MakeNamedSet(paths, source_name);
  if (set.names.empty()) return decision;
  for (const LayoutKind& kind : kLayouts) {
    Recognition recognition = kind.recognise(set);
    if (recognition.kind == Recognition::kYes) {
      decision.choice = LayoutChoice{kind.layout, recognition.surah};
      return decision;
    }
    if (recognition.kind == Recognition::kRefused) {
      decision.refusal = std::move(recognition.refusal);
      decision.open = recognition.open;
      return decision;
    }
  }
  return decision;
}

NamedFile ReadName(std::string_view path, const LayoutChoice& choice) {
  NamedFile named;
  const Shape shape = ShapeOf(path);
  if (IsOtherAudio(shape.extension)) {
    named.kind = NamedFile::kOtherFormat;
    named.extension = shape.extension;
    return named;
  }
  // Leaves `kind` as NamedFile starts it.
  if (!IsPlayable(shape.extension) || !shape.value) return named;
  named.extension = shape.extension;
  if (IsOpening(shape.stem)) {
    named.kind = NamedFile::kOpening;
    return named;
  }
  const int value = *shape.value;
  switch (choice.layout) {
    case Layout::kSurahVerse:
      // The width is checked because "2255" would otherwise divide into 2:255 just as "002255"
      // does.
      if (shape.stem.size() != 6) {
        named.kind = NamedFile::kOutOfCatalogue;
        return named;
      }
      named.verse = {value / 1000, value % 1000};
      break;
    case Layout::kSurahFolder: {
      const auto surah = SurahOfFolderName(shape.folder);
      // A folder that names no surah gives surah 0, which the check at the end keeps from counting
      // as an opening.
      named.verse = {surah.value_or(0), value};
      break;
    }
    case Layout::kOneSurah:
      named.verse = {choice.surah, value};
      break;
    // Returns by itself, as VerseAt has already decided whether the number is in the catalogue.
    case Layout::kGlobalNumber: {
      const auto verse = core::VerseAt(value);
      named.kind = verse ? NamedFile::kRecitation : NamedFile::kOutOfCatalogue;
      if (verse) named.verse = *verse;
      return named;
    }
  }
  // Stems of zeros alone were handled above, so verse 0 arrives here from six-digit names such as
  // "002000". With a surah outside 1 to 114, as in "999000", it is out of the catalogue instead.
  if (named.verse.surah >= 1 && named.verse.surah <= core::kSurahCount && named.verse.verse == 0) {
    named.kind = NamedFile::kOpening;
  } else {
    named.kind =
        core::GlobalNumber(named.verse) != 0 ? NamedFile::kRecitation : NamedFile::kOutOfCatalogue;
  }
  return named;
}

}  // namespace recitations
