/*
 * Applies two caption links and the Indonesian language code to components that have already been
 * built.
 */
#include "windows/accessibility.h"

#include "windows/help_window.h"
#include "windows/reader_window.h"

void DescribeForScreenReaders(ReaderWindow& w) {
  w.go_to_surah.SetLabelledBy(w.surah_label);
  w.go_to_verse.SetLabelledBy(w.verse_label);
}

void DescribeForScreenReaders(HelpWindow& w) { w.help_text.SetLanguage("id"); }
