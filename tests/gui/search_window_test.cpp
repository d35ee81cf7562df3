// The search window through its real handlers on the fixture data: opening
// and closing it from the reader, the Latin and Arabic searches, choosing
// hits with the query marked, stepping, sorting, the error of an empty
// grid, playing from it, zoom and layout.
#include "windows/search_window.h"

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/scripture/catalogue.h"
#include "harness.h"
#include "windows/reader_window.h"

using gui_test::DialogRecorder;
using gui_test::TempWorkDir;
using gui_test::TestProgram;

namespace {

using Mode = core::WordOrder;
using Script = core::SearchScript;

const std::string kBism = "\xd8\xa8\xd8\xb3\xd9\x85";  // the first word of every fixture verse

using SpecialLines = std::map<std::pair<int, int>, std::string>;

// Puts `lines` in place of the fixture translation of those verses.
void RewriteTranslation(const TempWorkDir& dir, const SpecialLines& lines) {
  std::istringstream in(dir.Read(gui_test::kTranslationFile));
  std::string out;
  std::string line;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      std::getline(in, line);
      const auto special = lines.find({s, v});
      out += (special != lines.end() ? special->second : line) + "\n";
    }
  }
  dir.Write(gui_test::kTranslationFile, out);
}

bool WriteData(const TempWorkDir& dir, const SpecialLines& lines) {
  gui_test::WriteFixtureData(dir);
  RewriteTranslation(dir, lines);
  return true;
}

// A program on the fixture data (with some translation lines rewritten),
// its search window opened from the reader.
struct Session {
  explicit Session(const SpecialLines& lines = {}) : written(WriteData(dir, lines)), app(dir) {
    reader().search_button.Click();
    gui_test::Pump();
  }
  ReaderWindow& reader() { return app.program->reader_window(); }
  SearchWindow& form() { return app.program->search_window(); }
  core::Session& state() { return app.session(); }

  TempWorkDir dir;
  bool written;
  DialogRecorder dialogs;
  TestProgram app;
};

void SetMode(SearchWindow& form, Mode mode) {
  (mode == Mode::kPhrase ? form.ordered_option : form.unordered_option).SetChecked(true);
}

void Search(SearchWindow& form, const std::string& query, Mode mode,
            Script script = Script::kLatin) {
  gui_test::Search(form, query, mode, script);
  gui_test::Pump();
}

// The grid row holding surah s, verse v; 0 when none does.
int RowOf(const toolkit::StringGrid& grid, int s, int v) {
  const std::string surah = std::to_string(s);
  const std::string verse = std::to_string(v);
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (grid.Cell(2, r) == surah && grid.Cell(3, r) == verse) return r;
  }
  return 0;
}

// Clicks the row of s/v with the mouse.
void Choose(SearchWindow& form, int s, int v) {
  const int row = RowOf(form.results, s, v);
  ASSERT_GT(row, 0) << s << "/" << v << " is not listed";
  gui_test::ClickGridRow(form.results.view(), row);
}

// One character per character of the pane: '^' bold and red, 'r' red
// only, 'b' bold only, ' ' plain; trailing plain characters left off.
std::string Marks(const toolkit::RichMemo& memo) {
  std::string mask;
  for (long i = 0; i < memo.CharCount(); ++i) {
    const toolkit::TextAttributes a = memo.GetTextAttributes(i);
    const bool red = a.color == toolkit::kRed;
    mask += a.bold && red ? '^' : red ? 'r' : a.bold ? 'b' : ' ';
  }
  mask.erase(mask.find_last_not_of(' ') + 1);
  return mask;
}

std::string Label(std::string_view name, int s, int v) {
  return std::string(name) + " (" + std::to_string(s) + ")/" + std::to_string(v);
}

int SurahsWithAtLeast(int verses) {
  int count = 0;
  for (int s = 1; s <= core::kSurahCount; ++s) count += core::VerseCount(s) >= verses ? 1 : 0;
  return count;
}

}  // namespace

