#include "windows/window_parts.h"

void ApplyLayout(const core::ComponentLayout& layout, const PartControl& part) {
  toolkit::Control& control = *part.control;
  toolkit::StringGrid* grid = part.grid;
  if (grid != nullptr) {
    if (layout.font_size) grid->SetFontSize(*layout.font_size);
    if (layout.row_height) grid->SetDefaultRowHeight(*layout.row_height);
  }
  if (layout.width) control.SetWidth(*layout.width);
  if (layout.left) control.SetLeft(*layout.left);
  if (layout.top) control.SetTop(*layout.top);
  if (layout.height) control.SetHeight(*layout.height);
  if (grid != nullptr) {
    for (const core::ColumnWidth& column : layout.columns) {
      grid->SetColumnWidth(column.grid_column, column.width);
    }
  } else if (layout.font_size) {
    control.SetFontSize(*layout.font_size);
  }
}

toolkit::FormDesign FormDesignOf(const core::WindowFrame& frame) {
  return {.name = std::string(frame.name),
          .client_width = frame.client_width,
          .client_height = frame.client_height,
          .left = frame.left,
          .top = frame.top,
          .maximized = frame.maximized,
          .centred = frame.centred,
          .stays_on_top = frame.stays_on_top,
          .caption = std::string(frame.caption)};
}
