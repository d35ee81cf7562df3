#include "windows/shared_actions.h"

#include <iostream>
#include <stdexcept>

#include "core/browser.h"
#include "core/text.h"
#include "toolkit/process.h"
#include "toolkit/string_grid.h"

namespace {
// The zoom reads a pane's size from its third character, which carries no
// marks of its own in normal use.
constexpr long kSizeProbePosition = 2;
constexpr int kSmallestTranslationSize = 6;
}  // namespace

void ShowVerseInPanes(const core::VerseStore& store, int surah, int verse,
                      toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  translation.Clear();
  arabic.Clear();
  translation.AppendLine(core::TranslationLine(store, surah, verse));
  arabic.AppendLine(store.arabic.At(surah, verse));
}

void EnlargePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  translation.SetFontSize(translation.GetTextAttributes(kSizeProbePosition).size + 1);
  arabic.SetFontSize(arabic.GetTextAttributes(kSizeProbePosition).size + 1);
}

void ShrinkPanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  const int size = translation.GetTextAttributes(kSizeProbePosition).size - 1;
  if (size < kSmallestTranslationSize) return;
  translation.SetFontSize(size);
  arabic.SetFontSize(arabic.GetTextAttributes(kSizeProbePosition).size - 1);
}

void ApplyLayout(const core::ComponentLayout& layout, const ComponentsByName& components) {
  const auto found = components.find(layout.name);
  if (found == components.end()) return;
  toolkit::Control& control = *found->second;
  // Grids take their font and row height first and their columns last, as
  // the columns follow the new width.
  auto* grid = dynamic_cast<toolkit::StringGrid*>(&control);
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

void ApplyLayout(const core::WindowLayout& layout, const ComponentsByName& components) {
  for (const core::ComponentLayout& component : layout.components) {
    ApplyLayout(component, components);
  }
}

void OpenWebAddress(const std::string& address) {
  const core::BrowserLookup lookup = core::FindDefaultBrowser();
  std::cout << core::BrowserDebugLine(lookup) << std::endl;
  const std::string params = core::SubstituteAddress(lookup.params_template, address);
  toolkit::StartDetached(core::BrowserArguments(lookup.path, params));
}

int StrToInt(const std::string& text) {
  // Cells hold plain decimal numbers; anything else is a broken row.
  const bool plain = !text.empty() && text.find(' ') == std::string::npos;
  const auto value = plain ? core::ParseWholeNumber(text) : std::nullopt;
  if (!value) throw std::runtime_error("\"" + text + "\" is an invalid integer");
  return *value;
}