TEST(SearchWindow, OpensOverADisabledReaderAndKeepsItsContentWhenReopened) {
  Session session;
  SearchWindow& form = session.form();
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(session.reader().Enabled());
  EXPECT_EQ(form.Caption(), "Al Quran Kelvanta v1.02-Pencarian");
  EXPECT_EQ(form.link.Caption(), "www.dadovuv.co.id");
  EXPECT_EQ(form.results.RowCount(), 1);
  EXPECT_EQ(form.results.ColumnTitle(1), "Surat");
  EXPECT_EQ(form.results.ColumnTitle(3), "Ayat");
  EXPECT_EQ(form.query.Text(), "shabiin");
  EXPECT_TRUE(form.ordered_option.Checked());
  gui_test::Cross(form.link.widget(), /*enter=*/true);
  EXPECT_EQ(form.link.FontColor(), toolkit::kBlue);
  gui_test::Cross(form.link.widget(), /*enter=*/false);
  EXPECT_EQ(form.link.FontColor(), toolkit::kBlack);

  Search(form, "ayat 62", Mode::kPhrase);
  Choose(form, 2, 62);
  const std::string marks = Marks(form.translation_pane);
  form.query.SetText("kata lain");
  SetMode(form, Mode::kAnyOrder);

  form.Close();
  gui_test::Pump();
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(session.reader().Enabled());

  session.reader().search_button.Click();
  gui_test::Pump();
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(session.reader().Enabled());
  EXPECT_EQ(form.Caption(), "Al Quran Kelvanta v1.02-Pencarian");
  EXPECT_EQ(form.results.RowCount(), SurahsWithAtLeast(62) + 1);
  EXPECT_EQ(form.translation_pane.Text(), "(2/62) terjemah 2 ayat 62");
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureArabic(2, 62));
  EXPECT_EQ(Marks(form.translation_pane), marks);
  EXPECT_EQ(form.query.Text(), "kata lain");
  EXPECT_TRUE(form.unordered_option.Checked());
  EXPECT_TRUE(session.dialogs.messages.empty());
  EXPECT_TRUE(session.dialogs.errors.empty());
}

TEST(SearchWindow, EnterRunsTheLatinSearchInTheSelectedMode) {
  Session session;
  SearchWindow& form = session.form();
  // Both words are in every verse, never next to each other in this order.
  Search(form, "ayat terjemah", Mode::kAnyOrder, Script::kArabic);
  ASSERT_EQ(form.results.RowCount(), 1);
  ASSERT_EQ(form.last_search().script, core::SearchScript::kArabic);

  gui_test::SendKey(form.query.widget(), GDK_Return);
  EXPECT_EQ(form.results.RowCount(), core::kTotalVerses + 1);
  EXPECT_EQ(form.last_search().script, core::SearchScript::kLatin);
  EXPECT_EQ(form.query.Text(), "ayat terjemah");

  SetMode(form, Mode::kPhrase);
  gui_test::SendKey(form.query.widget(), GDK_Return);
  EXPECT_EQ(form.results.RowCount(), 1);

  // Any other key searches nothing.
  Search(form, "ayat 62", Mode::kPhrase);
  gui_test::SendKey(form.query.widget(), GDK_a);
  EXPECT_EQ(form.results.RowCount(), SurahsWithAtLeast(62) + 1);
}

struct SearchCase {
  std::string query;
  Mode mode;
  Script script;
  int rows;
  std::vector<std::string> first_labels;
  int first_surah;
  int first_verse;
};

