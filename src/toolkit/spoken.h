// What is told to assistive technology (a screen reader) alone, with
// nothing drawn: announcements of what an action did, and names of groups
// of components that no caption on screen gives.
#pragma once

#include <initializer_list>
#include <string>

#include "toolkit/control.h"

namespace toolkit {

// Has a screen reader say `text` now, from the window holding `from`.
//
// An ATK object of role notification, kept beside the window's own
// accessible objects but not among its children, holds the text in one
// label and reports itself showing again. The screen readers of GTK2
// desktops (Orca) speak a notification that shows, with its labels; ATK
// has no announcement of its own before version 2.50. Without assistive
// technology (no accessibility module loaded) nothing is done.
void Announce(const Control& from, const std::string& text);

// `name` is spoken as the group of `members` (radio buttons that share one
// choice): each is labelled by an unseen label holding it.
void SetGroupName(std::initializer_list<const Control*> members, const std::string& name);

}  // namespace toolkit
