// A read-only multi-line text pane with character attributes: clear, append
// a line, read a line, read the attributes at a character position, and
// apply attributes to a range of characters. Positions count characters of
// the shown text, from 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"

namespace toolkit {

enum class Alignment { kLeft, kRight, kCentre };

struct TextAttributes {
  std::string family;
  int size = 0;  // points
  Color color{};
  bool bold = false;
};

class RichMemo : public Control {
 public:
  // The placement's caption is not used: a pane starts empty.
  RichMemo(Form& owner, const Placement& placement);

  // Empties the pane: no lines at all.
  void Clear();
  // Adds a line at the end. Bytes that are not valid UTF-8 show as U+FFFD.
  // In a read-only pane the caret stays at the start of the text.
  void AppendLine(std::string_view text);
  // The caret's place, in characters from the start.
  long CaretPosition() const;
  // Number of lines; the pane starts with one empty line.
  int LineCount() const { return line_count_; }
  // Line i as shown; empty text when there is no such line.
  std::string Line(int index) const;
  std::string Text() const;
  long CharCount() const;

  // The attributes of the character at `position`: the pane's font, with
  // whatever an applied range sets on that character. Beyond the end of
  // the text the pane's own attributes are reported.
  TextAttributes GetTextAttributes(long position) const;
  // Gives `length` characters from `start` the attributes' family, size,
  // colour and weight; in a pane that keeps its shapes, the colour only.
  void SetTextAttributes(long start, long length, const TextAttributes& attributes);

  // Marks only recolour the text, drawn over it in place: the text stays
  // one run in the pane's font, so letters joined across a mark's edge
  // stay joined (GTK2 shapes every run of attributes on its own).
  void SetKeepsShapes(bool keeps);

  // Where paragraphs sit on screen, whatever their writing direction.
  void SetAlignment(Alignment alignment);
  // A read-only pane draws no caret, yet the arrow keys still move it
  // through the text (a screen reader reads where it goes).
  void SetReadOnly(bool read_only);
  void SetWordWrap(bool wrap);
  // The language of all the pane's text, now and after any change ("ar",
  // "id"), so that assistive technology reads it with the right voice.
  void SetLanguage(const std::string& language);

  GtkTextView* view() const { return view_; }
  GtkTextBuffer* buffer() const { return buffer_; }

 protected:
  GtkWidget* focus_widget() const override { return GTK_WIDGET(view_); }

 private:
  void JustifyLine(int line);
  void JustifyAll();
  static gboolean OnExposeAfter(GtkWidget* widget, GdkEventExpose* event, gpointer self);
  static void OnMoveCursor(GtkTextView* view, GtkMovementStep step, gint count, gboolean extend,
                           gpointer self);
  static void OnMoveCursorAfter(GtkTextView* view, GtkMovementStep step, gint count,
                                gboolean extend, gpointer self);

  struct Recoloured {
    long start = 0;
    long end = 0;
    Color color{};
  };

  GtkTextView* view_;
  GtkTextBuffer* buffer_;
  int line_count_ = 1;
  Alignment alignment_ = Alignment::kLeft;
  bool keeps_shapes_ = false;
  bool read_only_ = false;
  std::vector<Recoloured> recoloured_;
};

}  // namespace toolkit
