// The recitation command's readers of untrusted text: entry names from a
// source, md5 lists and typed ranges. What they accept must be safe to act
// on: a name classified as a recitation maps to a verse of the catalogue and
// to a name the reader looks for; a path accepted for writing stays below
// its folder; an accepted range runs forwards inside the catalogue.
#include <glib.h>

#include <string>

#include "core/audio.h"
#include "core/verses.h"
#include "fuzz_support.h"
#include "recitations/entries.h"
#include "recitations/naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t kind = input.Byte();
  const std::string path = input.Piece();

  const recitations::NamedFile named = recitations::ClassifyName(path);
  if (named.kind == recitations::NamedFile::kRecitation) {
    fuzz::Check(core::GlobalNumber(named.verse) != 0, "a recitation is a verse of the catalogue");
    const auto back =
        core::ParseRecitationName(core::RecitationFileName(named.verse, named.extension));
    fuzz::Check(back && back->surah == named.verse.surah && back->verse == named.verse.verse,
                "the reader finds the name it is given");
  }

  const auto type = static_cast<recitations::EntryType>(kind % 8);
  if (recitations::CheckEntry({path, type, -1}) == recitations::EntryProblem::kNone) {
    fuzz::Check(type == recitations::EntryType::kFile || type == recitations::EntryType::kFolder,
                "only files and folders are accepted");
    const std::string normal = recitations::NormalisePath(path);
    fuzz::Check(!normal.empty() && normal.front() != '/', "an accepted path is relative");
    fuzz::Check(g_utf8_validate(normal.data(), static_cast<gssize>(normal.size()), nullptr),
                "an accepted path is UTF-8");
    fuzz::Check(("/" + normal + "/").find("/../") == std::string::npos &&
                    ("/" + normal + "/").find("/./") == std::string::npos &&
                    normal.find("//") == std::string::npos,
                "an accepted path has no step up or aside");
  }

  recitations::DigestList list;
  recitations::ReadDigestList(path, "top", &list);
  for (const auto& [name, digest] : list) {
    fuzz::Check(name.rfind("top/", 0) == 0 && name.size() > 4,
                "listed names are below the list's folder");
    fuzz::Check(
        digest.size() == 32 && digest.find_first_not_of("0123456789abcdef") == std::string::npos,
        "a digest is 32 lower-case hex digits");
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
