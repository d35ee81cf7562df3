#include "design/layout.h"

#include <climits>
#include <cmath>

namespace core {

namespace {

float ClampedFactor(int size, int design) {
  // Single-precision division is correctly rounded, so this is the float
  // nearest the exact quotient; going through double first could round twice.
  const float k = static_cast<float>(size) / static_cast<float>(design);
  return k > 1.0f ? k : 1.0f;
}

// floor(width * numerator / denominator) for the non-negative widths a grid
// can have. The window's design applied decimal fractions at extended
// precision, which for every realistic width equals this exact quotient; a
// double product would not (90 x 0.7 truncates to 62 instead of 63).
int Proportion(int width, int numerator, int denominator) {
  return static_cast<int>(static_cast<long long>(width) * numerator / denominator);
}

template <typename Part>
ComponentLayout Place(const ScaleFactors& k, const PartDesign<Part>& d) {
  ComponentLayout c;
  c.name = d.widget_name;
  if (d.resized_font_pt == kGridRule) {
    const GridRule rule = ComputeGridRule(k.ky);
    c.font_size = rule.font_size;
    c.row_height = rule.row_height;
  }
  const int width = d.resized_width == kResizedAsDesigned ? d.place.width : d.resized_width;
  if (d.resizes & Resizes::kLeft) c.left = Scaled(k.kx, d.place.left);
  if (d.resizes & Resizes::kTop) c.top = Scaled(k.ky, d.place.top);
  if (d.resizes & Resizes::kWidth) c.width = Scaled(k.kx, width);
  if (d.resizes & Resizes::kHeight) c.height = Scaled(k.ky, d.place.height);
  if (d.resized_font_pt > 0) c.font_size = Scaled(k.ky, d.resized_font_pt);
  for (const ColumnShare& share : d.columns) {
    if (share.denominator == 0 || !c.width) continue;
    c.columns.push_back({share.column, Proportion(*c.width, share.numerator, share.denominator)});
  }
  return c;
}

template <typename Part>
WindowLayout<Part> LayOut(const DesignTable<Part>& design, int width, int height) {
  WindowLayout<Part> layout;
  layout.factors = ComputeScaleFactors(width, height);
  for (std::size_t i = 0; i < design.size(); ++i) {
    layout.parts[i] = Place(layout.factors, design[i]);
  }
  return layout;
}

}  // namespace

ScaleFactors ComputeScaleFactors(int width, int height) {
  ScaleFactors k;
  k.ky = ClampedFactor(height, kDesignHeight);
  k.kx = ClampedFactor(width, kDesignWidth);
  return k;
}

int Scaled(float factor, int n) {
  const double product = std::trunc(static_cast<double>(factor) * n);
  // Only an absurd window size could leave the range of int; saturate
  // rather than let the conversion misbehave.
  if (product >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (product <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(product);
}

GridRule ComputeGridRule(float ky) {
  // The threshold is tested at 8 points per design unit while the size
  // uses 12; tall windows therefore get a fixed, smaller grid font.
  const double t = std::trunc(static_cast<double>(ky) * 8);
  if (t > 14) return GridRule{14, 30};
  return GridRule{Scaled(ky, 12), Scaled(ky, 20)};
}

ReaderLayout ReaderWindowLayout(int width, int height) {
  return LayOut(kReaderDesign, width, height);
}

SearchLayout SearchWindowLayout(int width, int height) {
  return LayOut(kSearchDesign, width, height);
}

HelpLayout HelpWindowLayout(int width, int height) { return LayOut(kHelpDesign, width, height); }

}  // namespace core