TEST(SearchWindow, SearchesListEveryHitWithItsSurahAndVerse) {
  Session session;
  SearchWindow& form = session.form();
  const std::string heading2 = gui_test::FixtureHeading(2);
  // clang-format off
  const std::vector<SearchCase> cases = {
      {"ayat 62", Mode::kPhrase, Script::kLatin, SurahsWithAtLeast(62) + 1,
       {"Al Baqarah (2)/62", "Ali 'Imran (3)/62"}, 2, 62},
      {"BAQARAH", Mode::kPhrase, Script::kLatin, 2, {"Al Baqarah (2)/0"}, 2, 0},
      {"baqarah", Mode::kPhrase, Script::kLatin, 2, {"Al Baqarah (2)/0"}, 2, 0},
      {"", Mode::kAnyOrder, Script::kLatin, 6351, {"Al Faatihah (1)/0", "Al Faatihah (1)/1"}, 1, 0},
      {"", Mode::kPhrase, Script::kLatin, 1, {}, 0, 0},
      // Lines end after the number: a trailing space matches nothing.
      {"ayat 62 ", Mode::kPhrase, Script::kLatin, 1, {}, 0, 0},
      {kBism + " 2:62", Mode::kPhrase, Script::kArabic, 2, {Label(heading2, 2, 62)}, 2, 62},
      // Also inside "12:62" and "22:62".
      {"2:62 " + kBism, Mode::kAnyOrder, Script::kArabic, 4,
       {Label(heading2, 2, 62), Label(gui_test::FixtureHeading(12), 12, 62)}, 2, 62},
      // Headings 11 and 110 to 114.
      {gui_test::FixtureHeading(11), Mode::kPhrase, Script::kArabic, 7,
       {Label(gui_test::FixtureHeading(11), 11, 0), Label(gui_test::FixtureHeading(110), 110, 0)},
       11, 0},
      // Latin surah names are not searched by the Arabic search.
      {"baqarah", Mode::kPhrase, Script::kArabic, 1, {}, 0, 0},
  };
  // clang-format on
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.query + (c.mode == Mode::kPhrase ? " ordered" : " unordered") +
                 (c.script == Script::kLatin ? " Latin" : " Arabic"));
    Search(form, c.query, c.mode, c.script);
    const toolkit::StringGrid& grid = form.results;
    ASSERT_EQ(grid.RowCount(), c.rows);
    for (std::size_t i = 0; i < c.first_labels.size(); ++i) {
      EXPECT_EQ(grid.Cell(1, static_cast<int>(i) + 1), c.first_labels[i]);
    }
    if (c.rows > 1) {
      EXPECT_EQ(grid.Cell(2, 1), std::to_string(c.first_surah));
      EXPECT_EQ(grid.Cell(3, 1), std::to_string(c.first_verse));
    }
  }
  EXPECT_TRUE(session.dialogs.messages.empty());
}

TEST(SearchWindow, ChoosingARowShowsItsVerseAndMakesItCurrent) {
  Session session;
  SearchWindow& form = session.form();
  Search(form, "ayat 62", Mode::kPhrase);
  Choose(form, 2, 62);
  EXPECT_EQ(form.translation_pane.Text(), "(2/62) terjemah 2 ayat 62");
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureArabic(2, 62));
  EXPECT_EQ(session.state().current_surah, 2);
  EXPECT_EQ(session.state().current_verse, 62);
  EXPECT_EQ(Marks(form.translation_pane), "                  ^^^^^^^");
  EXPECT_EQ(Marks(form.arabic_pane), "");

  // The keyboard chooses too.
  gui_test::SendKey(GTK_WIDGET(form.results.view()), GDK_Down);
  EXPECT_EQ(form.translation_pane.Text(), "(3/62) terjemah 3 ayat 62");
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureArabic(3, 62));
  EXPECT_EQ(session.state().current_surah, 3);
  EXPECT_EQ(session.state().current_verse, 62);

  // A new search lists new rows and leaves the shown verse alone.
  Search(form, "baqarah", Mode::kPhrase);
  EXPECT_EQ(form.translation_pane.Text(), "(3/62) terjemah 3 ayat 62");
  EXPECT_EQ(session.state().current_verse, 62);
  EXPECT_TRUE(session.dialogs.errors.empty());
}

struct MarkCase {
  const char* what;
  std::string query;  // in the query field when the row is chosen
  Mode mode;          // selected when the row is chosen
  int surah, verse;
  std::string marks;  // under "(s/v) " and the line
};

