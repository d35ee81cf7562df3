/*
 * Wraps a GTK button so that a user's click and a call to Click both end in RunHandler with
 * OnClick. The signal is connected with the object as its data, which is what the base destructor
 * matches to disconnect it.
 */
#include "toolkit/button.h"

#include "toolkit/dispatch.h"

namespace toolkit {

Button::Button(Form& owner, const Placement& placement)
    : Control(owner, placement.name, gtk_button_new_with_label(placement.caption.c_str()),
              nullptr) {
  // GTK does not pass a modified font down to children, so the inner label must be the target.
  SetFontTarget(gtk_bin_get_child(GTK_BIN(widget())));
  g_signal_connect(widget(), "clicked", G_CALLBACK(OnClicked), this);
  SetBounds(placement.bounds);
}

Button::Button(Form& owner, const Placement& placement, GdkPixbuf* picture)
    : Control(owner, placement.name, gtk_button_new(), nullptr) {
  GtkWidget* image = gtk_image_new_from_pixbuf(picture);
  gtk_container_add(GTK_CONTAINER(widget()), image);
  gtk_widget_show(image);
  SetFontTarget(widget());
  g_signal_connect(widget(), "clicked", G_CALLBACK(OnClicked), this);
  SetBounds(placement.bounds);
}

std::string Button::Caption() const {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget()));
  // A picture button holds an image, so its caption is empty.
  if (child == nullptr || !GTK_IS_LABEL(child)) return "";
  return gtk_label_get_text(GTK_LABEL(child));
}

void Button::Click() { RunHandler(OnClick); }

void Button::OnClicked(GtkButton*, gpointer self) { static_cast<Button*>(self)->Click(); }

}  // namespace toolkit
