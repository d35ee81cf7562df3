// The recitation command's readers of untrusted text: entry names from a
// source, md5 lists and typed ranges. What they accept must be safe to act
// on: a name read as a recitation in any layout maps to a verse of the
// catalogue and to a name the reader looks for; a set is decided or refused,
// and each reading of it that its lengths may weigh stays in the catalogue;
// a name as shown holds no control character; a path accepted for writing
// stays below its folder, and so does a listed name; an accepted range runs
// forwards inside the catalogue.
#include <glib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/shown_text.h"
#include "core/recitation/recitation_files.h"
#include "core/scripture/verses.h"
#include "fuzz_support.h"
#include "recitations/entries.h"
#include "recitations/naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t kind = input.Byte();
  const std::string path = input.Piece();

  const recitations::LayoutChoice layouts[] = {
      {recitations::Layout::kSurahVerse, 0},
      {recitations::Layout::kSurahFolder, 0},
      {recitations::Layout::kGlobalNumber, 0},
      {recitations::Layout::kOneSurah, 1 + kind % 114},
  };
  for (const recitations::LayoutChoice& layout : layouts) {
    const recitations::NamedFile named = recitations::ReadName(path, layout);
    if (named.kind != recitations::NamedFile::kRecitation) continue;
    fuzz::Check(core::GlobalNumber(named.verse) != 0, "a recitation is a verse of the catalogue");
    const auto back =
        core::ParseRecitationName(core::RecitationFileName(named.verse, named.extension));
    fuzz::Check(back && back->surah == named.verse.surah && back->verse == named.verse.verse,
                "the reader finds the name it is given");
  }
  // A set of names split from the input is decided or refused with a reason.
  std::vector<std::string> names;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('|', start), path.size());
    names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  const recitations::LayoutDecision decision = recitations::DecideLayout(names, names.front());
  fuzz::Check(!decision.choice || decision.refusal.empty(),
              "a set is decided or refused, not both");
  // A reading the lengths may weigh reads no name beyond the catalogue.
  for (const recitations::LayoutChoice& reading : recitations::PossibleReadings(names)) {
    for (const std::string& name : names) {
      fuzz::Check(
          recitations::ReadName(name, reading).kind != recitations::NamedFile::kOutOfCatalogue,
          "a possible reading reads every name inside the catalogue");
    }
  }
  const std::string shown = core::ShownText(path);
  fuzz::Check(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr),
              "a shown name is UTF-8");
  for (unsigned char c : shown) {
    fuzz::Check(c >= 0x20 && c != 0x7f, "a shown name has no control character");
  }

  const auto type = static_cast<recitations::EntryType>(kind % 8);
  if (recitations::CheckEntry({path, type, -1}) == recitations::EntryProblem::kNone) {
    fuzz::Check(type == recitations::EntryType::kFile || type == recitations::EntryType::kFolder,
                "only files and folders are accepted");
    const std::string normal = recitations::NormalisePath(path);
    fuzz::Check(!normal.empty() && normal.front() != '/', "an accepted path is relative");
    // Folders may be named in a legacy codepage; the file's own name is what
    // the layout is read from, and it must be UTF-8.
    const std::string own = normal.substr(normal.rfind('/') + 1);
    fuzz::Check(g_utf8_validate(own.data(), static_cast<gssize>(own.size()), nullptr),
                "an accepted file name is UTF-8");
    fuzz::Check(("/" + normal + "/").find("/../") == std::string::npos &&
                    ("/" + normal + "/").find("/./") == std::string::npos &&
                    normal.find("//") == std::string::npos,
                "an accepted path has no step up or aside");
  }

  const recitations::ParsedDigestList list = recitations::ParseDigestList(path, "top/sums.md5");
  for (const recitations::DigestLine& line : list.lines) {
    fuzz::Check(!line.name.empty(), "a listed line names a file");
    fuzz::Check(line.digest.size() == 32 &&
                    line.digest.find_first_not_of("0123456789abcdef") == std::string::npos,
                "a digest is 32 lower-case hex digits");
    if (const auto resolved = recitations::ResolveListedName("top", line.name)) {
      fuzz::Check(!resolved->empty() && resolved->front() != '/' &&
                      ("/" + *resolved + "/").find("/../") == std::string::npos,
                  "a listed name resolves inside the source");
    }
  }

  std::string error;
  if (const auto range = core::ParseVerseRange(path, &error)) {
    const int first = core::GlobalNumber(range->first);
    const int last = core::GlobalNumber(range->last);
    fuzz::Check(first != 0 && last != 0 && first <= last, "a range runs forwards in the catalogue");
  } else {
    fuzz::Check(!error.empty(), "a refused range says why");
  }
  return 0;
}
