// What the reader will play: for each of the 6,236 verses, whether the file
// the reader picks for it is there and playable, every file in suara/ that
// will never play or is broken, and the recordings and surahs whose
// lengths cannot be right for their verses at the set's own pace (judged
// from the files' heads, where the lengths carry a signal and the
// verses' text is there to count). Reads only; changes nothing.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "core/scripture/verses.h"

namespace recitations {

struct SurveyProblem {
  std::string name;    // relative to suara/, its bytes as they are
  std::string reason;  // Indonesian
  bool operator==(const SurveyProblem&) const = default;
};

struct Survey {
  bool folder_found = false;  // suara/ is there and readable
  core::VerseFlags present;
  std::vector<SurveyProblem> problems;  // sorted by name
  // Surahs first ("surat 26 (Asy Syu'araa')"), then files by name; each
  // reason says "tidak sesuai panjang ayatnya".
  std::vector<SurveyProblem> out_of_pace;
};

// `folder` is the reader's working folder ("" for the current one).
Survey SurveyFolder(const std::string& folder);

// The verses whose file the reader would play is a recording: those of
// core::PlayableVerses less the ones whose file is no recording (empty,
// an HTML page, cut short). Files named in `recordings` (names inside
// suara/) are known to be recordings and are not read again.
core::VerseFlags RecordedVerses(const std::string& folder,
                                const std::unordered_set<std::string>& recordings = {});

}  // namespace recitations
