/*
 * Ties the GTK main loop to one main form. A form must be registered before Run, and a set
 * terminated flag keeps later runs out of the loop until Reset.
 */
#include "toolkit/application.h"

#include <glib.h>
#include <gtk/gtk.h>

#include "toolkit/form.h"

namespace toolkit {

Application& Application::Instance() {
  static Application instance;
  return instance;
}

void Application::SetTitle(std::string title) {
  title_ = std::move(title);
  g_set_application_name(title_.c_str());
}

bool Application::Initialize(int* argc, char*** argv) {
  return gtk_init_check(argc, argv) != FALSE;
}

void Application::RegisterForm(Form* form) {
  if (main_form_ == nullptr) main_form_ = form;
}

void Application::ForgetForm(Form* form) {
  if (main_form_ == form) main_form_ = nullptr;
}

void Application::Run() {
  if (main_form_ == nullptr) return;
  if (!terminated_) main_form_->Show();
  if (terminated_) return;
  gtk_main();
}

void Application::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  // At level 0 no loop exists to quit; the flag alone then makes Run return before gtk_main.
  if (gtk_main_level() > 0) gtk_main_quit();
}

void Application::Reset() {
  terminated_ = false;
  main_form_ = nullptr;
}

}  // namespace toolkit
