// The verse the reader opens at, as its command line names it: nothing, or
// one argument "S:V" left after the toolkit has taken its own options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/scripture/verses.h"

namespace core {

struct StartVerse {
  std::optional<Verse> verse;  // none: the reader opens as usual
  // Why the arguments name no verse, a sentence in Indonesian naming the
  // argument at fault (control characters escaped); empty when nothing was
  // given or the verse is good.
  std::string problem;
};

// `arguments` are those after the program's own name.
StartVerse StartVerseFromArguments(const std::vector<std::string>& arguments);

}  // namespace core
