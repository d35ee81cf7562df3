// Moving the current verse one step within its surah. Steps never cross
// into another surah: they stop at verse 1 and at the surah's last verse.
#pragma once

#include "design/session.h"

namespace core {

// Next verse; false (nothing changed) at the surah's last verse.
bool StepToNextVerse(Session& session);
// Previous verse; false at verse 1 or when no verse is chosen (0).
bool StepToPreviousVerse(Session& session);

}  // namespace core
