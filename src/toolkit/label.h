// A text label that sizes itself to its caption. It can be given an opaque
// background band and an underline (the look of a web link) and reports
// clicks and the mouse entering and leaving it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/control.h"

namespace toolkit {

class Label : public Control {
 public:
  Label(Form& owner, std::string name, const std::string& caption, int left, int top);

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  // Opaque background behind the caption.
  void SetBackground(Color color);
  void SetUnderline(bool underline);
  void SetFontColor(Color color);
  // The font colour set last, or none while the theme's colour is used.
  std::optional<Color> FontColor() const { return font_color_; }

  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

 private:
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnEnter(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnLeave(GtkWidget* widget, GdkEventCrossing* event, gpointer self);

  GtkWidget* label_;
  std::optional<Color> font_color_;
};

}  // namespace toolkit
