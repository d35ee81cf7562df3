// The built program as a screen reader meets it: started with GTK's
// accessibility bridge on its own session bus, read and driven from this
// process through AT-SPI, the keys pressed through the X server. A verse
// shown is read whole from the caret, each action is announced as a showing
// notification with its label, Enter on a result row shows that verse, and
// the program writes no GTK warning meanwhile, not even when every object
// of it is read.
#include <atspi/atspi.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "data_links.h"
#include "x_input.h"
#include "x_windows.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

namespace {

// Runs the main loop (AT-SPI events arrive through it) until `done` holds.
bool WaitFor(const std::function<bool()>& done, double seconds = 20.0) {
  GTimer* timer = g_timer_new();
  bool ok = false;
  while (g_timer_elapsed(timer, nullptr) < seconds) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (done()) {
      ok = true;
      break;
    }
    g_usleep(20000);
  }
  g_timer_destroy(timer);
  return ok;
}

std::string NameOf(AtspiAccessible* object) {
  gchar* name = atspi_accessible_get_name(object, nullptr);
  std::string result = name != nullptr ? name : "";
  g_free(name);
  return result;
}

AtspiRole RoleOf(AtspiAccessible* object) { return atspi_accessible_get_role(object, nullptr); }

// The first object below `root` with this role and name; lists are not
// searched cell by cell.
AtspiAccessible* Find(AtspiAccessible* root, AtspiRole role, const std::string& name) {
  const gint count = atspi_accessible_get_child_count(root, nullptr);
  for (gint i = 0; i < count; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(root, i, nullptr);
    if (child == nullptr) continue;
    if (RoleOf(child) == role && NameOf(child) == name) return child;
    if (RoleOf(child) != ATSPI_ROLE_TABLE) {
      if (AtspiAccessible* found = Find(child, role, name)) {
        g_object_unref(child);
        return found;
      }
    }
    g_object_unref(child);
  }
  return nullptr;
}

// Reads the name and text of `root` and of everything below it; gives the
// number of objects read.
int Review(AtspiAccessible* root) {
  int seen = 1;
  NameOf(root);
  if (AtspiText* text = atspi_accessible_get_text_iface(root)) {
    g_free(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
  }
  const gint count = atspi_accessible_get_child_count(root, nullptr);
  for (gint i = 0; i < count; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(root, i, nullptr);
    if (child == nullptr) continue;
    seen += Review(child);
    g_object_unref(child);
  }
  return seen;
}

std::string TextOf(AtspiAccessible* object, gint from = 0) {
  AtspiText* text = atspi_accessible_get_text_iface(object);
  gchar* content = atspi_text_get_text(text, from, -1, nullptr);
  std::string result = content != nullptr ? content : "";
  g_free(content);
  g_object_unref(text);
  return result;
}

gint CaretOf(AtspiAccessible* object) {
  AtspiText* text = atspi_accessible_get_text_iface(object);
  const gint caret = atspi_text_get_caret_offset(text, nullptr);
  g_object_unref(text);
  return caret;
}

// What the screen reader would say of each notification that shows.
std::vector<std::string> heard;

void OnShowing(AtspiEvent* event, void*) {
  if (event->detail1 == 0 || RoleOf(event->source) != ATSPI_ROLE_NOTIFICATION) return;
  std::string said;
  const gint count = atspi_accessible_get_child_count(event->source, nullptr);
  for (gint i = 0; i < count; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(event->source, i, nullptr);
    if (child == nullptr) continue;
    if (RoleOf(child) == ATSPI_ROLE_LABEL) said += NameOf(child);
    g_object_unref(child);
  }
  heard.push_back(said);
}

class AtspiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(g_getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
    ASSERT_GE(atspi_init(), 0);
    listener_ = atspi_event_listener_new(OnShowing, nullptr, nullptr);
    ASSERT_TRUE(atspi_event_listener_register(listener_, "object:state-changed:showing", nullptr));
    StartWindowManager();
    StartProgram();
    ASSERT_TRUE(WaitFor([&] { return (app_ = FindApplication()) != nullptr; }))
        << "the program never appeared on the accessibility bus";
  }

  void TearDown() override {
    if (app_ != nullptr) g_object_unref(app_);
    atspi_event_listener_deregister(listener_, "object:state-changed:showing", nullptr);
    g_object_unref(listener_);
    for (GPid pid : {program_, window_manager_}) x_windows::Stop(pid);
    if (error_fd_ >= 0) close(error_fd_);
    data_links::RemoveFolder(work_);
  }

  // The keys go where a window manager puts the keyboard focus: into the
  // window last opened.
  void StartWindowManager() {
    ASSERT_NE(screen_.display(), nullptr) << "no X display; run under xvfb-run";
    const std::string problem =
        x_windows::StartWindowManager(screen_.display(), &window_manager_, 20.0);
    ASSERT_TRUE(problem.empty()) << problem;
  }

  void StartProgram() {
    ASSERT_NO_FATAL_FAILURE(
        data_links::MakeFolder("kelvanta-atspi-XXXXXX", KELVANTA_DATA_DIR, &work_));
    // A desktop with a screen reader running loads these two modules.
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "GTK_MODULES", "gail:atk-bridge", TRUE);
    env = g_environ_unsetenv(env, "NO_AT_BRIDGE");
    data_links::StartIn(work_, KELVANTA_PROGRAM, env, &program_, &error_fd_, arguments_);
    g_strfreev(env);
  }

  AtspiAccessible* FindApplication() {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    AtspiAccessible* found = nullptr;
    const gint count = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < count && found == nullptr; ++i) {
      AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
      if (app == nullptr) continue;
      if (atspi_accessible_get_process_id(app, nullptr) == static_cast<guint>(program_)) {
        found = app;
      } else {
        g_object_unref(app);
      }
    }
    g_object_unref(desktop);
    return found;
  }

  // Waits for the component with this role and name in the program.
  AtspiAccessible* Wait(AtspiRole role, const std::string& name) {
    AtspiAccessible* found = nullptr;
    WaitFor([&] { return (found = Find(app_, role, name)) != nullptr; });
    return found;
  }

  void SetText(AtspiAccessible* field, const std::string& text) {
    AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(field);
    ASSERT_NE(editable, nullptr);
    EXPECT_TRUE(atspi_editable_text_set_text_contents(editable, text.c_str(), nullptr));
    g_object_unref(editable);
  }

  void Press(AtspiAccessible* button) {
    AtspiAction* action = atspi_accessible_get_action_iface(button);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);
  }

  // A key pressed and released at the X server, as from the keyboard.
  void PressKey(KeySym key) {
    ASSERT_NE(XKeysymToKeycode(screen_.display(), key), 0);
    screen_.Key(key);
  }

  // Waits for the next announcement and gives it.
  std::string NextHeard() {
    const std::size_t before = heard.size();
    WaitFor([&] { return heard.size() > before; });
    return heard.size() > before ? heard.back() : "";
  }

  std::string ErrorOutput() {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(error_fd_, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    return text;
  }

  std::vector<std::string> arguments_;  // the program's, set before SetUp
  std::string work_;
  x_windows::Screen screen_;
  GPid window_manager_ = 0;
  GPid program_ = 0;
  gint error_fd_ = -1;
  AtspiEventListener* listener_ = nullptr;
  AtspiAccessible* app_ = nullptr;
};

