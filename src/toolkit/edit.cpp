#include "toolkit/edit.h"

#include <gdk/gdkkeysyms.h>

#include "core/base/text.h"
#include "toolkit/dispatch.h"

namespace toolkit {

Edit::Edit(Form& owner, const Placement& placement)
    : Control(owner, placement.name, gtk_entry_new(), nullptr) {
  gtk_entry_set_width_chars(GTK_ENTRY(widget()), 1);
  g_signal_connect(widget(), "key-press-event", G_CALLBACK(OnKeyPressEvent), this);
  SetText(placement.caption);
  SetBounds(placement.bounds);
}

void Edit::SetText(const std::string& text) {
  gtk_entry_set_text(GTK_ENTRY(widget()), core::DisplayUtf8(text).c_str());
}

std::string Edit::Text() const { return gtk_entry_get_text(GTK_ENTRY(widget())); }

void Edit::SetCentred(bool centred) {
  gtk_entry_set_alignment(GTK_ENTRY(widget()), centred ? 0.5f : 0.0f);
}

gboolean Edit::OnKeyPressEvent(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* edit = static_cast<Edit*>(self);
  if (!edit->OnKeyPress) return FALSE;
  char key = 0;
  switch (event->keyval) {
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_ISO_Enter:
      key = '\r';
      break;
    default: {
      const guint32 c = gdk_keyval_to_unicode(event->keyval);
      // Keys with no character, such as the arrows, give 0, and anything past ASCII is left out;
      // the entry still gets both, unreported.
      if (c == 0 || c > 0x7f) return FALSE;
      key = static_cast<char>(c);
    }
  }
  RunHandler([edit, &key] { edit->OnKeyPress(key); });
  // Returned even after a handler error, so the entry still receives the key.
  return FALSE;
}

}  // namespace toolkit
