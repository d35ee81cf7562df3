// The Arabic and translation panes that the reader and search windows both
// have: their set-up, showing a verse, stepping from it, and zoom.
#pragma once

#include <string_view>

#include "core/scripture/verse_store.h"
#include "design/session.h"
#include "toolkit/rich_memo.h"

// The face the Arabic text is drawn in.
inline constexpr std::string_view kArabicFamily = "Scheherazade";

// The Arabic pane right-aligned in its own face. Both are read-only, and
// tell assistive technology their text's language. Their design fonts come
// from the window's design table.
void SetUpVersePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);

// Shows a verse: the numbered translation line and the Arabic text alone,
// each pane cleared first; a screen reader is told the translation line.
void ShowVerseInPanes(const core::VerseStore& store, core::Verse verse,
                      toolkit::RichMemo& translation, toolkit::RichMemo& arabic);

// Moves the shared selection one verse on (or back) within its surah and
// shows it. Nothing happens until the panes have shown a verse.
enum class StepDirection { kNext, kPrevious };
void StepAndShow(core::Session& session, StepDirection direction, toolkit::RichMemo& translation,
                 toolkit::RichMemo& arabic);

// One point larger, both panes, translation first. The panes' own sizes
// count, never a marked word's, so the two always move together.
void EnlargePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);
// One point smaller; the translation pane never goes below 6 points.
void ShrinkPanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic);
