#include "harness.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/base/text.h"
#include "core/data/data_check.h"
#include "core/scripture/catalogue.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "windows/reader_window.h"

namespace gui_test {

void Pump() {
  for (int round = 0; round < 3; ++round) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_flush();
  }
}

bool PumpUntil(const std::function<bool()>& done, double seconds) {
  GTimer* timer = g_timer_new();
  bool ok = false;
  while (g_timer_elapsed(timer, nullptr) < seconds) {
    Pump();
    if (done()) {
      ok = true;
      break;
    }
    g_usleep(10 * 1000);
  }
  g_timer_destroy(timer);
  return ok;
}

namespace {
void RemoveTree(const std::string& path) {
  GDir* dir = g_dir_open(path.c_str(), 0, nullptr);
  if (dir != nullptr) {
    while (const char* name = g_dir_read_name(dir)) {
      const std::string child = path + "/" + name;
      if (g_file_test(child.c_str(), G_FILE_TEST_IS_DIR) &&
          !g_file_test(child.c_str(), G_FILE_TEST_IS_SYMLINK)) {
        RemoveTree(child);
      } else {
        g_remove(child.c_str());
      }
    }
    g_dir_close(dir);
  }
  g_rmdir(path.c_str());
}
}  // namespace

TempWorkDir::TempWorkDir() {
  gchar* previous = g_get_current_dir();
  previous_ = previous;
  g_free(previous);
  gchar* made = g_dir_make_tmp("kelvanta-gui-XXXXXX", nullptr);
  path_ = made;
  g_free(made);
  if (g_chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
}

TempWorkDir::~TempWorkDir() {
  if (g_chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
  RemoveTree(path_);
}

void TempWorkDir::Write(const std::string& name, const std::string& content) const {
  std::ofstream out(File(name), std::ios::binary);
  out << content;
}

std::string TempWorkDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string FixtureTranslation(int surah, int verse) {
  return "terjemah " + core::Decimal(surah) + " ayat " + core::Decimal(verse);
}

// Arabic letters, so the pane's right-to-left handling is exercised.
std::string FixtureArabic(int surah, int verse) {
  return "\xd8\xa8\xd8\xb3\xd9\x85 " + core::Decimal(surah) + ":" + core::Decimal(verse);
}

std::string FixtureHeading(int surah) {
  return "\xd8\xb3\xd9\x88\xd8\xb1\xd8\xa9 " + core::Decimal(surah);
}

void WriteFixtureData(const TempWorkDir& dir) {
  std::string headings;
  std::string translation;
  std::string arabic;
  for (int s = 1; s <= core::kSurahCount; ++s) {
    headings += FixtureHeading(s) + "\n";
    for (int v = 1; v <= core::VerseCount(s); ++v) {
      translation += FixtureTranslation(s, v) + "\n";
      arabic += FixtureArabic(s, v) + "\n";
    }
  }
  dir.Write(kHeadingsFile, headings);
  dir.Write(kTranslationFile, translation);
  dir.Write(kArabicFile, arabic);
}

core::ReferenceDigests DigestsOf(const TempWorkDir& dir) {
  core::ReferenceDigests digests;
  const std::string empty = core::FileDigest(dir.File("no-such-file"));
  for (int i = 0; i < core::kDataFileCount; ++i) {
    digests.first_pass[i] = empty;
    const std::string file = dir.File(core::kDataFiles[i].name);
    digests.second_pass[i] =
        g_file_test(file.c_str(), G_FILE_TEST_EXISTS) ? core::FileDigest(file) : "missing";
  }
  return digests;
}

DialogRecorder::DialogRecorder() {
  toolkit::SetMessageSink([this](const std::string& text) { messages.push_back(text); });
  toolkit::SetErrorSink([this](const std::string& text) {
    errors.push_back(text);
    return toolkit::ErrorChoice::kGoOn;
  });
}

DialogRecorder::~DialogRecorder() {
  toolkit::SetMessageSink(nullptr);
  toolkit::SetErrorSink(nullptr);
}

void Search(SearchWindow& form, const std::string& query, core::WordOrder mode,
            core::SearchScript script) {
  form.query.SetText(query);
  (mode == core::WordOrder::kPhrase ? form.ordered_option : form.unordered_option).SetChecked(true);
  (script == core::SearchScript::kLatin ? form.latin_search_button : form.arabic_search_button)
      .Click();
}

SearchWindow& OpenSearchAndSearch(Program& program, const std::string& query, core::WordOrder mode,
                                  core::SearchScript script) {
  program.reader_window().search_button.Click();
  SearchWindow& form = program.search_window();
  Search(form, query, mode, script);
  return form;
}

toolkit::Control* FindByWidgetName(const toolkit::Form& form, std::string_view widget_name) {
  for (toolkit::Control* control : form.controls()) {
    if (control->name() == widget_name) return control;
  }
  return nullptr;
}

TestProgram::TestProgram(const TempWorkDir& dir, bool show, bool fixture_digests) {
  toolkit::Application::Instance().Reset();
  program = std::make_unique<Program>();
  if (fixture_digests) program->set_reference_digests(DigestsOf(dir));
  if (show) {
    program->reader_window().Show();
    Pump();
  }
}

TestProgram::~TestProgram() {
  program.reset();
  Pump();
  toolkit::Application::Instance().Reset();
}

Screenshot::Screenshot(GdkWindow* window, int width, int height) {
  Pump();
  gdk_window_process_all_updates();
  Pump();
  gdk_drawable_get_size(window, &width_, &height_);
  if (width >= 0) width_ = std::min(width_, width);
  if (height >= 0) height_ = std::min(height_, height);
  if (width_ <= 0 || height_ <= 0) return;
  pixbuf_ = gdk_pixbuf_get_from_drawable(nullptr, window, nullptr, 0, 0, 0, 0, width_, height_);
}

Screenshot::~Screenshot() {
  if (pixbuf_ != nullptr) g_object_unref(pixbuf_);
}

Screenshot::Rgb Screenshot::At(int x, int y) const {
  const guchar* p = gdk_pixbuf_get_pixels(pixbuf_) + y * gdk_pixbuf_get_rowstride(pixbuf_) +
                    x * gdk_pixbuf_get_n_channels(pixbuf_);
  return {p[0], p[1], p[2]};
}

void SendKey(GtkWidget* widget, guint keyval) {
  gtk_widget_grab_focus(widget);
  DeliverKey(widget, keyval);
}

void DeliverKey(GtkWidget* widget, guint keyval) {
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint n_keys = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n_keys) &&
        n_keys > 0) {
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    gtk_widget_event(widget, event);
    gdk_event_free(event);
  }
  Pump();
}

