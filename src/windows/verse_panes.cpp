#include "windows/verse_panes.h"

#include <string>

#include "core/base/text.h"
#include "design/selection.h"
#include "toolkit/spoken.h"

namespace {
constexpr int kSmallestTranslationSize = 6;
}  // namespace

void SetUpVersePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  arabic.SetFontFamily(std::string(kArabicFamily));
  arabic.SetAlignment(toolkit::Alignment::kRight);
  // Marks in Arabic recolour the letters and never reshape them.
  arabic.SetKeepsShapes(true);
  for (toolkit::RichMemo* pane : {&translation, &arabic}) pane->SetReadOnly(true);
  arabic.SetLanguage("ar");
  translation.SetLanguage("id");
}

void ShowVerseInPanes(const core::VerseStore& store, core::Verse verse,
                      toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  translation.Clear();
  arabic.Clear();
  const std::string line = core::TranslationLine(store, verse);
  translation.AppendLine(line);
  arabic.AppendLine(store.arabic.At(verse.surah, verse.verse));
  toolkit::Announce(translation, line);
}

void StepAndShow(core::Session& session, StepDirection direction, toolkit::RichMemo& translation,
                 toolkit::RichMemo& arabic) {
  if (translation.Line(0).empty()) return;
  const bool moved = direction == StepDirection::kNext ? core::StepToNextVerse(session)
                                                       : core::StepToPreviousVerse(session);
  if (moved) {
    ShowVerseInPanes(session.store, {session.current_surah, session.current_verse}, translation,
                     arabic);
  }
}

void EnlargePanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  translation.SetFontSize(translation.FontSize() + 1);
  arabic.SetFontSize(arabic.FontSize() + 1);
}

void ShrinkPanes(toolkit::RichMemo& translation, toolkit::RichMemo& arabic) {
  const int size = translation.FontSize() - 1;
  if (size < kSmallestTranslationSize) return;
  translation.SetFontSize(size);
  arabic.SetFontSize(arabic.FontSize() - 1);
}
