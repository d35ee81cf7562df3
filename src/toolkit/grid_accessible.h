// What a screen reader meets in a grid: GTK's accessible table for tree
// views, less the grid's empty filler column, with the focus told only
// where the keyboard is, and a point outside the rows answered quietly.
// The grid itself (string_grid.h) uses these two functions and the key
// that marks its filler column.
#pragma once

#include <gtk/gtk.h>

namespace toolkit {

// Set on the grid's filler column, the empty one that takes the room the
// others leave: the accessible table does not count it.
inline constexpr char kGridFillerKey[] = "toolkit-filler";

// A new tree view on `model` whose accessible object is the grid's own,
// when an accessibility module is loaded; a plain tree view's otherwise.
GtkTreeView* NewGridView(GtkTreeModel* model);

// Tells a screen reader that the cursor cell of `view`, which has just
// taken the keyboard focus, is the focused one. Asks nothing of ATK when
// no accessibility module is loaded.
void FocusCursorCell(GtkTreeView* view);

}  // namespace toolkit
