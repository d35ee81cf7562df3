#include "recitations/naming.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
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
bool IsOpening(std::string_view stem) {
  return stem.find_first_not_of('0') == std::string_view::npos;
}

// The six-digit reading: surah 1 to 114 and a verse of it (0 is the opening).
std::optional<core::Verse> SixDigitVerse(const Shape& shape) {
  if (shape.stem.size() != 6 || !shape.value) return std::nullopt;
  const core::Verse verse{*shape.value / 1000, *shape.value % 1000};
  if (verse.surah < 1 || verse.surah > core::kSurahCount) return std::nullopt;
  if (verse.verse > core::VerseCount(verse.surah)) return std::nullopt;
  return verse;
}

std::string Labelled(std::string_view path, const LayoutChoice& choice) {
  return core::ShownText(path) + " (" + LayoutName(choice) + ")";
}

}  // namespace

std::string LayoutName(const LayoutChoice& choice) {
  switch (choice.layout) {
    case Layout::kSurahVerse:
      return "SSSVVV";
    case Layout::kSurahFolder:
      return "SSS/VVV";
    case Layout::kGlobalNumber:
      return "N (nomor ayat 1-6236)";
    case Layout::kOneSurah:
      return "S (surat " + core::Decimal(choice.surah) + ")";
  }
  return "";
}

std::optional<LayoutChoice> ParseLayoutName(std::string_view text, int surah) {
  if (text == "SSSVVV") return LayoutChoice{Layout::kSurahVerse, 0};
  if (text == "SSS/VVV") return LayoutChoice{Layout::kSurahFolder, 0};
  if (text == "N") return LayoutChoice{Layout::kGlobalNumber, 0};
  if (text == "S" && surah >= 1 && surah <= core::kSurahCount) {
    return LayoutChoice{Layout::kOneSurah, surah};
  }
  return std::nullopt;
}

std::optional<int> SurahOfFolderName(std::string_view name, bool* named) {
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  const auto value = core::DigitsValue(name.substr(0, digits));
  if (!value || *value < 1 || *value > core::kSurahCount) return std::nullopt;
  if (named != nullptr) *named = digits < name.size();
  if (digits == name.size()) return value;
  // After the number: separators, then a name with at least one letter.
  std::string rest;
  for (char c : name.substr(digits)) {
    if (c != ' ' && c != '_' && c != '-' && c != '.') rest += c;
  }
  if (rest.empty() || !std::isalpha(static_cast<unsigned char>(rest[0]))) return std::nullopt;
  const std::string lower = core::LowerAscii(rest);
  for (const char* bitrate : {"k", "kb", "kbps", "kbit", "kbits", "kbs"}) {
    if (lower == bitrate) return std::nullopt;
  }
  return value;
}

