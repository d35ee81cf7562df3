// What the reader and search windows do alike: zoom their two panes, lay
// their components out, open a web address, and read a number from a grid
// cell.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/layout.h"
#include "core/verse_store.h"
#include "toolkit/control.h"
#include "toolkit/rich_memo.h"

// Shows verse v of surah s: the numbered translation line and the Arabic
// text alone, each pane cleared first.
void ShowVerseInPanes(const core::VerseStore& store, int surah, int verse,
                      toolkit::RichMemo& translation, toolkit::RichMemo& arabic);

// One point larger, both panes, translation first.
void EnlargePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);
// One point smaller; the translation pane never goes below 6 points.
void ShrinkPanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);

// Sets what the layout gives each named component, in the layout's order.
using ComponentsByName = std::map<std::string_view, toolkit::Control*>;
void ApplyLayout(const core::ComponentLayout& layout, const ComponentsByName& components);
void ApplyLayout(const core::WindowLayout& layout, const ComponentsByName& components);

// Finds the web browser, prints the lookup line and starts the browser on
// the address. Raises an error naming the program when it cannot start.
void OpenWebAddress(const std::string& address);

// A decimal integer from a text; raises an error quoting the text otherwise.
int StrToInt(const std::string& text);
