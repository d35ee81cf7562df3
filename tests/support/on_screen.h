// Where a layout puts a window's component on the screen, for the tests
// that look at the program's pixels or click on its components.
#pragma once

#include "design/layout.h"
#include "x_input.h"

namespace x_windows {

// A component's place in the client area: what the layout sets at this
// size, the design's figure for what it leaves alone.
template <typename Part>
Rect Place(const core::WindowLayout<Part>& layout, Part part, const Rect& design) {
  const core::ComponentLayout& c = layout[part];
  return {c.left.value_or(design.x), c.top.value_or(design.y), c.width.value_or(design.width),
          c.height.value_or(design.height)};
}

// A place in a client area, in screen coordinates.
inline Rect OnScreen(const Rect& client, const Rect& place) {
  return {client.x + place.x, client.y + place.y, place.width, place.height};
}

}  // namespace x_windows
