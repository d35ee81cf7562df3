// The reader window driven like a user would: choosing surahs and verses in
// the two lists (mouse, keyboard, sorted lists), stepping and go-to with
// their messages, the text zoom, the "Rekam" button and the layout after a
// resize.
#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scripture/catalogue.h"
#include "design/layout.h"
#include "harness.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/recording_window.h"
#include "windows/search_window.h"

using gui_test::ClickGridRow;
using gui_test::FixtureArabic;
using gui_test::FixtureTranslation;
using gui_test::SendKey;

namespace {

const std::string kSurahMessage = "Masukkan bilangan antara 1 s/d 114";

class ReaderTest : public gui_test::ProgramTest {
 protected:
  ReaderWindow& form() { return reader(); }
  core::Session& state() { return app_.session(); }

  // What the translation pane shows for a verse.
  static std::string Shown(int surah, int verse) {
    return "(" + std::to_string(surah) + "/" + std::to_string(verse) + ") " +
           FixtureTranslation(surah, verse);
  }
  void ExpectShowing(int surah, int verse) {
    EXPECT_EQ(form().translation_pane.LineCount(), 1);
    EXPECT_EQ(form().translation_pane.Text(), Shown(surah, verse));
    EXPECT_EQ(form().arabic_pane.LineCount(), 1);
    EXPECT_EQ(form().arabic_pane.Text(), FixtureArabic(surah, verse));
  }
  void ExpectSelection(int surah, int verse) {
    EXPECT_EQ(state().current_surah, surah);
    EXPECT_EQ(state().current_verse, verse);
  }
  void GoTo(const std::string& surah, const std::string& verse) {
    form().go_to_surah.SetText(surah);
    form().go_to_verse.SetText(verse);
    form().show_button.Click();
    gui_test::Pump();
  }
  void ClickSurah(int row) { ClickGridRow(form().surah_list.view(), row); }
  void ClickVerse(int row) { ClickGridRow(form().verse_list.view(), row); }
};

TEST_F(ReaderTest, ChoosingASurahListsItsVersesAndLeavesThePanes) {
  ClickSurah(1);
  ClickVerse(3);
  ExpectShowing(1, 3);

  ClickSurah(2);
  ExpectSelection(2, 0);
  ASSERT_EQ(form().verse_list.RowCount(), 287);
  EXPECT_EQ(form().verse_list.Cell(1, 1), "1");
  EXPECT_EQ(form().verse_list.Cell(1, 286), "286");
  ExpectShowing(1, 3);  // the old verse stays in view

  // A shorter surah shrinks the list again.
  ClickSurah(114);
  ExpectSelection(114, 0);
  EXPECT_EQ(form().verse_list.RowCount(), 7);
  EXPECT_EQ(form().verse_list.Cell(1, 6), "6");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ReaderTest, ChoosingAVerseShowsItAndAgainOnASecondClick) {
  ClickSurah(2);
  ClickVerse(255);
  ExpectSelection(2, 255);
  ExpectShowing(2, 255);
  EXPECT_EQ(form().translation_pane.Line(0).rfind("(2/255) terjemah", 0), 0u);

  // The row already selected still counts as a choice.
  form().translation_pane.Clear();
  form().arabic_pane.Clear();
  state().current_verse = 1;
  ClickVerse(255);
  ExpectSelection(2, 255);
  ExpectShowing(2, 255);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ReaderTest, KeyboardMovesChooseLikeClicks) {
  ClickSurah(2);
  ClickVerse(5);
  GtkWidget* verses = GTK_WIDGET(form().verse_list.view());

  SendKey(verses, GDK_Down);
  ExpectSelection(2, 6);
  ExpectShowing(2, 6);

  SendKey(verses, GDK_Page_Down);
  const int paged = form().verse_list.Row();
  EXPECT_GT(paged, 7);
  ExpectSelection(2, paged);
  ExpectShowing(2, paged);

  SendKey(verses, GDK_End);
  ExpectSelection(2, 286);
  ExpectShowing(2, 286);

  // At the last row there is nowhere to go: nothing is chosen again.
  form().translation_pane.Clear();
  SendKey(verses, GDK_Down);
  ExpectSelection(2, 286);
  EXPECT_EQ(form().translation_pane.Text(), "");

  SendKey(verses, GDK_Home);
  ExpectSelection(2, 1);
  ExpectShowing(2, 1);

  // Stepping down the surah list rebuilds the verse list at each step.
  SendKey(GTK_WIDGET(form().surah_list.view()), GDK_Down);
  ExpectSelection(3, 0);
  EXPECT_EQ(form().verse_list.RowCount(), core::VerseCount(3) + 1);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ReaderTest, VerseListDoesNothingBeforeASurahIsChosen) {
  GtkTreeView* verses = form().verse_list.view();
  gui_test::ClickAt(GTK_WIDGET(verses), gtk_tree_view_get_bin_window(verses), 10, 10);
  SendKey(GTK_WIDGET(verses), GDK_Down);
  form().OnVerseChosen();
  ExpectSelection(0, 0);
  EXPECT_EQ(form().verse_list.RowCount(), 1);
  EXPECT_EQ(form().translation_pane.Text(), "");
  EXPECT_EQ(form().arabic_pane.Text(), "");
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(ReaderTest, SortedListsChooseWhatTheClickedRowShows) {
  // A click on the "No" title sorts the surahs; the second one descending.
  GtkTreeViewColumn* number_title = gtk_tree_view_get_column(form().surah_list.view(), 1);
  gtk_tree_view_column_clicked(number_title);
  gtk_tree_view_column_clicked(number_title);
  gui_test::Pump();
  ASSERT_EQ(form().surah_list.Cell(1, 1), "114");
  EXPECT_EQ(form().surah_list.Cell(1, 14), "101");  // by number, not by text
  ClickSurah(1);
  ExpectSelection(114, 0);
  EXPECT_EQ(form().verse_list.RowCount(), 7);

  ClickSurah(113);  // now surah 2
  ExpectSelection(2, 0);
  GtkTreeViewColumn* verse_title = gtk_tree_view_get_column(form().verse_list.view(), 1);
  gtk_tree_view_column_clicked(verse_title);
  gtk_tree_view_column_clicked(verse_title);
  gui_test::Pump();
  ASSERT_EQ(form().verse_list.Cell(1, 1), "286");
  ClickVerse(31);
  ExpectSelection(2, 256);
  ExpectShowing(2, 256);

  // Sorting in code works the same.
  form().verse_list.SortByColumn(1, /*ascending=*/true);
  ClickVerse(10);
  ExpectSelection(2, 10);
  ExpectShowing(2, 10);
}

TEST_F(ReaderTest, VerseRowBeyondAShorterCurrentSurahChangesNothing) {
  ClickSurah(2);
  GoTo("1", "1");
  ExpectSelection(1, 1);

  ClickVerse(8);  // surah 1 has 7 verses
  ExpectSelection(1, 1);
  ExpectShowing(1, 1);

  ClickVerse(7);  // the row number is combined with the current surah
  ExpectSelection(1, 7);
  ExpectShowing(1, 7);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ReaderTest, NextAndPreviousWaitForAShownVerse) {
  form().next_button.Click();
  form().previous_button.Click();
  ExpectSelection(0, 0);

  ClickSurah(1);
  form().next_button.Click();
  form().previous_button.Click();
  ExpectSelection(1, 0);
  EXPECT_EQ(form().translation_pane.Text(), "");

  ClickVerse(4);
  ClickSurah(2);
  form().previous_button.Click();  // no verse of surah 2 chosen yet
  ExpectSelection(2, 0);
  ExpectShowing(1, 4);
  form().next_button.Click();
  ExpectSelection(2, 1);
  ExpectShowing(2, 1);
  form().next_button.Click();
  ExpectShowing(2, 2);
  form().previous_button.Click();
  ExpectShowing(2, 1);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ReaderTest, NextAndPreviousStopAtTheSurahsOwnEnds) {
  struct Case {
    const char* surah;
    const char* verse;
    bool next;
    int shown_surah, shown_verse;
  };
  const Case cases[] = {
      {"1", "7", true, 1, 7},     {"1", "1", false, 1, 1},     {"2", "286", true, 2, 286},
      {"114", "6", true, 114, 6}, {"114", "1", false, 114, 1}, {"2", "285", true, 2, 286},
      {"3", "2", false, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.surah) + "/" + c.verse + (c.next ? " next" : " previous"));
    GoTo(c.surah, c.verse);
    (c.next ? form().next_button : form().previous_button).Click();
    ExpectSelection(c.shown_surah, c.shown_verse);
    ExpectShowing(c.shown_surah, c.shown_verse);
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ReaderTest, GoToAcceptsWholeNumbersOnly) {
  struct Case {
    const char* surah;
    const char* verse;
    const char* message;  // nullptr: accepted
    int surah_shown = 0, verse_shown = 0;
  };
  const Case cases[] = {
      {"115", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"0", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"-3", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"dua", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"0x2", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"2.0", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"99999999999", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"4294967298", "1", "Masukkan bilangan antara 1 s/d 114"},  // 2 beyond 32 bits
      {"2 5", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"+", "1", "Masukkan bilangan antara 1 s/d 114"},
      {"0", "999", "Masukkan bilangan antara 1 s/d 114"},  // surah checked first
      {"1", "8", "Masukkan bilangan antara 1 s/d 7"},
      {"1", "0", "Masukkan bilangan antara 1 s/d 7"},
      {"1", "", "Masukkan bilangan antara 1 s/d 7"},
      {"2", "287", "Masukkan bilangan antara 1 s/d 286"},
      {"2", "25x", "Masukkan bilangan antara 1 s/d 286"},
      {" 2 ", "255", nullptr, 2, 255},
      {"+2", " +255", nullptr, 2, 255},
      {"114", "6", nullptr, 114, 6},
  };
  ClickSurah(3);
  ClickVerse(9);
  for (const Case& c : cases) {
    SCOPED_TRACE("surah \"" + std::string(c.surah) + "\" verse \"" + c.verse + "\"");
    // A known verse to come back to, and the focus somewhere else.
    GoTo("3", "9");
    form().next_button.SetFocus();
    dialogs_.messages.clear();

    GoTo(c.surah, c.verse);
    if (c.message == nullptr) {
      EXPECT_TRUE(dialogs_.messages.empty());
      ExpectSelection(c.surah_shown, c.verse_shown);
      ExpectShowing(c.surah_shown, c.verse_shown);
    } else {
      EXPECT_EQ(dialogs_.messages, std::vector<std::string>{c.message});
      const bool surah_at_fault = std::string(c.message) == kSurahMessage;
      EXPECT_TRUE((surah_at_fault ? form().go_to_surah : form().go_to_verse).Focused());
      ExpectSelection(3, 9);
      ExpectShowing(3, 9);
    }
    // The fields keep what was typed either way.
    EXPECT_EQ(form().go_to_surah.Text(), c.surah);
    EXPECT_EQ(form().go_to_verse.Text(), c.verse);
  }
  // Go-to never rebuilds or moves the lists.
  EXPECT_EQ(form().verse_list.RowCount(), core::VerseCount(3) + 1);
  EXPECT_EQ(form().surah_list.Row(), 3);
  EXPECT_EQ(form().verse_list.Row(), 9);
}

TEST_F(ReaderTest, GoToWorksBeforeAnySurahIsChosen) {
  GoTo("2", "255");
  ExpectSelection(2, 255);
  ExpectShowing(2, 255);
  EXPECT_EQ(form().verse_list.RowCount(), 1);
  // Stepping continues from there.
  form().next_button.Click();
  ExpectShowing(2, 256);
  EXPECT_TRUE(dialogs_.messages.empty());
}

struct PaneSizes {
  int translation;
  int arabic;
  bool operator==(const PaneSizes&) const = default;
};

void PrintTo(const PaneSizes& sizes, std::ostream* out) {
  *out << sizes.translation << "/" << sizes.arabic;
}

PaneSizes SizesOf(const toolkit::RichMemo& translation, const toolkit::RichMemo& arabic) {
  return {translation.GetTextAttributes(2).size, arabic.GetTextAttributes(2).size};
}

TEST_F(ReaderTest, ZoomMovesBothPanesAndStopsAtSixPoints) {
  SearchWindow& search = app_.program->search_window();
  const PaneSizes search_before = SizesOf(search.translation_pane, search.arabic_pane);
  const auto sizes = [&] { return SizesOf(form().translation_pane, form().arabic_pane); };
  ASSERT_EQ(sizes(), (PaneSizes{12, 24}));

  form().larger_text_button.Click();  // works on empty panes
  EXPECT_EQ(sizes(), (PaneSizes{13, 25}));
  GoTo("2", "255");  // a new verse keeps the zoom
  EXPECT_EQ(sizes(), (PaneSizes{13, 25}));

  for (int i = 0; i < 7; ++i) form().smaller_text_button.Click();
  EXPECT_EQ(sizes(), (PaneSizes{6, 18}));
  form().smaller_text_button.Click();
  EXPECT_EQ(sizes(), (PaneSizes{6, 18}));
  form().larger_text_button.Click();
  EXPECT_EQ(sizes(), (PaneSizes{7, 19}));
  // Nothing but the fonts changed.
  ExpectShowing(2, 255);
  EXPECT_EQ(SizesOf(search.translation_pane, search.arabic_pane), search_before);

  // Any resize puts the layout's sizes back.
  form().Resize(800, 600);
  ASSERT_TRUE(gui_test::PumpUntil([&] { return form().ClientWidth() == 800; }));
  const core::ReaderLayout layout = core::ReaderWindowLayout(800, 600);
  EXPECT_EQ(sizes(), (PaneSizes{*layout[core::ReaderPart::kTranslationPane].font_size,
                                *layout[core::ReaderPart::kArabicPane].font_size}));
  EXPECT_EQ(sizes(), (PaneSizes{15, 30}));
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ReaderTest, RekamOnlyTellsThatRecordingIsUnavailable) {
  const std::string expected =
      "Belum tersedia untuk versi linux, Suara juga belum tentu dapat berfungsi tergantung "
      "lokasi file mplayer di linux.\rLetakkan file \"mplayer\" pada lokasi \"/usr/bin/\"";
  ASSERT_EQ(expected.size(), 161u);

  form().record_button.Click();  // nothing chosen yet
  GoTo("2", "255");
  form().record_button.Click();  // a verse chosen
  gui_test::Pump();
  EXPECT_EQ(dialogs_.messages, (std::vector<std::string>{expected, expected}));
  EXPECT_TRUE(dialogs_.errors.empty());
  ExpectSelection(2, 255);
  ExpectShowing(2, 255);
  EXPECT_TRUE(form().Enabled());
  EXPECT_FALSE(app_.program->search_window().Visible());
  EXPECT_FALSE(app_.program->recording_window().Visible());
  EXPECT_FALSE(app_.program->help_window().Visible());
  EXPECT_FALSE(g_file_test("suara", G_FILE_TEST_EXISTS));
}

TEST_F(ReaderTest, ResizeLaysTheComponentsOutInProportion) {
  ReaderWindow& f = form();
  form().Resize(1024, 800);
  ASSERT_TRUE(
      gui_test::PumpUntil([&] { return f.ClientWidth() == 1024 && f.ClientHeight() == 800; }));

  // Every figure the layout gives, on the component the design table names
  // for its part; the window has a component for every part and no other.
  const core::ReaderLayout layout = core::ReaderWindowLayout(1024, 800);
  ASSERT_EQ(f.controls().size(), core::kReaderDesign.size());
  for (const auto& row : core::kReaderDesign) {
    SCOPED_TRACE(std::string(row.widget_name));
    const core::ComponentLayout& c = layout[row.part];
    EXPECT_EQ(c.name, row.widget_name);
    const toolkit::Control* found = gui_test::FindByWidgetName(f, row.widget_name);
    ASSERT_NE(found, nullptr);
    const toolkit::Control& control = *found;
    EXPECT_EQ(control.Left(), c.left.value_or(control.Left()));
    EXPECT_EQ(control.Top(), c.top.value_or(control.Top()));
    EXPECT_EQ(control.Width(), c.width.value_or(control.Width()));
    EXPECT_EQ(control.Height(), c.height.value_or(control.Height()));
    EXPECT_EQ(control.FontSize(), c.font_size.value_or(control.FontSize()));
    if (const auto* grid = dynamic_cast<const toolkit::StringGrid*>(&control)) {
      EXPECT_EQ(grid->DefaultRowHeight(), *c.row_height);
      for (const core::ColumnWidth& column : c.columns) {
        EXPECT_EQ(grid->ColumnWidth(column.grid_column), column.width);
      }
    }
  }
  // The figures a user would measure at this size.
  EXPECT_EQ(f.surah_list.Width(), 243);
  EXPECT_EQ(f.surah_list.Height(), 799);
  EXPECT_EQ(f.surah_list.ColumnWidth(1), 36);
  EXPECT_EQ(f.surah_list.ColumnWidth(2), 182);
  EXPECT_EQ(f.verse_list.Left(), 243);
  EXPECT_EQ(f.verse_list.Width(), 115);
  EXPECT_EQ(f.verse_list.ColumnWidth(1), 80);
  EXPECT_EQ(f.surah_list.FontSize(), 19);
  EXPECT_EQ(f.surah_list.DefaultRowHeight(), 33);
  EXPECT_EQ(f.arabic_pane.FontSize(), 39);
  EXPECT_EQ(f.translation_pane.Left(), 358);
  EXPECT_EQ(f.translation_pane.Width(), 665);
}

}  // namespace