void ClickAt(GtkWidget* widget, GdkWindow* window, int x, int y) {
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    event->button.device = gdk_device_get_core_pointer();
    gint origin_x = 0, origin_y = 0;
    gdk_window_get_origin(window, &origin_x, &origin_y);
    event->button.x_root = origin_x + x;
    event->button.y_root = origin_y + y;
    if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
    gtk_widget_event(widget, event);
    gdk_event_free(event);
  }
  Pump();
}

void ClickGridRow(GtkTreeView* view, int row) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(row - 1, -1);
  gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
  Pump();
  GdkRectangle area;
  // The first visible column holds the point.
  GtkTreeViewColumn* column = nullptr;
  for (GList *columns = gtk_tree_view_get_columns(view), *item = columns; item != nullptr;
       item = item->next) {
    if (column == nullptr && gtk_tree_view_column_get_visible(GTK_TREE_VIEW_COLUMN(item->data))) {
      column = GTK_TREE_VIEW_COLUMN(item->data);
    }
    if (item->next == nullptr) g_list_free(columns);
  }
  gtk_tree_view_get_cell_area(view, path, column, &area);
  gtk_tree_path_free(path);
  ClickAt(GTK_WIDGET(view), gtk_tree_view_get_bin_window(view), area.x + area.width / 2,
          area.y + area.height / 2);
}

void Cross(GtkWidget* widget, bool enter) {
  GdkEvent* event = gdk_event_new(enter ? GDK_ENTER_NOTIFY : GDK_LEAVE_NOTIFY);
  event->crossing.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->crossing.send_event = TRUE;
  event->crossing.time = GDK_CURRENT_TIME;
  event->crossing.detail = GDK_NOTIFY_ANCESTOR;
  event->crossing.mode = GDK_CROSSING_NORMAL;
  gtk_widget_event(widget, event);
  gdk_event_free(event);
  Pump();
}

}  // namespace gui_test
