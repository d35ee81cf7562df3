// What a screen reader hears, checked through ATK as it reads the windows:
// panes read from the start of their text, rows chosen with Enter, Space or
// an activation, what an action did announced, the lists' real columns,
// and a review of every object of a window that neither warns nor moves
// the focus.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/text.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "core/scripture/verses.h"
#include "harness.h"
#include "toolkit/form.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

std::string NameOf(AtkObject* object) {
  const char* name = atk_object_get_name(object);
  return name != nullptr ? name : "";
}

bool HasState(AtkObject* object, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool has = atk_state_set_contains_state(states, state) != FALSE;
  g_object_unref(states);
  return has;
}

// Listens to the whole program as the accessibility bridge does (the
// global event listeners of ATK) and keeps what a screen reader would
// present: the labels of a notification that shows, and whether any
// active-descendant change would move its idea of the focus (a screen
// reader follows one only when the list or the cell is focused).
class Listener {
 public:
  Listener() {
    showing_ = atk_add_global_event_listener(OnStateChange, "Gtk:AtkObject:state-change");
    descendant_ =
        atk_add_global_event_listener(OnDescendant, "Gtk:AtkObject:active-descendant-changed");
    current_ = this;
  }
  ~Listener() {
    for (const auto& [source, child] : descendants_) {
      g_object_unref(source);
      g_object_unref(child);
    }
    atk_remove_global_event_listener(showing_);
    atk_remove_global_event_listener(descendant_);
    current_ = nullptr;
  }

  std::vector<std::string> announcements;

 private:
  static gboolean OnStateChange(GSignalInvocationHint*, guint count, const GValue* values,
                                gpointer) {
    if (current_ == nullptr || count < 3) return TRUE;
    AtkObject* source = ATK_OBJECT(g_value_get_object(&values[0]));
    if (g_strcmp0(g_value_get_string(&values[1]), "showing") != 0 ||
        !g_value_get_boolean(&values[2]) || atk_object_get_role(source) != ATK_ROLE_NOTIFICATION) {
      return TRUE;
    }
    std::string heard;
    for (gint i = 0; i < atk_object_get_n_accessible_children(source); ++i) {
      AtkObject* child = atk_object_ref_accessible_child(source, i);
      if (atk_object_get_role(child) == ATK_ROLE_LABEL && HasState(child, ATK_STATE_SHOWING)) {
        heard += NameOf(child);
      }
      g_object_unref(child);
    }
    current_->announcements.push_back(heard);
    return TRUE;
  }

  // Kept to be judged afterwards, as a screen reader judges an event when
  // it comes to it, after the program has finished what it was doing.
  static gboolean OnDescendant(GSignalInvocationHint*, guint count, const GValue* values,
                               gpointer) {
    if (current_ == nullptr || count < 2) return TRUE;
    AtkObject* source = ATK_OBJECT(g_value_get_object(&values[0]));
    auto* child = static_cast<AtkObject*>(g_value_get_pointer(&values[1]));
    if (child == nullptr) return TRUE;
    current_->descendants_.emplace_back(ATK_OBJECT(g_object_ref(source)),
                                        ATK_OBJECT(g_object_ref(child)));
    return TRUE;
  }

 public:
  // The lists whose active-descendant changes would move the focus.
  std::vector<std::string> FocusMoves() const {
    std::vector<std::string> moves;
    for (const auto& [source, child] : descendants_) {
      if (HasState(source, ATK_STATE_FOCUSED) || HasState(child, ATK_STATE_FOCUSED)) {
        moves.push_back(NameOf(source));
      }
    }
    return moves;
  }

 private:
  std::vector<std::pair<AtkObject*, AtkObject*>> descendants_;
  static Listener* current_;
  guint showing_ = 0;
  guint descendant_ = 0;
};
Listener* Listener::current_ = nullptr;

// What "read all" reads: the text from the caret to the end.
std::string FromCaret(toolkit::RichMemo& pane) {
  AtkText* text = ATK_TEXT(pane.Accessible());
  gchar* rest = atk_text_get_text(text, atk_text_get_caret_offset(text), -1);
  std::string result = rest;
  g_free(rest);
  return result;
}

class ScreenReaderTest : public gui_test::ProgramTest {
 protected:
  SearchWindow& OpenSearch() {
    reader().search_button.Click();
    gui_test::Pump();
    return program().search_window();
  }
  void GoTo(const char* surah, const char* verse) {
    reader().go_to_surah.SetText(surah);
    reader().go_to_verse.SetText(verse);
    reader().show_button.Click();
  }
  static std::string Line(int surah, int verse) {
    return "(" + std::to_string(surah) + "/" + std::to_string(verse) + ") " +
           gui_test::FixtureTranslation(surah, verse);
  }
};

