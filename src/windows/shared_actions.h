// What the reader, search and help windows do alike: the design of the
// Arabic and translation panes and of the web link, showing a verse and
// stepping from it, zoom, the proportional layout, opening a web address,
// and reading a number from a grid cell.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/layout.h"
#include "core/shared_state.h"
#include "core/verse_store.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/rich_memo.h"

// The face the Arabic text is drawn in.
inline constexpr std::string_view kArabicFamily = "Scheherazade";

// The panes' design fonts; the Arabic one right-aligned in its own face.
// Both are read-only, and tell assistive technology their text's language.
void SetUpVersePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);

// Shows verse v of surah s: the numbered translation line and the Arabic
// text alone, each pane cleared first; a screen reader is told the
// translation line.
void ShowVerseInPanes(const core::VerseStore& store, int surah, int verse,
                      toolkit::RichMemo& translation, toolkit::RichMemo& arabic);

// Moves the shared selection one verse on (or back) within its surah and
// shows it. Nothing happens until the panes have shown a verse.
enum class StepDirection { kNext, kPrevious };
void StepAndShow(core::SharedState& state, StepDirection direction, toolkit::RichMemo& translation,
                 toolkit::RichMemo& arabic);

// One point larger, both panes, translation first. The panes' own sizes
// count, never a marked word's, so the two always move together.
void EnlargePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);
// One point smaller; the translation pane never goes below 6 points.
void ShrinkPanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);

// Sets what the layout gives each component of the form, found by its
// widget name, in the layout's order.
void ApplyLayout(const core::ComponentLayout& layout, toolkit::Form& form);
void ApplyLayout(const core::WindowLayout& layout, toolkit::Form& form);

// A web link: yellow and underlined in the design font, blue while the
// pointer is over it; a click, or Enter or Space while it has the focus,
// opens the address `address` gives then.
void SetUpWebLink(toolkit::Label& link, int font_height, std::function<std::string()> address);

// Finds the web browser, prints the lookup line and starts the browser on
// the address. Raises an error naming the program when it cannot start.
void OpenWebAddress(const std::string& address);

// The number in a result grid's cell; a cell holding anything but a plain
// decimal number is a broken row and raises the conversion error, quoting
// the cell.
int ReadGridNumber(const std::string& cell);
