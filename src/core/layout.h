// Proportional layout of the reader, search and help windows. Every figure
// is scaled from the 640 x 480 design frame by factors held in single
// precision and floored at 1.0; products are truncated. The windows only
// apply what these functions return.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

// What one resize sets on one component; an empty value is left alone.
struct ComponentLayout {
  std::string_view name;  // "StringGrid1", "Memo2" ...
  std::optional<int> left, top, width, height;
  std::optional<int> font_size;   // points
  std::optional<int> row_height;  // grids only
  std::vector<ColumnWidth> columns;  // grids only
};

struct WindowLayout {
  ScaleFactors factors;
  std::vector<ComponentLayout> components;  // in the order they are set
  // The component of that name; aborts when there is none.
  const ComponentLayout& Get(std::string_view name) const;
};

WindowLayout ReaderWindowLayout(int width, int height);
WindowLayout SearchWindowLayout(int width, int height);
// Memo1 then Label29; the window rebuilds its help text in between.
WindowLayout HelpWindowLayout(int width, int height);

}  // namespace core
