// What the reader will play: for each of the 6,236 verses, whether the file
// the reader picks for it is there and playable, and every file in suara/
// that will never play or is broken. Reads only; changes nothing.
#pragma once

#include <string>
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
};

// `folder` is the reader's working folder ("" for the current one).
Survey SurveyFolder(const std::string& folder);

}  // namespace recitations