TEST(SearchWindow, ChoosingARowMarksTheQueryOfTheMomentInTheTranslation) {
  Session session({{{2, 62}, "Orang-orang Shabiin dan shabiin"},
                   {{3, 5}, "\xc3\xa9migr\xc3\xa9 \xe2\x86\x92 SHABIIN, \xd0\xb4 shabiin"},
                   {{4, 7}, "aabb"},
                   {{5, 9}, "Orang kafir berkata: orang-orang kafirun"}});
  SearchWindow& form = session.form();

  // Searched and marked with the same query.
  Search(form, "shabiin", Mode::kPhrase);
  ASSERT_EQ(form.results.RowCount(), 3);
  EXPECT_EQ(form.results.Cell(1, 2), "Ali 'Imran (3)/5");
  Choose(form, 2, 62);
  EXPECT_EQ(form.translation_pane.Text(), "(2/62) Orang-orang Shabiin dan shabiin");
  EXPECT_EQ(Marks(form.translation_pane), "                   ^^^^^^^     ^^^^^^^");
  EXPECT_EQ(Marks(form.arabic_pane), "");

  // Every entry listed, so each case can choose its verse; what is marked
  // follows the query field and the mode at the moment of the choice.
  Search(form, "", Mode::kAnyOrder);
  const std::vector<MarkCase> cases = {
      // "(3/5) émigré → SHABIIN, д shabiin": characters, not bytes.
      {"after multi-byte text", "shabiin", Mode::kPhrase, 3, 5,
       "               ^^^^^^^    ^^^^^^^"},
      {"one letter, any case", "o", Mode::kPhrase, 2, 62, "       ^     ^"},
      {"in the number prefix", "2", Mode::kPhrase, 2, 62, " ^  ^"},
      {"query typed after the search", "DAN", Mode::kPhrase, 2, 62,
       "                           ^^^"},
      {"no text joined across a hit", "ab", Mode::kPhrase, 4, 7, "       ^^"},
      {"a query that is nowhere", "kafir", Mode::kPhrase, 2, 62, ""},
      {"empty query", "", Mode::kPhrase, 2, 62, ""},
      {"each word wherever it stands", "kafir orang", Mode::kAnyOrder, 5, 9,
       "      ^^^^^ ^^^^^          ^^^^^ ^^^^^ ^^^^^"},
      {"words may overlap", "rang orang-o", Mode::kAnyOrder, 5, 9,
       "       ^^^^                ^^^^^^^^^^^"},
      {"empty words mark nothing", " dan  ", Mode::kAnyOrder, 2, 62,
       "                           ^^^"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    form.query.SetText(c.query);
    SetMode(form, c.mode);
    Choose(form, c.surah, c.verse);
    EXPECT_EQ(Marks(form.translation_pane), c.marks);
  }
  EXPECT_TRUE(session.dialogs.errors.empty());
}

TEST(SearchWindow, MarksBoldRedInThePanesFont) {
  Session session;
  SearchWindow& form = session.form();
  Search(form, "ayat 62", Mode::kPhrase);
  Choose(form, 2, 62);
  const toolkit::TextAttributes plain = form.translation_pane.GetTextAttributes(0);
  const toolkit::TextAttributes marked = form.translation_pane.GetTextAttributes(18);
  EXPECT_TRUE(marked.bold);
  EXPECT_EQ(marked.color, toolkit::kRed);
  EXPECT_EQ(marked.size, form.translation_pane.FontSize());
  EXPECT_EQ(marked.family, plain.family);
  EXPECT_FALSE(plain.bold);
  EXPECT_FALSE(form.translation_pane.GetTextAttributes(17).bold);
}

TEST(SearchWindow, AfterAnArabicSearchTheArabicPaneIsMarked) {
  Session session;
  SearchWindow& form = session.form();
  // "بسم 2:62": the second word starts at character 4, byte 7.
  Search(form, kBism, Mode::kPhrase, Script::kArabic);
  Choose(form, 2, 62);
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureArabic(2, 62));
  EXPECT_EQ(Marks(form.arabic_pane), "rrr");  // red, not bold
  EXPECT_EQ(Marks(form.translation_pane), "");
  EXPECT_EQ(form.arabic_pane.GetTextAttributes(0).family, "Scheherazade");

  Search(form, "2:62 " + kBism, Mode::kAnyOrder, Script::kArabic);
  Choose(form, 2, 62);
  EXPECT_EQ(Marks(form.arabic_pane), "rrr rrrr");
  EXPECT_EQ(Marks(form.translation_pane), "");

  // A heading chosen from its name entry.
  Search(form, gui_test::FixtureHeading(7), Mode::kPhrase, Script::kArabic);
  Choose(form, 7, 0);
  EXPECT_EQ(form.translation_pane.Text(), "(7/0) Al A'raaf");
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureHeading(7));
  EXPECT_EQ(Marks(form.arabic_pane), "rrrrrr");
  EXPECT_TRUE(session.dialogs.errors.empty());
}

