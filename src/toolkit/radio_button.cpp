/*
 * Wraps a GTK radio button as a Control; the group is settled at construction and the checked
 * state lives in the widget.
 */
#include "toolkit/radio_button.h"

namespace toolkit {

namespace {
GtkWidget* NewRadio(RadioButton* group, const std::string& caption) {
  if (group == nullptr) return gtk_radio_button_new_with_label(nullptr, caption.c_str());
  return gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(group->widget()),
                                                     caption.c_str());
}
}  // namespace

RadioButton::RadioButton(Form& owner, const Placement& placement, RadioButton* group)
    : Control(owner, placement.name, NewRadio(group, placement.caption), nullptr) {
  // The caption is drawn by the button's child label, so the font belongs there.
  SetFontTarget(gtk_bin_get_child(GTK_BIN(widget())));
  SetBounds(placement.bounds);
}

bool RadioButton::Checked() const {
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget())) != FALSE;
}

void RadioButton::SetChecked(bool checked) {
  // Checking one button unchecks the group's previous choice.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget()), checked);
}

}  // namespace toolkit
