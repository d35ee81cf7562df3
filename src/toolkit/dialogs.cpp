#include "toolkit/dialogs.h"

#include <gtk/gtk.h>

#include <utility>

#include "core/base/text.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace toolkit {
namespace {

// A local static is built on first use, so a sink can be set even during static initialisation
// elsewhere.
MessageSink& message_sink() {
  static MessageSink sink;
  return sink;
}

ErrorSink& error_sink() {
  static ErrorSink sink;
  return sink;
}

// Dialogs sit above the window the user is working in.
GtkWindow* ActiveWindow() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* active = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (gtk_window_is_active(window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
      active = window;
      break;
    }
  }
  // Frees the list alone; the windows in it still belong to GTK.
  g_list_free(toplevels);
  // No window of this program may be active, for instance while the user works in another one; a
  // visible main form then serves as parent.
  if (active == nullptr) {
    Form* main_form = Application::Instance().main_form();
    if (main_form != nullptr && main_form->Visible()) active = GTK_WINDOW(main_form->window());
  }
  return active;
}

GtkWidget* NewDialog(GtkMessageType type, GtkButtonsType buttons, const std::string& text) {
  const std::string shown = core::DisplayUtf8(text);
  GtkWidget* dialog =
      gtk_message_dialog_new(ActiveWindow(), GTK_DIALOG_MODAL, type, buttons, "%s", shown.c_str());
  const std::string& title = Application::Instance().title();
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  return dialog;
}

}  // namespace

void SetMessageSink(MessageSink sink) { message_sink() = std::move(sink); }
void SetErrorSink(ErrorSink sink) { error_sink() = std::move(sink); }

void ShowMessage(const std::string& text) {
  if (message_sink()) {
    message_sink()(text);
    return;
  }
  GtkWidget* dialog = NewDialog(GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, text);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

ErrorChoice ShowErrorDialog(const std::string& text) {
  if (error_sink()) return error_sink()(text);
  GtkWidget* dialog = NewDialog(GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, text);
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog), "Tekan OK untuk melanjutkan, atau Akhiri untuk menutup program.");
  gtk_dialog_add_button(GTK_DIALOG(dialog), "Akhiri", GTK_RESPONSE_REJECT);
  gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_OK, GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Only the Akhiri button ends the program. Closing the dialog or pressing Escape yields another
  // response and counts as going on.
  return response == GTK_RESPONSE_REJECT ? ErrorChoice::kEndProgram : ErrorChoice::kGoOn;
}

}  // namespace toolkit
