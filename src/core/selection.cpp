#include "core/selection.h"

namespace core {

bool StepToNextVerse(SharedState& state) {
  if (state.current_verse >= VerseCount(state.current_surah)) return false;
  ++state.current_verse;
  return true;
}

bool StepToPreviousVerse(SharedState& state) {
  if (state.current_verse <= 1) return false;
  --state.current_verse;
  return true;
}

}  // namespace core
