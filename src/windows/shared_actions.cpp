/*
 * Shared helpers that act on the panes, forms and labels a window hands in and keep no state of
 * their own. Stepping moves the shared selection first and then redraws both panes from it through
 * ShowVerseInPanes. The window form of ApplyLayout passes its components one by one to the
 * component form, and a click on a link ends in OpenWebAddress, which starts the browser as a
 * separate process.
 */
#include "windows/shared_actions.h"

#include <cstdio>
#include <stdexcept>

#include "core/browser.h"
#include "core/selection.h"
#include "core/text.h"
#include "toolkit/process.h"
#include "toolkit/spoken.h"
#include "toolkit/string_grid.h"

namespace {
constexpr int kSmallestTranslationSize = 6;
}  // namespace

void SetUpVersePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  arabic.SetFontFamily(std::string(kArabicFamily));
  arabic.SetFontHeight(27);
  arabic.SetAlignment(toolkit::Alignment::kRight);
  // Marks in Arabic recolour the letters and never reshape them.
  arabic.SetKeepsShapes(true);
  translation.SetFontHeight(16);
  for (toolkit::RichMemo* pane : {&translation, &arabic}) pane->SetReadOnly(true);
  arabic.SetLanguage("ar");
  translation.SetLanguage("id");
}

void ShowVerseInPanes(const core::VerseStore& store, int surah, int verse,
                      toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  translation.Clear();
  arabic.Clear();
  const std::string line = core::TranslationLine(store, surah, verse);
  translation.AppendLine(line);
  arabic.AppendLine(store.arabic.At(surah, verse));
  // Spoken last, when both panes already hold the new verse.
  toolkit::Announce(translation, line);
}

void StepAndShow(core::SharedState& state, StepDirection direction, toolkit::RichMemo& translation,
                 toolkit::RichMemo& arabic) {
  // The test looks at the pane itself, not at the shared selection, so a selection made elsewhere
  // does not count as a shown verse.
  if (translation.Line(0).empty()) return;
  const bool moved = direction == StepDirection::kNext ? core::StepToNextVerse(state)
                                                       : core::StepToPreviousVerse(state);
  // When the step reports no move, the panes keep their text and are not announced again.
  if (moved) {
    ShowVerseInPanes(state.store, state.current_surah, state.current_verse, translation, arabic);
  }
}

void EnlargePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  translation.SetFontSize(translation.FontSize() + 1);
  arabic.SetFontSize(arabic.FontSize() + 1);
}

void ShrinkPanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  const int size = translation.FontSize() - 1;
  // Checked before either pane changes, so both shrink or neither does. From 7 the translation
  // goes to 6; from 6 the result would be 5, and the Arabic pane stays as it is too.
  if (size < kSmallestTranslationSize) return;
  translation.SetFontSize(size);
  arabic.SetFontSize(arabic.FontSize() - 1);
}

void ApplyLayout(const core::ComponentLayout& layout, toolkit::Form& form) {
  toolkit::Control* found = form.FindControl(layout.name);
  // A layout entry whose name matches no control is skipped, and the remaining entries still
  // apply.
  if (found == nullptr) return;
  toolkit::Control& control = *found;
  // Grids take their font and row height first and their columns last, as
  // the columns follow the new width.
  auto* grid = dynamic_cast<toolkit::StringGrid*>(&control);
  if (grid != nullptr) {
    if (layout.font_size) grid->SetFontSize(*layout.font_size);
    if (layout.row_height) grid->SetDefaultRowHeight(*layout.row_height);
  }
  // A value the layout leaves out keeps what the control already has.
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

void ApplyLayout(const core::WindowLayout& layout, toolkit::Form& form) {
  for (const core::ComponentLayout& component : layout.components) ApplyLayout(component, form);
}

void SetUpWebLink(toolkit::Label& link, int font_height, std::function<std::string()> address) {
  link.SetFontHeight(font_height);
  link.SetBackground(toolkit::kYellow);
  link.SetUnderline(true);
  // The callback is moved into the handler, so it outlives this call, and it is asked again at
  // each click. An address that is filled in after set-up is therefore still the one opened.
  link.OnClick = [address = std::move(address)] { OpenWebAddress(address()); };
  // Reached with Tab and opened with Enter or Space, as a click does; a
  // screen reader announces it as a link.
  link.SetFocusable(true);
  atk_object_set_role(link.Accessible(), ATK_ROLE_LINK);
  // The handler refers to the label and is stored in that same label, so the label must stay at
  // one address.
  link.OnMouseEnter = [&link] { link.SetFontColor(toolkit::kBlue); };
  link.OnMouseLeave = [&link] { link.SetFontColor(toolkit::kBlack); };
}

void OpenWebAddress(const std::string& address) {
  const core::BrowserLookup lookup = core::FindDefaultBrowser();
  // Through stdio: the C++ streams would bring their locale machinery into
  // the program for this one line.
  const std::string line = core::BrowserDebugLine(lookup) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Flushed so that the line is out before the browser is started.
  std::fflush(stdout);
  const std::string params = core::SubstituteAddress(lookup.params_template, address);
  toolkit::StartDetached(core::BrowserArguments(lookup.path, params));
}

int ReadGridNumber(const std::string& cell) {
  // Empty cells and cells with a space are refused before parsing, whatever the parser would make
  // of them: "12" gives 12, while "" and "1 2" raise the error.
  const bool plain = !cell.empty() && cell.find(' ') == std::string::npos;
  const auto value = plain ? core::ParseWholeNumber(cell) : std::nullopt;
  if (!value) throw std::runtime_error("\"" + cell + "\" is an invalid integer");
  return *value;
}
