// A text label that sizes itself to its caption. It can be given an opaque
// background band and an underline (the look of a web link) and reports
// clicks and the mouse entering and leaving it. A focusable label takes
// the keyboard focus like a button: Enter or Space clicks it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/control.h"

namespace toolkit {

class Label : public Control {
 public:
  // A width or height of -1 in the placement: the caption's own.
  Label(Form& owner, const Placement& placement);

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  // Opaque background behind the caption.
  void SetBackground(Color color);
  void SetUnderline(bool underline);
  void SetFontColor(Color color);
  // The font colour set last, or none while the theme's colour is used.
  std::optional<Color> FontColor() const { return font_color_; }

  // Tab reaches the label, which then shows a focus line, and Enter or
  // Space run the click event.
  void SetFocusable(bool focusable);

  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

 protected:
  GtkWidget* focus_widget() const override { return widget(); }
  // A plain caption is read as text; a focusable one as itself.
  GtkWidget* accessible_widget() const override;

 private:
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnEnter(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnLeave(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnExposeAfter(GtkWidget* widget, GdkEventExpose* event, gpointer self);

  GtkWidget* label_;
  std::optional<Color> font_color_;
};

}  // namespace toolkit
