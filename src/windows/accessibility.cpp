#include "windows/accessibility.h"

#include <initializer_list>

#include "toolkit/control.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

struct AccessibleName {
  toolkit::Control& control;
  const char* name;
};

void SetNames(std::initializer_list<AccessibleName> names) {
  for (const AccessibleName& entry : names) entry.control.SetAccessibleName(entry.name);
}

// Shared by the reader and search windows; the two "A" buttons differ only
// in their font size on screen.
constexpr const char* kArabicPane = "Teks Arab";
constexpr const char* kTranslationPane = "Terjemahan";
constexpr const char* kLarger = "Perbesar huruf";
constexpr const char* kSmaller = "Perkecil huruf";
constexpr const char* kPrevious = "Sebelumnya";
constexpr const char* kNext = "Berikutnya";
constexpr const char* kPlay = "Putar bacaan ayat";
constexpr const char* kLink = "Tautan situs web";

}  // namespace

void DescribeForScreenReaders(ReaderWindow& w) {
  SetNames({
      {w.surah_list, "Daftar surat"},
      {w.verse_list, "Daftar ayat"},
      {w.search_button, "Pencarian"},
      {w.larger_text_button, kLarger},
      {w.smaller_text_button, kSmaller},
      {w.arabic_pane, kArabicPane},
      {w.translation_pane, kTranslationPane},
      {w.previous_button, kPrevious},
      {w.next_button, kNext},
      {w.go_to_surah, "Nomor surat"},
      {w.go_to_verse, "Nomor ayat"},
      {w.show_button, "Tampilkan"},
      {w.play_button, kPlay},
      {w.record_button, "Rekam"},
      {w.help_button, "Bantuan"},
      {w.surah_label, "Surat"},
      {w.slash_label, "Garis miring"},
      {w.verse_label, "Ayat"},
      {w.link, kLink},
  });
  w.go_to_surah.SetLabelledBy(w.surah_label);
  w.go_to_verse.SetLabelledBy(w.verse_label);
}

void DescribeForScreenReaders(SearchWindow& w) {
  SetNames({
      {w.query, "Kata yang dicari"},
      {w.results, "Hasil pencarian"},
      {w.ordered_option, "Berurutan"},
      {w.unordered_option, "Tidak Berurutan"},
      {w.translation_pane, kTranslationPane},
      {w.latin_search_button, "Cari Latin"},
      {w.next_button, kNext},
      {w.previous_button, kPrevious},
      {w.larger_text_button, kLarger},
      {w.smaller_text_button, kSmaller},
      {w.arabic_pane, kArabicPane},
      {w.arabic_search_button, "Cari Arab"},
      {w.play_button, kPlay},
      {w.link, kLink},
  });
}

void DescribeForScreenReaders(HelpWindow& w) {
  SetNames({
      {w.help_text, "Petunjuk penggunaan"},
      {w.link, kLink},
  });
  w.help_text.SetLanguage("id");
}
