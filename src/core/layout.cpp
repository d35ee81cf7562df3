#include "core/layout.h"

#include <climits>
#include <cmath>
#include <cstdlib>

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

// Width, Left, Top, Height and font size of one component, each scaled from
// its design figure; a negative design figure means "not set".
struct Design {
  const char* name;
  int left, top, width, height, font;
};

ComponentLayout Place(const ScaleFactors& k, const Design& d) {
  ComponentLayout c;
  c.name = d.name;
  if (d.left >= 0) c.left = Scaled(k.kx, d.left);
  if (d.top >= 0) c.top = Scaled(k.ky, d.top);
  if (d.width >= 0) c.width = Scaled(k.kx, d.width);
  if (d.height >= 0) c.height = Scaled(k.ky, d.height);
  if (d.font >= 0) c.font_size = Scaled(k.ky, d.font);
  return c;
}

ComponentLayout Grid(const ScaleFactors& k, const char* name) {
  const GridRule rule = ComputeGridRule(k.ky);
  ComponentLayout c;
  c.name = name;
  c.font_size = rule.font_size;
  c.row_height = rule.row_height;
  return c;
}

constexpr int kNotSet = -1;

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

const ComponentLayout& WindowLayout::Get(std::string_view name) const {
  for (const ComponentLayout& c : components) {
    if (c.name == name) return c;
  }
  std::abort();
}

WindowLayout ReaderWindowLayout(int width, int height) {
  WindowLayout layout;
  const ScaleFactors k = ComputeScaleFactors(width, height);
  layout.factors = k;

  ComponentLayout surahs = Grid(k, "StringGrid1");
  surahs.height = Scaled(k.ky, 480);
  surahs.width = Scaled(k.kx, 152);
  surahs.columns = {{1, Proportion(*surahs.width, 3, 20)}, {2, Proportion(*surahs.width, 3, 4)}};
  layout.components.push_back(surahs);

  ComponentLayout verses = Grid(k, "StringGrid2");
  verses.height = Scaled(k.ky, 480);
  verses.width = Scaled(k.kx, 72);
  verses.left = Scaled(k.kx, 152);
  verses.columns = {{1, Proportion(*verses.width, 7, 10)}};
  layout.components.push_back(verses);

  // clang-format off
  static constexpr Design kRest[] = {
      {"Memo1", 224, 264, 416, 180, 12},
      {"Memo2", 224, 40, 416, 180, 24},
      {"Button1", 424, kNotSet, 104, 32, 14},
      {"Button4", 230, kNotSet, 26, 32, 20},
      {"Button5", 255, kNotSet, 26, 32, 8},
      {"Button2", 530, 226, 110, 32, 12},
      {"Button3", 420, 226, 110, 32, 12},
      {"Button6", 512, 448, 128, 32, 14},
      {"Button7", 360, kNotSet, 50, 32, kNotSet},
      {"Button8", 288, kNotSet, 72, 32, 14},
      {"Button9", 544, kNotSet, 96, 32, 14},
      {"Label1", 368, 450, kNotSet, kNotSet, 12},
      {"Label2", 440, 450, kNotSet, kNotSet, 12},
      {"Label3", 264, 450, kNotSet, kNotSet, 12},
      {"Label29", 228, 230, kNotSet, kNotSet, 14},
      {"Edit1", 312, 448, 47, kNotSet, 12},
      {"Edit2", 384, 448, 47, kNotSet, 12},
  };
  // clang-format on
  for (const Design& d : kRest) layout.components.push_back(Place(k, d));
  return layout;
}

WindowLayout SearchWindowLayout(int width, int height) {
  WindowLayout layout;
  const ScaleFactors k = ComputeScaleFactors(width, height);
  layout.factors = k;

  ComponentLayout results = Grid(k, "StringGrid1");
  results.height = Scaled(k.ky, 436);
  results.width = Scaled(k.kx, 224);
  results.top = Scaled(k.ky, 40);
  // Only the surah-name column follows the grid; the hidden number column
  // and the verse column keep their widths.
  results.columns = {{1, Proportion(*results.width, 19, 20)}};
  layout.components.push_back(results);

  // clang-format off
  static constexpr Design kRest[] = {
      {"Edit1", kNotSet, 9, 226, kNotSet, 12},
      {"RadioButton1", 480, 24, kNotSet, kNotSet, 14},
      {"RadioButton2", 480, kNotSet, kNotSet, kNotSet, 14},
      {"Button1", 232, 8, 96, 32, 14},
      {"Button6", 336, 8, 96, 32, 14},
      {"Button2", 532, 260, 100, 32, 12},
      {"Button3", 424, 260, 100, 32, 12},
      {"Button4", 240, 56, 26, 32, 20},
      {"Button5", 264, 56, 26, 32, 8},
      {"Button7", 300, 56, 50, 32, 12},
      {"Memo1", 224, 296, 416, 170, 12},
      {"Memo2", 224, 88, 416, 170, 24},
      {"Label29", 226, 266, kNotSet, kNotSet, 14},
  };
  // clang-format on
  for (const Design& d : kRest) {
    ComponentLayout c = Place(k, d);
    // This radio button goes to the very top on every resize, unscaled.
    if (c.name == "RadioButton2") c.top = 0;
    layout.components.push_back(c);
  }
  return layout;
}

WindowLayout HelpWindowLayout(int width, int height) {
  WindowLayout layout;
  const ScaleFactors k = ComputeScaleFactors(width, height);
  layout.factors = k;
  layout.components.push_back(Place(k, {"Memo1", kNotSet, 40, 640, 440, 12}));
  layout.components.push_back(Place(k, {"Label29", 216, 8, kNotSet, kNotSet, 16}));
  return layout;
}

}  // namespace core
