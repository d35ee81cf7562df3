// Building a window's components from its design table and setting what a
// resize gives them. A window names each of its parts once, in the order of
// its part enum, as a `PartControl`; grids are named as grids, so they take
// their rows and columns without any lookup by name.
#pragma once

#include <string>

#include "core/layout.h"
#include "core/window_design.h"
#include "toolkit/control.h"
#include "toolkit/string_grid.h"

// A window's component for one part of its design.
struct PartControl {
  PartControl(toolkit::Control& control) : control(&control) {}  // NOLINT: implicit on purpose
  PartControl(toolkit::StringGrid& grid) : control(&grid), grid(&grid) {}  // NOLINT
  toolkit::Control* control;
  toolkit::StringGrid* grid = nullptr;
};

// The design rectangle as the toolkit takes it.
inline toolkit::Bounds BoundsOf(const core::DesignRect& place) {
  return {place.left, place.top, place.width, place.height};
}

template <typename Part>
std::string WidgetName(Part part) {
  return std::string(core::DesignOf(part).widget_name);
}

template <typename Part>
toolkit::Bounds DesignBounds(Part part) {
  return BoundsOf(core::DesignOf(part).place);
}

// Sets what one resize gives one part: a grid its font and row height
// first and its columns last, as they follow the new width; every part then
// Width, Left, Top, Height and font size.
void ApplyLayout(const core::ComponentLayout& layout, const PartControl& part);

// Each part's design font, in the order of the window's part enum;
// `control_of` gives the window's component for a part.
template <typename Part, typename ControlOf>
void ApplyDesignFonts(ControlOf control_of) {
  for (std::size_t i = 0; i < core::kPartCount<Part>; ++i) {
    const auto& row = core::DesignOf(static_cast<Part>(i));
    if (row.font_height > 0) control_of(row.part).control->SetFontHeight(row.font_height);
  }
}

// Each part's accessible name, once the components are set up: what stands
// for a component to a screen reader can change with its set-up (a link
// that takes the focus).
template <typename Part, typename ControlOf>
void ApplyAccessibleNames(ControlOf control_of) {
  for (std::size_t i = 0; i < core::kPartCount<Part>; ++i) {
    const auto& row = core::DesignOf(static_cast<Part>(i));
    if (row.accessible_name.empty()) continue;
    control_of(row.part).control->SetAccessibleName(std::string(row.accessible_name));
  }
}

template <typename Part, typename ControlOf>
void ApplyLayout(const core::WindowLayout<Part>& layout, ControlOf control_of) {
  for (std::size_t i = 0; i < core::kPartCount<Part>; ++i) {
    const Part part = static_cast<Part>(i);
    ApplyLayout(layout[part], control_of(part));
  }
}