TEST_F(AtspiTest, VersesAreReadWholeAndActionsAnnounced) {
  AtspiAccessible* surah = Wait(ATSPI_ROLE_TEXT, "Nomor surat");
  ASSERT_NE(surah, nullptr);
  AtspiAccessible* verse = Find(app_, ATSPI_ROLE_TEXT, "Nomor ayat");
  AtspiAccessible* show = Find(app_, ATSPI_ROLE_PUSH_BUTTON, "Tampilkan");
  AtspiAccessible* next = Find(app_, ATSPI_ROLE_PUSH_BUTTON, "Berikutnya");
  AtspiAccessible* arabic = Find(app_, ATSPI_ROLE_TEXT, "Teks Arab");
  AtspiAccessible* translation = Find(app_, ATSPI_ROLE_TEXT, "Terjemahan");
  for (AtspiAccessible* found : {verse, show, next, arabic, translation}) ASSERT_NE(found, nullptr);

  // Go to 2:255: the panes are read from the start, the whole verse, and
  // the verse is announced.
  SetText(surah, "2");
  SetText(verse, "255");
  Press(show);
  const std::string announced = NextHeard();
  EXPECT_EQ(announced.rfind("(2/255) ", 0), 0u) << announced;
  for (AtspiAccessible* pane : {arabic, translation}) {
    SCOPED_TRACE(NameOf(pane));
    const std::string whole = TextOf(pane);
    EXPECT_GT(g_utf8_strlen(whole.c_str(), -1), 300);
    EXPECT_EQ(CaretOf(pane), 0);
    EXPECT_EQ(TextOf(pane, CaretOf(pane)), whole);
  }
  EXPECT_EQ(TextOf(translation), announced);

  Press(next);
  EXPECT_EQ(NextHeard().rfind("(2/256) ", 0), 0u);
  EXPECT_EQ(CaretOf(arabic), 0);

  // A search is announced with the rows it found; Enter on the first row
  // shows its verse.
  Press(Find(app_, ATSPI_ROLE_PUSH_BUTTON, "Pencarian"));
  AtspiAccessible* query = Wait(ATSPI_ROLE_TEXT, "Kata yang dicari");
  ASSERT_NE(query, nullptr);
  SetText(query, "shabiin");
  Press(Find(app_, ATSPI_ROLE_PUSH_BUTTON, "Cari Latin"));
  const std::string found = NextHeard();
  AtspiAccessible* results = Find(app_, ATSPI_ROLE_TABLE, "Hasil pencarian");
  ASSERT_NE(results, nullptr);
  AtspiTable* table = atspi_accessible_get_table_iface(results);
  const gint rows = atspi_table_get_n_rows(table, nullptr);
  ASSERT_GT(rows, 1);
  EXPECT_EQ(found, std::to_string(rows) + " ayat ditemukan");
  EXPECT_EQ(atspi_table_get_n_columns(table, nullptr), 2);
  AtspiAccessible* first = atspi_table_get_accessible_at(table, 0, 0, nullptr);
  const std::string label = NameOf(first);  // "Al Baqarah (2)/62"
  g_object_unref(first);
  g_object_unref(table);

  AtspiComponent* component = atspi_accessible_get_component_iface(results);
  ASSERT_TRUE(atspi_component_grab_focus(component, nullptr));
  g_object_unref(component);
  ASSERT_TRUE(WaitFor([&] {
    AtspiStateSet* states = atspi_accessible_get_state_set(results);
    const bool focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
    g_object_unref(states);
    return focused;
  }));
  PressKey(XK_Return);
  const std::string chosen = NextHeard();
  const std::size_t open = label.rfind('(');
  ASSERT_NE(open, std::string::npos) << label;
  const std::string prefix = "(" + label.substr(open + 1, label.find(')', open) - open - 1) + "/" +
                             label.substr(label.rfind('/') + 1) + ") ";
  EXPECT_EQ(chosen.rfind(prefix, 0), 0u) << chosen << " after Enter on " << label;

  for (AtspiAccessible* object : {surah, verse, show, next, arabic, translation, query, results}) {
    g_object_unref(object);
  }

  // A review of every object of the program, every cell of its lists
  // included, as a screen reader's flat review reads them.
  EXPECT_GT(Review(app_), 500);

  kill(program_, SIGTERM);
  waitpid(program_, nullptr, 0);
  program_ = 0;
  const std::string errors = ErrorOutput();
  EXPECT_EQ(errors.find("-WARNING"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("-CRITICAL"), std::string::npos) << errors;
}

// Started with a verse after a toolkit option, the reader opens on it: each
// list has its row selected and in view, both panes hold the verse, and
// nothing is written to standard error (a warning would have ended the
// program: the option makes warnings fatal).
class AtspiStartVerseTest : public AtspiTest {
 protected:
  AtspiStartVerseTest() { arguments_ = {"--g-fatal-warnings", "2:255"}; }
};

TEST_F(AtspiStartVerseTest, OpensOnTheVerseInBothListsAndPanes) {
  AtspiAccessible* translation = Wait(ATSPI_ROLE_TEXT, "Terjemahan");
  ASSERT_NE(translation, nullptr);
  AtspiAccessible* arabic = Find(app_, ATSPI_ROLE_TEXT, "Teks Arab");
  ASSERT_NE(arabic, nullptr);
  EXPECT_TRUE(WaitFor([&] { return TextOf(translation).rfind("(2/255) ", 0) == 0; }))
      << TextOf(translation);
  EXPECT_GT(g_utf8_strlen(TextOf(arabic).c_str(), -1), 300);

  struct List {
    const char* name;
    gint row;  // from 0
    const char* cell;
  };
  for (const List& list : {List{"Daftar surat", 1, "2"}, List{"Daftar ayat", 254, "255"}}) {
    SCOPED_TRACE(list.name);
    AtspiAccessible* grid = Find(app_, ATSPI_ROLE_TABLE, list.name);
    ASSERT_NE(grid, nullptr);
    AtspiTable* table = atspi_accessible_get_table_iface(grid);
    ASSERT_NE(table, nullptr);
    GArray* selected = atspi_table_get_selected_rows(table, nullptr);
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->len, 1u);
    EXPECT_EQ(g_array_index(selected, gint, 0), list.row);
    g_array_free(selected, TRUE);
    AtspiAccessible* cell = atspi_table_get_accessible_at(table, list.row, 0, nullptr);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(NameOf(cell), list.cell);
    AtspiStateSet* states = atspi_accessible_get_state_set(cell);
    EXPECT_TRUE(atspi_state_set_contains(states, ATSPI_STATE_SHOWING)) << "row not in view";
    g_object_unref(states);
    g_object_unref(cell);
    g_object_unref(table);
    g_object_unref(grid);
  }
  g_object_unref(translation);
  g_object_unref(arabic);

  EXPECT_EQ(waitpid(program_, nullptr, WNOHANG), 0) << "the program ended";
  kill(program_, SIGTERM);
  waitpid(program_, nullptr, 0);
  program_ = 0;
  EXPECT_EQ(ErrorOutput(), "");
}

}  // namespace
