#include "toolkit/button.h"

#include "toolkit/dispatch.h"

namespace toolkit {

Button::Button(Form& owner, std::string name, const std::string& caption, const Bounds& bounds)
    : Control(owner, std::move(name), gtk_button_new_with_label(caption.c_str()), nullptr) {
  SetFontTarget(gtk_bin_get_child(GTK_BIN(widget())));
  g_signal_connect(widget(), "clicked", G_CALLBACK(OnClicked), this);
  SetBounds(bounds);
}

Button::Button(Form& owner, std::string name, GdkPixbuf* picture, const Bounds& bounds)
    : Control(owner, std::move(name), gtk_button_new(), nullptr) {
  GtkWidget* image = gtk_image_new_from_pixbuf(picture);
  gtk_container_add(GTK_CONTAINER(widget()), image);
  gtk_widget_show(image);
  SetFontTarget(widget());
  g_signal_connect(widget(), "clicked", G_CALLBACK(OnClicked), this);
  SetBounds(bounds);
}

std::string Button::Caption() const {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget()));
  if (child == nullptr || !GTK_IS_LABEL(child)) return "";
  return gtk_label_get_text(GTK_LABEL(child));
}

void Button::Click() { RunHandler(OnClick); }

void Button::OnClicked(GtkButton*, gpointer self) { static_cast<Button*>(self)->Click(); }

}  // namespace toolkit
