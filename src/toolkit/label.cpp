#include "toolkit/label.h"

#include "core/base/text.h"
#include "toolkit/dispatch.h"

namespace toolkit {

Label::Label(Form& owner, const Placement& placement)
    : Control(owner, placement.name, gtk_event_box_new(), nullptr), label_(gtk_label_new("")) {
  // The event box has its own window only where a background is wanted.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(widget()), FALSE);
  gtk_container_add(GTK_CONTAINER(widget()), label_);
  gtk_widget_show(label_);
  SetFontTarget(label_);
  gtk_widget_add_events(widget(),
                        GDK_BUTTON_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(widget(), "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(widget(), "enter-notify-event", G_CALLBACK(OnEnter), this);
  g_signal_connect(widget(), "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(widget(), "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect_after(widget(), "expose-event", G_CALLBACK(OnExposeAfter), this);
  SetCaption(placement.caption);
  SetBounds(placement.bounds);
}

void Label::SetCaption(const std::string& caption) {
  gtk_label_set_text(GTK_LABEL(label_), core::DisplayUtf8(caption).c_str());
}

std::string Label::Caption() const { return gtk_label_get_text(GTK_LABEL(label_)); }

void Label::SetBackground(Color color) {
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(widget()), TRUE);
  const GdkColor c = ToGdkColor(color);
  gtk_widget_modify_bg(widget(), GTK_STATE_NORMAL, &c);
  gtk_widget_modify_bg(widget(), GTK_STATE_INSENSITIVE, &c);
}

void Label::SetUnderline(bool underline) {
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_underline_new(underline ? PANGO_UNDERLINE_SINGLE
                                                                        : PANGO_UNDERLINE_NONE));
  gtk_label_set_attributes(GTK_LABEL(label_), attributes);
  pango_attr_list_unref(attributes);
}

void Label::SetFontColor(Color color) {
  font_color_ = color;
  const GdkColor c = ToGdkColor(color);
  gtk_widget_modify_fg(label_, GTK_STATE_NORMAL, &c);
}

void Label::SetFocusable(bool focusable) { gtk_widget_set_can_focus(widget(), focusable); }

GtkWidget* Label::accessible_widget() const {
  return gtk_widget_get_can_focus(widget()) ? widget() : label_;
}

gboolean Label::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  if (!IsActivationKey(event->keyval)) return FALSE;
  RunHandler(static_cast<Label*>(self)->OnClick);
  return TRUE;
}

gboolean Label::OnExposeAfter(GtkWidget* widget, GdkEventExpose* event, gpointer) {
  if (!gtk_widget_has_focus(widget)) return FALSE;
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // With a visible window the label draws relative to it, otherwise to its
  // parent's window.
  const int x = gtk_widget_get_has_window(widget) ? 0 : allocation.x;
  const int y = gtk_widget_get_has_window(widget) ? 0 : allocation.y;
  gtk_paint_focus(gtk_widget_get_style(widget), event->window, gtk_widget_get_state(widget),
                  &event->area, widget, "label", x, y, allocation.width, allocation.height);
  return FALSE;
}

gboolean Label::OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self) {
  if (event->button != 1) return FALSE;
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // A release outside the label (after dragging off it) is no click. With a
  // visible window the event is relative to the label, otherwise to its
  // parent's window.
  double x = event->x;
  double y = event->y;
  if (!gtk_widget_get_has_window(widget)) {
    x -= allocation.x;
    y -= allocation.y;
  }
  if (x < 0 || y < 0 || x >= allocation.width || y >= allocation.height) return FALSE;
  RunHandler(static_cast<Label*>(self)->OnClick);
  return TRUE;
}

gboolean Label::OnEnter(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  RunHandler(static_cast<Label*>(self)->OnMouseEnter);
  return FALSE;
}

gboolean Label::OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  RunHandler(static_cast<Label*>(self)->OnMouseLeave);
  return FALSE;
}

}  // namespace toolkit