TEST(SearchWindow, NextAndPreviousStepWithinTheSurahFromTheChosenVerse) {
  Session session;
  SearchWindow& form = session.form();
  const auto shown = [&form] { return form.translation_pane.Text(); };

  // Nothing shown here yet: both do nothing, even with a verse chosen in
  // the reader.
  session.state().current_surah = 2;
  session.state().current_verse = 5;
  form.next_button.Click();
  form.previous_button.Click();
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(session.state().current_verse, 5);

  Search(form, "baqarah", Mode::kPhrase);
  Choose(form, 2, 0);
  EXPECT_EQ(shown(), "(2/0) Al Baqarah");
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureHeading(2));
  EXPECT_EQ(Marks(form.translation_pane), "         ^^^^^^^");
  form.previous_button.Click();  // nothing before verse 1
  EXPECT_EQ(shown(), "(2/0) Al Baqarah");
  EXPECT_EQ(session.state().current_verse, 0);

  form.next_button.Click();
  EXPECT_EQ(shown(), "(2/1) terjemah 2 ayat 1");
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureArabic(2, 1));
  EXPECT_EQ(Marks(form.translation_pane), "");
  EXPECT_EQ(session.state().current_surah, 2);
  EXPECT_EQ(session.state().current_verse, 1);
  form.previous_button.Click();
  EXPECT_EQ(shown(), "(2/1) terjemah 2 ayat 1");
  EXPECT_EQ(session.state().current_verse, 1);

  Search(form, "ayat 286", Mode::kPhrase);
  Choose(form, 2, 286);
  form.next_button.Click();  // the last verse: no passing into surah 3
  EXPECT_EQ(shown(), "(2/286) terjemah 2 ayat 286");
  EXPECT_EQ(session.state().current_surah, 2);
  EXPECT_EQ(session.state().current_verse, 286);
  form.previous_button.Click();
  EXPECT_EQ(shown(), "(2/285) terjemah 2 ayat 285");
  EXPECT_EQ(session.state().current_verse, 285);
  EXPECT_TRUE(session.dialogs.messages.empty());
}

TEST(SearchWindow, ASortedGridChoosesByTheRowsOwnNumbers) {
  Session session;
  SearchWindow& form = session.form();
  // Verses 1, 10 to 19 and 100 to 129 of surah 9.
  Search(form, "terjemah 9 ayat 1", Mode::kPhrase);
  ASSERT_EQ(form.results.RowCount(), 1 + 1 + 10 + 30);

  form.results.SortByColumn(3, /*ascending=*/false);
  gui_test::ClickGridRow(form.results.view(), 1);
  EXPECT_EQ(form.translation_pane.Text(), "(9/129) terjemah 9 ayat 129");
  EXPECT_EQ(session.state().current_verse, 129);

  // A click on the "Ayat" title turns the order round: 1, 10, 11 ...
  gtk_tree_view_column_clicked(gtk_tree_view_get_column(form.results.view(), 3));
  gui_test::Pump();
  gui_test::ClickGridRow(form.results.view(), 3);
  EXPECT_EQ(form.translation_pane.Text(), "(9/11) terjemah 9 ayat 11");
  EXPECT_EQ(session.state().current_surah, 9);
  EXPECT_EQ(session.state().current_verse, 11);
  EXPECT_EQ(Marks(form.translation_pane), "       ^^^^^^^^^^^^^^^^^");
}

