#include "recitations/naming.h"

#include "core/audio.h"
#include "core/catalogue.h"
#include "core/text.h"

namespace recitations {

std::string_view LayoutName(Layout layout) {
  switch (layout) {
    case Layout::kSurahVerse:
      return "SSSVVV";
    case Layout::kSurahFolder:
      return "SSS/VVV";
    case Layout::kGlobalNumber:
      return "N (nomor ayat 1-6236)";
  }
  return "";
}

NamedFile ClassifyName(std::string_view path) {
  NamedFile named;
  const std::size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string_view parent;
  if (slash != std::string_view::npos) {
    parent = path.substr(0, slash);
    const std::size_t before = parent.rfind('/');
    if (before != std::string_view::npos) parent = parent.substr(before + 1);
  }
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return named;
  const std::string extension = core::LowerAscii(base.substr(dot));
  if (extension != ".mp3" && extension != ".wav") return named;
  const std::string_view stem = base.substr(0, dot);
  if (!core::DigitsValue(stem)) return named;

  const bool surah_folder =
      !parent.empty() && parent.size() <= 3 && core::DigitsValue(parent) && stem.size() <= 3;
  int global = 0;
  if (surah_folder) {
    named.layout = Layout::kSurahFolder;
    named.verse = {*core::DigitsValue(parent), *core::DigitsValue(stem)};
  } else if (stem.size() == 6) {
    named.layout = Layout::kSurahVerse;
    named.verse = {*core::DigitsValue(stem.substr(0, 3)), *core::DigitsValue(stem.substr(3))};
  } else if (stem.size() <= 4) {
    named.layout = Layout::kGlobalNumber;
    global = *core::DigitsValue(stem);
  } else {
    return named;
  }
  named.extension = extension;
  if (named.layout == Layout::kGlobalNumber) {
    const auto verse = core::VerseAt(global);
    named.kind = verse ? NamedFile::kRecitation : NamedFile::kOutOfCatalogue;
    if (verse) named.verse = *verse;
    return named;
  }
  if (named.verse.surah < 1 || named.verse.surah > core::kSurahCount ||
      named.verse.verse > core::VerseCount(named.verse.surah)) {
    named.kind = NamedFile::kOutOfCatalogue;
  } else {
    named.kind = named.verse.verse == 0 ? NamedFile::kVerseZero : NamedFile::kRecitation;
  }
  return named;
}

}  // namespace recitations