LayoutDecision DecideLayout(const std::vector<std::string>& paths, std::string_view source_name) {
  LayoutDecision decision;
  std::vector<std::pair<std::string_view, Shape>> names;
  for (const std::string& path : paths) {
    Shape shape = ShapeOf(path);
    if (!IsPlayable(shape.extension) || !shape.value || IsOpening(shape.stem)) continue;
    names.emplace_back(path, std::move(shape));
  }
  if (names.empty()) return decision;
  auto choose = [&](Layout layout, int surah = 0) {
    decision.choice = LayoutChoice{layout, surah};
    return decision;
  };
  auto refuse = [&](std::string why) {
    decision.refusal = std::move(why);
    return decision;
  };

  // Six digits, every one a verse of the catalogue.
  if (std::all_of(names.begin(), names.end(),
                  [](const auto& n) { return SixDigitVerse(n.second).has_value(); })) {
    return choose(Layout::kSurahVerse);
  }

  // Folders per surah: a name that says the surah, or a number whose
  // files all fit that surah's count.
  std::map<std::string_view, int> largest_in;
  for (const auto& [path, shape] : names) {
    int& largest = largest_in[shape.dir];
    largest = std::max(largest, *shape.value);
  }
  auto in_surah_folder = [&](const Shape& shape) {
    bool named = false;
    const auto surah = SurahOfFolderName(shape.folder, &named);
    return surah && (named || largest_in[shape.dir] <= core::VerseCount(*surah));
  };
  const auto first_in_folder = std::find_if(
      names.begin(), names.end(), [&](const auto& n) { return in_surah_folder(n.second); });
  if (first_in_folder != names.end()) {
    const auto other = std::find_if(names.begin(), names.end(),
                                    [&](const auto& n) { return !in_surah_folder(n.second); });
    if (other == names.end()) return choose(Layout::kSurahFolder);
    const Layout other_layout =
        SixDigitVerse(other->second) ? Layout::kSurahVerse : Layout::kGlobalNumber;
    return refuse(
        "susunan nama bercampur: " + Labelled(first_in_folder->first, {Layout::kSurahFolder, 0}) +
        " dan " + Labelled(other->first, {other_layout, 0}));
  }

  const bool one_folder = largest_in.size() == 1;
  int largest = 0;
  for (const auto& [dir, value] : largest_in) largest = std::max(largest, value);
  // The source is itself one surah's folder, and its name says which.
  if (one_folder && names.front().second.dir.empty()) {
    const auto surah = SurahOfFolderName(source_name);
    if (surah && largest <= core::VerseCount(*surah)) return choose(Layout::kOneSurah, *surah);
  }
  // 001 to 114 and nothing above: one file per surah.
  if (std::all_of(names.begin(), names.end(), [](const auto& n) {
        return n.second.stem.size() == 3 && *n.second.value <= core::kSurahCount;
      })) {
    return refuse("nama seperti " + core::ShownText(names.front().first) +
                  " (001 sampai 114) berisi satu surat utuh per berkas, bukan per ayat; "
                  "pemutar ayat tidak dapat memakainya (bila sebenarnya per ayat, pilih "
                  "dengan --susunan)");
  }
  // One folder of numbers that fit a single surah as well as the first
  // verses of the Quran.
  if (one_folder && largest <= kLongestSurah && largest > kShortestFirstSurah) {
    const auto widest = std::max_element(
        names.begin(), names.end(),
        [](const auto& a, const auto& b) { return *a.second.value < *b.second.value; });
    const core::Verse global = *core::VerseAt(*widest->second.value);
    return refuse(core::ShownText(widest->first) + " dapat dibaca sebagai ayat " +
                  core::VerseLabel(global) + " (nomor ayat 1-6236) atau sebagai ayat " +
                  core::Decimal(*widest->second.value) +
                  " dari satu surat; impor folder induknya (berisi folder per surat), atau "
                  "pilih dengan --susunan N atau --susunan S --surat S");
  }
  // Numbers through the whole Quran, padded the same way.
  std::optional<std::string_view> padded;
  for (const auto& [path, shape] : names) {
    if (*shape.value > core::kTotalVerses) {
      return refuse(core::ShownText(path) +
                    " tidak sesuai susunan mana pun (SSSVVV, SSS/VVV, N); pilih dengan --susunan");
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
        return refuse("susunan nama bercampur: " + core::ShownText(*padded) + " dan " +
                      core::ShownText(path) + " (nomor dengan lebar berbeda)");
      }
      return refuse("susunan nama bercampur: " + Labelled(*padded, {padded_layout, 0}) + " dan " +
                    Labelled(path, {other_layout, 0}));
    }
  }
  return choose(Layout::kGlobalNumber);
}

NamedFile ReadName(std::string_view path, const LayoutChoice& choice) {
  NamedFile named;
  const Shape shape = ShapeOf(path);
  if (IsOtherAudio(shape.extension)) {
    named.kind = NamedFile::kOtherFormat;
    named.extension = shape.extension;
    return named;
  }
  if (!IsPlayable(shape.extension) || !shape.value) return named;
  named.extension = shape.extension;
  if (IsOpening(shape.stem)) {
    named.kind = NamedFile::kOpening;
    return named;
  }
  const int value = *shape.value;
  switch (choice.layout) {
    case Layout::kSurahVerse:
      if (shape.stem.size() != 6) {
        named.kind = NamedFile::kOutOfCatalogue;
        return named;
      }
      named.verse = {value / 1000, value % 1000};
      break;
    case Layout::kSurahFolder: {
      const auto surah = SurahOfFolderName(shape.folder);
      named.verse = {surah.value_or(0), value};
      break;
    }
    case Layout::kOneSurah:
      named.verse = {choice.surah, value};
      break;
    case Layout::kGlobalNumber: {
      const auto verse = core::VerseAt(value);
      named.kind = verse ? NamedFile::kRecitation : NamedFile::kOutOfCatalogue;
      if (verse) named.verse = *verse;
      return named;
    }
  }
  if (named.verse.surah >= 1 && named.verse.surah <= core::kSurahCount && named.verse.verse == 0) {
    named.kind = NamedFile::kOpening;
  } else {
    named.kind =
        core::GlobalNumber(named.verse) != 0 ? NamedFile::kRecitation : NamedFile::kOutOfCatalogue;
  }
  return named;
}

}  // namespace recitations
