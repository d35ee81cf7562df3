// Proportional layout of the reader, search and help windows. Every figure
// is scaled from the window's design table (window_design.h) by factors
// held in single precision and floored at 1.0; products are truncated. The
// windows only apply what these functions return.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "design/window_design.h"

namespace core {

inline constexpr int kDesignWidth = 640;
inline constexpr int kDesignHeight = 480;

struct ScaleFactors {
  float kx = 1.0f;
  float ky = 1.0f;
};

// kx = W / 640 and ky = H / 480 rounded to single precision, then each
// raised to exactly 1.0 when not greater than 1.0.
ScaleFactors ComputeScaleFactors(int width, int height);

// factor x n truncated toward zero (the product is exact in double).
int Scaled(float factor, int n);

struct GridRule {
  int font_size = 12;   // points
  int row_height = 20;  // pixels
};
// trunc(ky x 8) > 14: 14 points, rows of 30; otherwise ky x 12 and ky x 20.
GridRule ComputeGridRule(float ky);

struct ColumnWidth {
  int grid_column = 0;  // toolkit column index; 0 is the grid's fixed column
  int width = 0;
  bool operator==(const ColumnWidth&) const = default;
};

// What one resize sets on one part; an empty value is left alone.
struct ComponentLayout {
  std::string_view name;  // the part's widget name, for messages
  std::optional<int> left, top, width, height;
  std::optional<int> font_size;      // points
  std::optional<int> row_height;     // grids only
  std::vector<ColumnWidth> columns;  // grids only
};

// One entry per part of a window, indexed by the window's part enum; the
// window sets them in that order.
template <typename Part>
struct WindowLayout {
  ScaleFactors factors;
  std::array<ComponentLayout, kPartCount<Part>> parts;
  const ComponentLayout& operator[](Part part) const {
    return parts[static_cast<std::size_t>(part)];
  }
};

using ReaderLayout = WindowLayout<ReaderPart>;
using SearchLayout = WindowLayout<SearchPart>;
using HelpLayout = WindowLayout<HelpPart>;

ReaderLayout ReaderWindowLayout(int width, int height);
SearchLayout SearchWindowLayout(int width, int height);
// The help text, then the link; the window rebuilds its text in between.
HelpLayout HelpWindowLayout(int width, int height);

}  // namespace core