TEST(SearchWindow, ASearchRunAgainListsItsRowsAfreshInScanOrder) {
  Session session;
  SearchWindow& form = session.form();
  toolkit::StringGrid& grid = form.results;
  // Verses 1, 10 to 19 and 100 to 129 of surah 9, in scan order.
  const auto expect_scan_order = [&] {
    ASSERT_EQ(grid.RowCount(), 1 + 1 + 10 + 30);
    EXPECT_EQ(grid.Cell(1, 1), "At Taubah (9)/1");
    EXPECT_EQ(grid.Cell(3, 1), "1");
    EXPECT_EQ(grid.Cell(3, 2), "10");
    EXPECT_EQ(grid.Cell(3, 41), "129");
    EXPECT_EQ(grid.Row(), 0);
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      EXPECT_FALSE(
          gtk_tree_view_column_get_sort_indicator(gtk_tree_view_get_column(grid.view(), c)));
    }
  };
  Search(form, "terjemah 9 ayat 1", Mode::kPhrase);
  expect_scan_order();
  gui_test::ClickGridRow(grid.view(), 5);
  ASSERT_EQ(grid.Row(), 5);
  Search(form, "terjemah 9 ayat 1", Mode::kPhrase);
  expect_scan_order();

  // Sorted, then searched again: the rows come in scan order again.
  grid.SortByColumn(3, /*ascending=*/false);
  ASSERT_EQ(grid.Cell(3, 1), "129");
  Search(form, "terjemah 9 ayat 1", Mode::kPhrase);
  expect_scan_order();

  // A cell written over, then searched again: the hit's own text is back.
  grid.SetCell(1, 1, "x");
  Search(form, "terjemah 9 ayat 1", Mode::kPhrase);
  expect_scan_order();

  // Other rows in between, then the same again.
  Search(form, "terjemah 9 ayat 2", Mode::kPhrase);
  ASSERT_EQ(grid.RowCount(), 1 + 1 + 10);
  EXPECT_EQ(grid.Cell(1, 1), "At Taubah (9)/2");
  Search(form, "terjemah 9 ayat 1", Mode::kPhrase);
  expect_scan_order();
  Search(form, "", Mode::kPhrase);
  EXPECT_EQ(grid.RowCount(), 1);
  Search(form, "", Mode::kPhrase);
  EXPECT_EQ(grid.RowCount(), 1);
  Search(form, "terjemah 9 ayat 1", Mode::kPhrase);
  expect_scan_order();
  EXPECT_TRUE(session.dialogs.messages.empty());
}

TEST(SearchWindow, ChoosingInAGridWithoutHitsReportsTheBadNumberAndChangesNothing) {
  Session session;
  SearchWindow& form = session.form();
  GtkTreeView* view = form.results.view();
  const auto click_empty_grid = [view] {
    gui_test::ClickAt(GTK_WIDGET(view), gtk_tree_view_get_bin_window(view), 30, 10);
  };

  // Before the first search.
  click_empty_grid();
  ASSERT_EQ(session.dialogs.errors, std::vector<std::string>{"\"\" is an invalid integer"});
  EXPECT_EQ(session.state().current_surah, 0);
  EXPECT_EQ(session.state().current_verse, 0);
  EXPECT_EQ(form.translation_pane.Text(), "");

  // After a search without hits, with a verse shown before.
  Search(form, "ayat 62", Mode::kPhrase);
  Choose(form, 2, 62);
  Search(form, "tidak ada", Mode::kPhrase);
  ASSERT_EQ(form.results.RowCount(), 1);
  session.dialogs.errors.clear();
  click_empty_grid();
  EXPECT_EQ(session.dialogs.errors, std::vector<std::string>{"\"\" is an invalid integer"});
  EXPECT_EQ(session.state().current_surah, 2);
  EXPECT_EQ(session.state().current_verse, 62);
  EXPECT_EQ(form.translation_pane.Text(), "(2/62) terjemah 2 ayat 62");
  EXPECT_EQ(form.arabic_pane.Text(), gui_test::FixtureArabic(2, 62));
  EXPECT_EQ(Marks(form.translation_pane), "                  ^^^^^^^");
  EXPECT_TRUE(form.Visible());
}

