/*
 * Keeps a GTK widget's place, font, focus and accessibility in step with a component object that
 * its form positions. Setters store the new value first, then push it to GTK through Place or
 * ApplyFont. The font description holds just the fields set here, so the theme supplies the rest,
 * and the getters fall back to the theme's style in the same way. The object owns a reference to
 * the outer widget from construction to destruction.
 */
#include "toolkit/control.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>

#include "toolkit/form.h"

namespace toolkit {

double ScreenPixelsPerPoint() {
  GdkScreen* screen = gdk_screen_get_default();
  double dpi = screen != nullptr ? gdk_screen_get_resolution(screen) : -1.0;
  // GDK reports -1 when no resolution is set. The fallback of 96 gives 96 / 72 = 1.33 pixels per
  // point.
  if (dpi <= 0) dpi = 96.0;
  return dpi / 72.0;
}

GdkColor ToGdkColor(Color color) {
  GdkColor c{};
  // GDK channels have 16 bits; 257 maps 255 to exactly 65535 and 192 to 49344.
  c.red = static_cast<guint16>(color.red * 257);
  c.green = static_cast<guint16>(color.green * 257);
  c.blue = static_cast<guint16>(color.blue * 257);
  return c;
}

Control::Control(Form& owner, std::string name, GtkWidget* outer, GtkWidget* font_target)
    : owner_(owner),
      name_(std::move(name)),
      outer_(outer),
      font_target_(font_target != nullptr ? font_target : outer),
      font_(pango_font_description_new()) {
  gtk_widget_set_name(outer_, name_.c_str());
  if (font_target_ != outer_) gtk_widget_set_name(font_target_, name_.c_str());
  // Turns the floating reference into one of our own, released in the destructor, so outer_
  // remains a valid pointer even if its container lets go of it first.
  g_object_ref_sink(outer_);
  owner_.AddControl(*this);
}

namespace {
// Signals of a widget and of everything inside it stop reaching `data`.
void DisconnectTree(GtkWidget* widget, gpointer data) {
  // Matches on the data pointer alone, so handlers for different signals go in one call, provided
  // they were connected with this object as data.
  g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, data);
  if (GTK_IS_CONTAINER(widget)) {
    // forall also visits a container's internal children, which foreach would skip.
    gtk_container_forall(
        GTK_CONTAINER(widget), [](GtkWidget* child, gpointer d) { DisconnectTree(child, d); },
        data);
  }
}
}  // namespace

Control::~Control() {
  // The window is destroyed after its components; by then no signal of
  // theirs may reach this object.
  DisconnectTree(outer_, this);
  pango_font_description_free(font_);
  g_object_unref(outer_);
}

void Control::Place() {
  owner_.MoveControl(*this, bounds_.left, bounds_.top);
  gtk_widget_set_size_request(outer_, bounds_.width, bounds_.height);
}

// Unlike the single setters, this places the widget even when nothing changed, so a first call
// with default bounds still reaches the form.
void Control::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  Place();
}

void Control::SetLeft(int left) {
  if (bounds_.left == left) return;
  bounds_.left = left;
  Place();
}

void Control::SetTop(int top) {
  if (bounds_.top == top) return;
  bounds_.top = top;
  Place();
}

void Control::SetWidth(int width) {
  if (bounds_.width == width) return;
  bounds_.width = width;
  Place();
}

void Control::SetHeight(int height) {
  if (bounds_.height == height) return;
  bounds_.height = height;
  Place();
}

int Control::Width() const {
  // A negative width means none was set; GTK then measures the widget, which works even before it
  // has been allocated any space.
  if (bounds_.width >= 0) return bounds_.width;
  GtkRequisition requisition;
  gtk_widget_size_request(outer_, &requisition);
  return requisition.width;
}

int Control::Height() const {
  if (bounds_.height >= 0) return bounds_.height;
  GtkRequisition requisition;
  gtk_widget_size_request(outer_, &requisition);
  return requisition.height;
}

void Control::SetFontSize(int points) {
  // A font set again unchanged would still be measured and loaded anew.
  const bool in_points =
      (pango_font_description_get_set_fields(font_) & PANGO_FONT_MASK_SIZE) != 0 &&
      !pango_font_description_get_size_is_absolute(font_);
  // Pango stores sizes in units of 1/1024, so 10 points is 10240. An absolute size with that same
  // number means pixels and must not count as equal, hence the in_points test.
  if (in_points && pango_font_description_get_size(font_) == points * PANGO_SCALE) return;
  pango_font_description_set_size(font_, points * PANGO_SCALE);
  ApplyFont();
}

int Control::FontSize() const {
  // Our own size when one was set, the theme's otherwise.
  const PangoFontDescription* in_force =
      (pango_font_description_get_set_fields(font_) & PANGO_FONT_MASK_SIZE) != 0
          ? font_
          : gtk_widget_get_style(font_target_)->font_desc;
  const int size = pango_font_description_get_size(in_force);
  if (pango_font_description_get_size_is_absolute(in_force)) {
    // Converts pixels back to points: at 96 dpi a height of 16 pixels is stored as 16384, and 16 /
    // 1.33 gives 12.
    return static_cast<int>(std::lround(size / PANGO_SCALE / ScreenPixelsPerPoint()));
  }
  return size / PANGO_SCALE;
}

void Control::SetFontHeight(int pixels) {
  pango_font_description_set_absolute_size(font_, pixels * PANGO_SCALE);
  ApplyFont();
}

void Control::SetFontFamily(const std::string& family) {
  pango_font_description_set_family(font_, family.c_str());
  ApplyFont();
}

std::string Control::FontFamily() const {
  const char* family = pango_font_description_get_family(font_);
  if (family == nullptr)
    family = pango_font_description_get_family(gtk_widget_get_style(font_target_)->font_desc);
  return family != nullptr ? family : "";
}

void Control::ApplyFont() { gtk_widget_modify_font(font_target_, font_); }

void Control::SetEnabled(bool enabled) { gtk_widget_set_sensitive(outer_, enabled); }

// Takes the parents into account: the result is false while a containing widget is insensitive,
// even after SetEnabled(true).
bool Control::Enabled() const { return gtk_widget_is_sensitive(outer_) != FALSE; }

void Control::SetFocus() { gtk_widget_grab_focus(focus_widget()); }

bool Control::Focused() const { return gtk_widget_has_focus(focus_widget()) != FALSE; }

GtkWidget* Control::accessible_widget() const {
  GtkWidget* focusable = focus_widget();
  return gtk_widget_get_can_focus(focusable) ? focusable : outer_;
}

AtkObject* Control::Accessible() const { return gtk_widget_get_accessible(accessible_widget()); }

void Control::SetAccessibleName(const std::string& name) {
  atk_object_set_name(Accessible(), name.c_str());
}

void Control::SetAccessibleDescription(const std::string& description) {
  atk_object_set_description(Accessible(), description.c_str());
}

void Control::SetLabelledBy(const Control& label) {
  AtkObject* labelled = Accessible();
  AtkObject* caption = label.Accessible();
  atk_object_add_relationship(labelled, ATK_RELATION_LABELLED_BY, caption);
  atk_object_add_relationship(caption, ATK_RELATION_LABEL_FOR, labelled);
}

bool IsActivationKey(guint keyval) {
  // The main keys and the keypad send different key values, so both are listed.
  switch (keyval) {
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_ISO_Enter:
    case GDK_space:
    case GDK_KP_Space:
      return true;
    default:
      return false;
  }
}

}  // namespace toolkit
