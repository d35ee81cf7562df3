// The layout arithmetic for any window size from 0 to 20000 in each
// direction: no overflow (the sanitizers watch the arithmetic) and no
// negative figure anywhere in the three windows' layouts.
#include <string>

#include "design/layout.h"
#include "fuzz_support.h"

namespace {

template <typename Part>
void NothingNegative(const core::WindowLayout<Part>& layout) {
  fuzz::Check(layout.factors.kx >= 1.0f && layout.factors.ky >= 1.0f, "factors at least 1");
  for (const core::ComponentLayout& c : layout.parts) {
    for (const std::optional<int>& figure :
         {c.left, c.top, c.width, c.height, c.font_size, c.row_height}) {
      fuzz::Check(!figure || *figure >= 0, "no negative figure");
    }
    if (c.font_size) fuzz::Check(*c.font_size > 0, "a font has a size");
    for (const core::ColumnWidth& column : c.columns) {
      fuzz::Check(column.width >= 0, "no negative column");
      fuzz::Check(!c.width || column.width <= *c.width, "a column fits its grid");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const int width = ((input.Byte() << 8) | input.Byte()) % 20001;
  const int height = ((input.Byte() << 8) | input.Byte()) % 20001;
  NothingNegative(core::ReaderWindowLayout(width, height));
  NothingNegative(core::SearchWindowLayout(width, height));
  NothingNegative(core::HelpWindowLayout(width, height));
  const core::ScaleFactors k = core::ComputeScaleFactors(width, height);
  const core::GridRule rule = core::ComputeGridRule(k.ky);
  fuzz::Check(rule.font_size > 0 && rule.row_height > 0, "grid rule positive");
  return 0;
}
