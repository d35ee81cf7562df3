#include "design/selection.h"

namespace core {

bool StepToNextVerse(Session& session) {
  if (session.current_verse >= VerseCount(session.current_surah)) return false;
  ++session.current_verse;
  return true;
}

bool StepToPreviousVerse(Session& session) {
  if (session.current_verse <= 1) return false;
  --session.current_verse;
  return true;
}

}  // namespace core