// Every way of filling a pane leaves its caret at the start, so reading
// from the caret reads all of it.
TEST_F(ScreenReaderTest, FilledPanesAreReadFromTheStart) {
  struct Case {
    const char* how;
    std::function<void()> fill;
    std::function<std::vector<toolkit::RichMemo*>()> panes;
  };
  auto reader_panes = [this] {
    return std::vector<toolkit::RichMemo*>{&reader().arabic_pane, &reader().translation_pane};
  };
  auto search_panes = [this] {
    SearchWindow& search = program().search_window();
    return std::vector<toolkit::RichMemo*>{&search.arabic_pane, &search.translation_pane};
  };
  const Case cases[] = {
      {"verse list",
       [this] {
         gui_test::ClickGridRow(reader().surah_list.view(), 2);
         gui_test::ClickGridRow(reader().verse_list.view(), 255);
       },
       reader_panes},
      {"go-to", [this] { GoTo("2", "255"); }, reader_panes},
      {"next", [this] { reader().next_button.Click(); }, reader_panes},
      {"previous", [this] { reader().previous_button.Click(); }, reader_panes},
      {"search hit with marks",
       [this] {
         SearchWindow& search = OpenSearch();
         search.query.SetText("ayat 25");
         search.latin_search_button.Click();
         gui_test::ClickGridRow(search.results.view(), 1);
       },
       search_panes},
      {"search next", [this] { program().search_window().next_button.Click(); }, search_panes},
      {"help text", [this] { reader().help_button.Click(); },
       [this] { return std::vector<toolkit::RichMemo*>{&program().help_window().help_text}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.fill();
    gui_test::Pump();
    for (toolkit::RichMemo* pane : c.panes()) {
      SCOPED_TRACE(pane->name());
      ASSERT_GT(pane->CharCount(), 0);
      EXPECT_EQ(pane->CaretPosition(), 0);
      EXPECT_EQ(FromCaret(*pane), pane->Text());
    }
  }
  EXPECT_EQ(program().help_window().help_text.LineCount(), 34);
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

// In a read-only pane the keys move the caret, line by line and to either
// end, and still no caret is drawn.
TEST_F(ScreenReaderTest, KeysMoveTheUndrawnCaretOfAPane) {
  reader().help_button.Click();
  gui_test::Pump();
  toolkit::RichMemo& help = program().help_window().help_text;
  GtkWidget* view = GTK_WIDGET(help.view());
  gtk_widget_grab_focus(view);
  gui_test::Pump();
  ASSERT_EQ(help.CaretPosition(), 0);

  gui_test::DeliverKey(view, GDK_Down);
  gui_test::DeliverKey(view, GDK_Down);
  GtkTextIter third_line;
  gtk_text_buffer_get_iter_at_line(help.buffer(), &third_line, 2);
  EXPECT_EQ(help.CaretPosition(), gtk_text_iter_get_offset(&third_line));

  // The caret as a screen reader finds it, at the line it reads.
  AtkText* text = ATK_TEXT(help.Accessible());
  const gint caret = atk_text_get_caret_offset(text);
  EXPECT_EQ(caret, gtk_text_iter_get_offset(&third_line));
  gchar* line = atk_text_get_text(text, caret, caret + g_utf8_strlen(help.Line(2).c_str(), -1));
  EXPECT_EQ(line, help.Line(2));
  g_free(line);

  gui_test::DeliverKey(view, GDK_Up);
  gtk_text_buffer_get_iter_at_line(help.buffer(), &third_line, 1);
  EXPECT_EQ(help.CaretPosition(), gtk_text_iter_get_offset(&third_line));
  EXPECT_FALSE(gtk_text_view_get_cursor_visible(help.view()));
}

// Enter and Space on the focused row, and an activation by assistive
// technology, choose the row as a click does.
TEST_F(ScreenReaderTest, EnterSpaceAndActivationChooseTheFocusedRow) {
  core::Session& state = app_.session();
  ReaderWindow& r = reader();
  GtkWidget* surahs = GTK_WIDGET(r.surah_list.view());
  GtkWidget* verses = GTK_WIDGET(r.verse_list.view());

  gtk_widget_grab_focus(surahs);
  r.surah_list.SetRow(3);
  gui_test::DeliverKey(surahs, GDK_Return);
  EXPECT_EQ(state.current_surah, 3);
  EXPECT_EQ(r.verse_list.RowCount(), core::VerseCount(3) + 1);

  gtk_widget_grab_focus(verses);
  r.verse_list.SetRow(7);
  gui_test::DeliverKey(verses, GDK_space);
  EXPECT_EQ(state.current_verse, 7);
  EXPECT_EQ(r.translation_pane.Text(), Line(3, 7));

  SearchWindow& search = OpenSearch();
  search.query.SetText("ayat 62");
  search.latin_search_button.Click();
  ASSERT_GE(search.results.RowCount(), 3);
  GtkWidget* results = GTK_WIDGET(search.results.view());
  gtk_widget_grab_focus(results);
  search.results.SetRow(2);
  gui_test::DeliverKey(results, GDK_KP_Enter);
  EXPECT_EQ(search.translation_pane.Text(),
            Line(std::stoi(search.results.Cell(2, 2)), std::stoi(search.results.Cell(3, 2))));

  // The row of the first cell, activated through its action.
  AtkObject* cell = atk_table_ref_at(ATK_TABLE(search.results.Accessible()), 0, 0);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(ATK_IS_ACTION(cell));
  gint activate = -1;
  for (gint i = 0; i < atk_action_get_n_actions(ATK_ACTION(cell)); ++i) {
    if (g_strcmp0(atk_action_get_name(ATK_ACTION(cell), i), "activate") == 0) activate = i;
  }
  ASSERT_GE(activate, 0);
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(cell), activate));
  gui_test::PumpUntil([&] { return search.results.Row() == 1; });
  g_object_unref(cell);
  EXPECT_EQ(search.results.Row(), 1);
  EXPECT_EQ(search.translation_pane.Text(),
            Line(std::stoi(search.results.Cell(2, 1)), std::stoi(search.results.Cell(3, 1))));
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

// A list given the focus puts its cursor on the first row; the first Down
// moves on from there and chooses the row it lands on.
TEST_F(ScreenReaderTest, FirstDownIntoAListMovesAndChooses) {
  core::Session& state = app_.session();
  ReaderWindow& r = reader();
  GtkWidget* toplevel = r.window();
  GtkWidget* surahs = GTK_WIDGET(r.surah_list.view());
  gtk_widget_grab_focus(surahs);
  ASSERT_EQ(r.surah_list.Row(), 1);
  ASSERT_EQ(state.current_surah, 0);  // the focus alone chooses nothing

  gui_test::DeliverKey(toplevel, GDK_Down);
  EXPECT_EQ(r.surah_list.Row(), 2);
  EXPECT_EQ(state.current_surah, 2);

  gui_test::DeliverKey(toplevel, GDK_Tab);  // into the new verse list
  ASSERT_TRUE(gtk_widget_has_focus(GTK_WIDGET(r.verse_list.view())));
  EXPECT_EQ(state.current_verse, 0);
  gui_test::DeliverKey(toplevel, GDK_Down);
  EXPECT_EQ(r.verse_list.Row(), 2);
  EXPECT_EQ(state.current_verse, 2);
  EXPECT_EQ(r.translation_pane.Text(), Line(2, 2));
}

// Each action that changes a pane or a list is announced, with nothing
// added to what the windows show.
TEST_F(ScreenReaderTest, ActionsAreAnnounced) {
  ReaderWindow& r = reader();
  AtkObject* window = gtk_widget_get_accessible(r.window());
  const gint children = atk_object_get_n_accessible_children(window);
  Listener heard;

  GoTo("2", "255");
  r.next_button.Click();
  r.previous_button.Click();
  r.previous_button.Click();
  gui_test::ClickGridRow(r.surah_list.view(), 114);
  gui_test::ClickGridRow(r.verse_list.view(), 6);
  GoTo("115", "1");  // refused: nothing changes, nothing is said
  EXPECT_EQ(heard.announcements, (std::vector<std::string>{Line(2, 255), Line(2, 256), Line(2, 255),
                                                           Line(2, 254), Line(114, 6)}));
  EXPECT_EQ(atk_object_get_n_accessible_children(window), children);

  SearchWindow& search = OpenSearch();
  heard.announcements.clear();
  search.query.SetText("ayat 62");
  search.latin_search_button.Click();
  const int rows = search.results.RowCount() - 1;
  ASSERT_GT(rows, 1);
  search.query.SetText("tidak ada di mana pun");
  search.latin_search_button.Click();
  search.query.SetText("ayat 62");
  gui_test::SendKey(search.query.widget(), GDK_Return);
  GtkWidget* results = GTK_WIDGET(search.results.view());
  gtk_widget_grab_focus(results);
  search.results.SetRow(1);
  gui_test::DeliverKey(results, GDK_Return);
  search.next_button.Click();
  const int surah = std::stoi(search.results.Cell(2, 1));
  const int verse = std::stoi(search.results.Cell(3, 1));
  EXPECT_EQ(
      heard.announcements,
      (std::vector<std::string>{
          std::to_string(rows) + " ayat ditemukan", "Tidak ada ayat yang ditemukan",
          std::to_string(rows) + " ayat ditemukan", Line(surah, verse), Line(surah, verse + 1)}));
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Masukkan bilangan antara 1 s/d 114"});
}

// The lists tell their real columns, without the empty one that takes the
// room left over; the search modes are named as a group; each link
// describes its address.
TEST_F(ScreenReaderTest, ListsColumnsGroupAndLinksAsSeen) {
  SearchWindow& search = OpenSearch();
  struct Case {
    toolkit::StringGrid& grid;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {reader().surah_list, {"No", "Surat"}},
      {reader().verse_list, {"Ayat"}},
      {search.results, {"Surat", "Ayat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid.name());
    AtkTable* table = ATK_TABLE(c.grid.Accessible());
    std::vector<std::string> titles;
    for (gint i = 0; i < atk_table_get_n_columns(table); ++i) {
      AtkObject* header = atk_table_get_column_header(table, i);
      titles.push_back(header != nullptr ? NameOf(header) : "");
    }
    EXPECT_EQ(titles, c.titles);
  }

  for (toolkit::Control* option : {&search.ordered_option, &search.unordered_option}) {
    AtkRelationSet* relations = atk_object_ref_relation_set(option->Accessible());
    AtkRelation* labelled =
        atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    ASSERT_NE(labelled, nullptr) << option->name();
    GPtrArray* targets = atk_relation_get_target(labelled);
    ASSERT_EQ(targets->len, 1u);
    EXPECT_EQ(NameOf(ATK_OBJECT(g_ptr_array_index(targets, 0))), "Cara pencarian");
    g_object_unref(relations);
  }

  reader().help_button.Click();
  gui_test::Pump();
  for (toolkit::Label* link : {&reader().link, &search.link, &program().help_window().link}) {
    const char* description = atk_object_get_description(link->Accessible());
    EXPECT_STREQ(description, "www.dadovuv.co.id") << link->name();
  }
}

// A screen reader following the mouse asks what is at a point of a list:
// the cell on a row, and nothing below the last row, where GTK would
// otherwise warn (a warning fails the test run).
TEST_F(ScreenReaderTest, APointBelowTheLastRowHoldsNothing) {
  gui_test::ClickGridRow(reader().surah_list.view(), 1);  // seven verses
  gui_test::Pump();
  GtkTreeView* view = reader().verse_list.view();
  AtkComponent* list = ATK_COMPONENT(reader().verse_list.Accessible());
  gint x = 0, y = 0, width = 0, height = 0;
  atk_component_get_extents(list, &x, &y, &width, &height, ATK_XY_WINDOW);
  GdkRectangle first_row{};
  GtkTreePath* first = gtk_tree_path_new_first();
  gtk_tree_view_get_background_area(view, first, nullptr, &first_row);
  gtk_tree_path_free(first);
  gint row_x = 0, row_y = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(view, 0, first_row.y + first_row.height / 2,
                                                    &row_x, &row_y);
  ASSERT_LT(row_y + 7 * first_row.height, height - 4);

  AtkObject* cell = atk_component_ref_accessible_at_point(list, x + 10, y + row_y, ATK_XY_WINDOW);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(NameOf(cell), "1");
  g_object_unref(cell);
  EXPECT_EQ(atk_component_ref_accessible_at_point(list, x + 10, y + height - 4, ATK_XY_WINDOW),
            nullptr);
  EXPECT_EQ(atk_component_ref_accessible_at_point(list, x + 10, y + height - 4, ATK_XY_SCREEN),
            nullptr);
}

// Everything a screen reader's review of a whole window reads, every cell
// of its lists included: GTK warns of nothing (a warning fails the test
// run) and the focus stays where the keyboard has it.
void Review(AtkObject* object, int* seen) {
  if (ATK_IS_TEXT(object)) {
    gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
    g_free(text);
  }
  const gint count = atk_object_get_n_accessible_children(object);
  for (gint i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (child == nullptr) continue;
    ++*seen;
    NameOf(child);
    if (HasState(child, ATK_STATE_SHOWING)) Review(child, seen);
    g_object_unref(child);
  }
}

TEST_F(ScreenReaderTest, ReviewingAWindowWarnsOfNothingAndLeavesTheFocus) {
  ReaderWindow& r = reader();
  gui_test::ClickGridRow(r.surah_list.view(), 2);
  gui_test::ClickGridRow(r.verse_list.view(), 5);
  SearchWindow& search = OpenSearch();
  search.query.SetText("ayat 6");
  search.latin_search_button.Click();
  gui_test::ClickGridRow(search.results.view(), 2);
  search.Hide();
  r.SetEnabled(true);

  struct Case {
    toolkit::Form& window;
    toolkit::Control& focused;
  };
  const Case cases[] = {
      {r, r.arabic_pane},
      {search, search.translation_pane},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.name());
    c.window.Show();
    gui_test::Pump();
    c.focused.SetFocus();
    gui_test::Pump();
    Listener heard;
    for (int round = 0; round < 2; ++round) {
      int seen = 0;
      Review(gtk_widget_get_accessible(c.window.window()), &seen);
      EXPECT_GT(seen, 500);
      gui_test::Pump();
    }
    EXPECT_EQ(heard.FocusMoves(), std::vector<std::string>{});
    EXPECT_TRUE(c.focused.Focused());
  }
}

// The lists' data rows in view, first and last (1..), or {0, 0}.
std::pair<int, int> RowsInView(const toolkit::StringGrid& list) {
  GtkTreePath* first = nullptr;
  GtkTreePath* last = nullptr;
  if (!gtk_tree_view_get_visible_range(list.view(), &first, &last)) return {0, 0};
  const std::pair<int, int> rows{gtk_tree_path_get_indices(first)[0] + 1,
                                 gtk_tree_path_get_indices(last)[0] + 1};
  gtk_tree_path_free(first);
  gtk_tree_path_free(last);
  return rows;
}

// Started at a verse, the reader is as if the user had chosen its surah and
// then the verse in the lists: both lists on their rows and scrolled to
// them, the verse list focused, the verse shown and announced as choosing
// it announces it, and nothing else said.
TEST(OpeningAtAVerse, IsChoosingItInTheLists) {
  for (const core::Verse verse : {core::Verse{2, 255}, core::Verse{114, 6}, core::Verse{50, 30}}) {
    SCOPED_TRACE(core::VerseLabel(verse));
    gui_test::FixtureDir dir;
    gui_test::DialogRecorder dialogs;
    gui_test::TestProgram app(dir, /*show=*/false);
    ReaderWindow& r = app.program->reader_window();
    Listener heard;
    // What the reader shows once it runs, taken before it is closed.
    struct Seen {
      ReaderWindow* reader = nullptr;
      int surah_row = 0, verse_row = 0;
      std::pair<int, int> surahs_in_view, verses_in_view;
      bool verse_list_focused = false;
    } seen;
    seen.reader = &r;
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* seen = static_cast<Seen*>(data);
          ReaderWindow& r = *seen->reader;
          seen->surah_row = r.surah_list.Row();
          seen->verse_row = r.verse_list.Row();
          seen->surahs_in_view = RowsInView(r.surah_list);
          seen->verses_in_view = RowsInView(r.verse_list);
          seen->verse_list_focused =
              gtk_window_get_focus(GTK_WINDOW(r.window())) == GTK_WIDGET(r.verse_list.view());
          r.Close();
          return G_SOURCE_REMOVE;
        },
        &seen);
    app.program->Run(verse);

    EXPECT_EQ(seen.surah_row, verse.surah);
    EXPECT_EQ(seen.verse_row, verse.verse);
    EXPECT_EQ(r.verse_list.RowCount(), core::VerseCount(verse.surah) + 1);
    // In view with rows on both sides, unless the list ends there.
    const struct {
      int row, rows;
      std::pair<int, int> in_view;
    } lists[] = {{verse.surah, core::kSurahCount, seen.surahs_in_view},
                 {verse.verse, core::VerseCount(verse.surah), seen.verses_in_view}};
    for (const auto& list : lists) {
      EXPECT_TRUE(list.in_view.first < list.row || list.in_view.first == 1) << list.row;
      EXPECT_TRUE(list.in_view.second > list.row || list.in_view.second == list.rows) << list.row;
    }
    EXPECT_TRUE(seen.verse_list_focused);
    EXPECT_EQ(app.session().current_surah, verse.surah);
    EXPECT_EQ(app.session().current_verse, verse.verse);
    const std::string line = "(" + core::Decimal(verse.surah) + "/" + core::Decimal(verse.verse) +
                             ") " + gui_test::FixtureTranslation(verse.surah, verse.verse);
    EXPECT_EQ(r.translation_pane.Text(), line);
    EXPECT_EQ(r.arabic_pane.Text(), gui_test::FixtureArabic(verse.surah, verse.verse));
    EXPECT_EQ(heard.announcements, std::vector<std::string>{line});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
  }
}

}  // namespace
