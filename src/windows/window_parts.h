// Building a window's components from its design table and setting what a
// resize gives them. A window builds each component from one mention of its
// part (`Placed`), and its `ControlOf` switch answers for every part with
// its component as a `PartControl`, checked by the compiler for a part
// left out; grids are named as grids, so they take their rows and columns
// without any lookup by name.
#pragma once

#include <string>

#include "design/layout.h"
#include "design/window_design.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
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

// A part's component as its design row places it: widget name, design
// rectangle and caption, all from one mention of the part.
template <typename Part>
toolkit::Placement Placed(Part part) {
  const auto& row = core::DesignOf(part);
  return {std::string(row.widget_name), BoundsOf(row.place), std::string(row.caption)};
}

// A window's frame as the toolkit takes it.
toolkit::FormDesign FormDesignOf(const core::WindowFrame& frame);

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
    if (row.design_font_px > 0) control_of(row.part).control->SetFontHeight(row.design_font_px);
  }
}

// What a screen reader hears of each part beyond its role, once the
// components are set up (what stands for a component to a screen reader
// can change with its set-up, as for a link that takes the focus): its
// accessible name, or else its caption as designed, and the caption that
// labels it.
template <typename Part, typename ControlOf>
void DescribeForScreenReaders(ControlOf control_of) {
  for (std::size_t i = 0; i < core::kPartCount<Part>; ++i) {
    const auto& row = core::DesignOf(static_cast<Part>(i));
    const std::string_view name = core::AccessibleNameOf(row);
    toolkit::Control& control = *control_of(row.part).control;
    if (!name.empty()) control.SetAccessibleName(std::string(name));
    if (row.labelled_by) control.SetLabelledBy(*control_of(*row.labelled_by).control);
  }
}

template <typename Part, typename ControlOf>
void ApplyLayout(const core::WindowLayout<Part>& layout, ControlOf control_of) {
  for (std::size_t i = 0; i < core::kPartCount<Part>; ++i) {
    const Part part = static_cast<Part>(i);
    ApplyLayout(layout[part], control_of(part));
  }
}
