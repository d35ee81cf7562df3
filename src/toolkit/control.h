// The base of every component placed on a form: a name (also its GTK widget
// name, so themes and tests can address it), a place in the form's fixed
// frame, a font and the enabled state.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "toolkit/color.h"

namespace toolkit {

class Form;

// Enter (any of its keys) or Space: what presses a button, opens a link
// and chooses a list's row from the keyboard.
bool IsActivationKey(guint keyval);

struct Bounds {
  int left = 0;
  int top = 0;
  int width = -1;  // -1: the size the widget asks for
  int height = -1;
};

// Where a component goes and what it shows from the start: its name (also
// its GTK widget name), its place in the form's frame, and its caption (an
// edit box's first text; empty for none).
struct Placement {
  std::string name{};
  Bounds bounds{};
  std::string caption{};
};

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  const std::string& name() const { return name_; }
  // The widget placed in the form.
  GtkWidget* widget() const { return outer_; }

  void SetBounds(const Bounds& bounds);
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  // The set width or height, or the allocated one when none was set.
  int Width() const;
  int Height() const;

  // Font size in points; the family stays.
  void SetFontSize(int points);
  int FontSize() const;
  // Design fonts are given as character heights in pixels.
  void SetFontHeight(int pixels);
  void SetFontFamily(const std::string& family);
  std::string FontFamily() const;

  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetFocus();
  bool Focused() const;

  // What assistive technology (a screen reader) says the component is.
  void SetAccessibleName(const std::string& name);
  // What a screen reader adds about the component after its name.
  void SetAccessibleDescription(const std::string& description);
  // `label` is the caption that names this component on screen; both ends
  // of the relation are recorded.
  void SetLabelledBy(const Control& label);
  // The accessible object a screen reader meets for this component.
  AtkObject* Accessible() const;

 protected:
  // `outer` is what the form places; `font_target` what the font applies to.
  Control(Form& owner, std::string name, GtkWidget* outer, GtkWidget* font_target);
  void SetFontTarget(GtkWidget* target) {
    font_target_ = target;
    gtk_widget_set_name(target, name_.c_str());
  }
  GtkWidget* font_target() const { return font_target_; }
  virtual void ApplyFont();
  // The widget that takes the keyboard focus.
  virtual GtkWidget* focus_widget() const { return font_target_; }
  // The widget whose accessible object stands for the component: the one
  // taking the focus when it can, else the placed widget.
  virtual GtkWidget* accessible_widget() const;
  const PangoFontDescription* font() const { return font_; }

 private:
  void Place();

  Form& owner_;
  std::string name_;
  GtkWidget* outer_;
  GtkWidget* font_target_;
  PangoFontDescription* font_;
  Bounds bounds_;
};

// Pixels per point of the screen the program runs on.
double ScreenPixelsPerPoint();
GdkColor ToGdkColor(Color color);

}  // namespace toolkit
