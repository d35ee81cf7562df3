// Test harness for the real windows: a temporary working directory with
// small data files, a program built in it with recorded messages and
// errors, and helpers to let GTK process what the tests did.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/product/data_files.h"
#include "core/search/exact_search.h"
#include "design/session.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
#include "windows/program.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace gui_test {

// Lets GTK handle every pending event (drawing, resizes, signals).
void Pump();
// Waits up to `seconds` until `done` holds, pumping events meanwhile.
bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0);

// A fresh temporary folder made the working directory; the old one comes
// back and the folder is removed when it goes.
class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

// The data files' names, as the program's table has them.
inline const std::string kHeadingsFile = core::DataFileName(core::DataFileRole::kHeadings);
inline const std::string kTranslationFile = core::DataFileName(core::DataFileRole::kTranslation);
inline const std::string kArabicFile = core::DataFileName(core::DataFileRole::kArabic);

// The fixture texts: line n of the verse files belongs to surah s verse v.
std::string FixtureTranslation(int surah, int verse);
std::string FixtureArabic(int surah, int verse);
std::string FixtureHeading(int surah);
// Writes the three fixture data files into the working directory.
void WriteFixtureData(const TempWorkDir& dir);
// Reference digests matching whatever data files the directory now holds.
core::ReferenceDigests DigestsOf(const TempWorkDir& dir);

// Records the texts of message boxes and error dialogs while it lives.
class DialogRecorder {
 public:
  DialogRecorder();
  ~DialogRecorder();
  std::vector<std::string> messages;
  std::vector<std::string> errors;
};

// A program on the fixture data (or whatever `dir` holds), its reader
// window shown (checks and loading done) unless told otherwise.
struct TestProgram {
  explicit TestProgram(const TempWorkDir& dir, bool show = true, bool fixture_digests = true);
  ~TestProgram();
  std::unique_ptr<Program> program;
  core::Session& session() { return program->session(); }
};

// A fresh working directory holding the fixture data files.
struct FixtureDir : TempWorkDir {
  FixtureDir() { WriteFixtureData(*this); }
};

// The set-up most window tests share: a program on the fixture data, its
// reader window shown, the dialogs it opens recorded.
class ProgramTest : public ::testing::Test {
 protected:
  Program& program() { return *app_.program; }
  ReaderWindow& reader() { return app_.program->reader_window(); }

  FixtureDir dir_;
  DialogRecorder dialogs_;
  TestProgram app_{dir_};
};

// What a window shows once everything pending is drawn, from its top left
// corner: `width` x `height` pixels, or the whole window when they are -1.
class Screenshot {
 public:
  struct Rgb {
    guchar r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
  };
  explicit Screenshot(GdkWindow* window, int width = -1, int height = -1);
  ~Screenshot();
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool ok() const { return pixbuf_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const;

 private:
  GdkPixbuf* pixbuf_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Types the query, picks the mode and clicks "Cari Latin" or "Cari Arab".
void Search(SearchWindow& form, const std::string& query, core::WordOrder mode,
            core::SearchScript script = core::SearchScript::kLatin);
// Opens the search window with the reader's "Pencarian" and searches there.
SearchWindow& OpenSearchAndSearch(Program& program, const std::string& query, core::WordOrder mode,
                                  core::SearchScript script = core::SearchScript::kLatin);

// The component of `form` with this GTK widget name, or null.
toolkit::Control* FindByWidgetName(const toolkit::Form& form, std::string_view widget_name);

// Synthesised input, delivered through GTK like the real thing.
void SendKey(GtkWidget* widget, guint keyval);
// A key press and release handed to the widget as they are, as the X
// server hands a window its keys: a window passes them to its focused
// component or moves the focus.
void DeliverKey(GtkWidget* widget, guint keyval);
// A left click (press and release) at a point of the widget's own window.
void ClickAt(GtkWidget* widget, GdkWindow* window, int x, int y);
// A left click in the middle of data row `row` (1..) of a grid's view.
void ClickGridRow(GtkTreeView* view, int row);
// The mouse entering or leaving a widget.
void Cross(GtkWidget* widget, bool enter);

}  // namespace gui_test