TEST(SearchWindow, PlaysTheChosenVerseAndTheReaderGoesOnFromIt) {
  Session session;
  ReaderWindow& reader = session.app.program->reader_window();
  SearchWindow& form = session.app.program->search_window();

  // A stand-in player that writes down its arguments.
  const std::string args = session.dir.File("args.txt");
  const std::string player = session.dir.File("player.sh");
  session.dir.Write("player.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                     args + ".part'\nmv '" + args + ".part' '" + args + "'\n");
  ASSERT_EQ(g_chmod(player.c_str(), 0755), 0);
  session.app.program->set_player_path(player);
  ASSERT_EQ(g_mkdir("suara", 0755), 0);
  session.dir.Write("suara/2,62.mp3", "");
  session.dir.Write("suara/2,63.mp3", "");

  // The reader has shown a verse of its own.
  gui_test::ClickGridRow(reader.surah_list.view(), 1);
  gui_test::ClickGridRow(reader.verse_list.view(), 3);
  ASSERT_EQ(reader.translation_pane.Text(), "(1/3) terjemah 1 ayat 3");

  reader.search_button.Click();
  gui_test::Pump();
  Search(form, "ayat 62", Mode::kPhrase);
  Choose(form, 2, 62);
  form.play_button.Click();
  gchar* cwd = g_get_current_dir();
  const std::string working_directory = cwd;
  g_free(cwd);
  ASSERT_TRUE(gui_test::PumpUntil([&] { return g_file_test(args.c_str(), G_FILE_TEST_EXISTS); }));
  EXPECT_EQ(session.dir.Read("args.txt"), working_directory + "/suara/2,62.mp3\n");
  g_remove(args.c_str());

  // Back in the reader: its panes kept their verse, its buttons go on from
  // the search's.
  form.Close();
  gui_test::Pump();
  EXPECT_EQ(reader.translation_pane.Text(), "(1/3) terjemah 1 ayat 3");
  reader.next_button.Click();
  EXPECT_EQ(reader.translation_pane.Text(), "(2/63) terjemah 2 ayat 63");
  EXPECT_EQ(reader.arabic_pane.Text(), gui_test::FixtureArabic(2, 63));
  reader.play_button.Click();
  ASSERT_TRUE(gui_test::PumpUntil([&] { return g_file_test(args.c_str(), G_FILE_TEST_EXISTS); }));
  EXPECT_EQ(session.dir.Read("args.txt"), working_directory + "/suara/2,63.mp3\n");
  EXPECT_TRUE(session.dialogs.messages.empty());
  EXPECT_TRUE(session.dialogs.errors.empty());
}

TEST(SearchWindow, ZoomChangesOnlyItsOwnPanesAndNotTheMarks) {
  Session session;
  SearchWindow& form = session.form();
  ReaderWindow& reader = session.reader();
  const int reader_translation = reader.translation_pane.FontSize();
  const int reader_arabic = reader.arabic_pane.FontSize();
  Search(form, "ayat 62", Mode::kPhrase);
  Choose(form, 2, 62);
  const int translation = form.translation_pane.FontSize();
  const int arabic = form.arabic_pane.FontSize();

  form.larger_text_button.Click();
  form.larger_text_button.Click();
  EXPECT_EQ(form.translation_pane.GetTextAttributes(0).size, translation + 2);
  EXPECT_EQ(form.arabic_pane.GetTextAttributes(0).size, arabic + 2);
  EXPECT_EQ(form.translation_pane.GetTextAttributes(18).size, translation);  // "ayat 62", marked
  EXPECT_EQ(Marks(form.translation_pane), "                  ^^^^^^^");
  form.smaller_text_button.Click();
  EXPECT_EQ(form.translation_pane.GetTextAttributes(0).size, translation + 1);
  EXPECT_EQ(form.arabic_pane.GetTextAttributes(0).size, arabic + 1);
  EXPECT_EQ(form.translation_pane.GetTextAttributes(24).size, translation);

  EXPECT_EQ(reader.translation_pane.FontSize(), reader_translation);
  EXPECT_EQ(reader.arabic_pane.FontSize(), reader_arabic);

  // With an Arabic mark over the pane's first word both panes still move
  // together, one point a click; the mark only recolours, in the pane's size.
  Search(form, kBism, Mode::kPhrase, Script::kArabic);
  Choose(form, 2, 62);
  ASSERT_EQ(form.arabic_pane.GetTextAttributes(2).color, toolkit::kRed);
  for (int click = 1; click <= 3; ++click) form.larger_text_button.Click();
  EXPECT_EQ(form.translation_pane.FontSize(), translation + 4);
  EXPECT_EQ(form.arabic_pane.FontSize(), arabic + 4);
  EXPECT_EQ(form.arabic_pane.GetTextAttributes(2).size, arabic + 4);
  form.smaller_text_button.Click();
  EXPECT_EQ(form.translation_pane.FontSize(), translation + 3);
  EXPECT_EQ(form.arabic_pane.FontSize(), arabic + 3);
}

TEST(SearchWindow, ResizeScalesTheComponentsAndUndoesAZoom) {
  Session session;
  SearchWindow& form = session.form();
  const auto resize = [&form](int width, int height) {
    form.Resize(width, height);
    return gui_test::PumpUntil(
        [&] { return form.ClientWidth() == width && form.ClientHeight() == height; });
  };

  // kx = 1.6 (stored 1.60000002384...), ky = 1.25.
  ASSERT_TRUE(resize(1024, 600));
  EXPECT_EQ(form.results.Width(), 358);
  EXPECT_EQ(form.results.Height(), 545);
  EXPECT_EQ(form.results.Top(), 50);
  EXPECT_EQ(form.results.ColumnWidth(1), 340);  // 358 x 19/20, rounded down
  EXPECT_EQ(form.results.ColumnWidth(2), 0);    // the surah number stays hidden
  EXPECT_EQ(form.results.FontSize(), 15);
  EXPECT_EQ(form.results.DefaultRowHeight(), 25);
  EXPECT_EQ(form.unordered_option.Top(), 0);
  EXPECT_EQ(form.unordered_option.Left(), 768);
  EXPECT_EQ(form.ordered_option.Top(), 30);
  EXPECT_EQ(form.next_button.Width(), 160);  // 100 design units, not 110
  EXPECT_EQ(form.next_button.Left(), 851);
  EXPECT_EQ(form.translation_pane.Left(), 358);
  EXPECT_EQ(form.translation_pane.Width(), 665);
  EXPECT_EQ(form.translation_pane.FontSize(), 15);
  EXPECT_EQ(form.arabic_pane.FontSize(), 30);
  EXPECT_EQ(form.link.Left(), 361);

  form.larger_text_button.Click();
  ASSERT_EQ(form.translation_pane.FontSize(), 16);
  // Height 899: ky = 1.872916..., the grid's large font; the zoom is gone.
  ASSERT_TRUE(resize(1366, 899));
  EXPECT_EQ(form.results.Width(), 478);
  EXPECT_EQ(form.results.ColumnWidth(1), 454);
  EXPECT_EQ(form.results.FontSize(), 22);
  EXPECT_EQ(form.results.DefaultRowHeight(), 37);
  EXPECT_EQ(form.next_button.Width(), 213);
  EXPECT_EQ(form.translation_pane.FontSize(), 22);
  EXPECT_EQ(form.arabic_pane.FontSize(), 44);
}
