// The application object: title, start of the toolkit, the main window and
// the event loop. The program ends when the main window closes, or when an
// end was requested before the loop was entered.
#pragma once

#include <string>

namespace toolkit {

class Form;

class Application {
 public:
  static Application& Instance();

  void SetTitle(std::string title);
  const std::string& title() const { return title_; }

  // Starts GTK; false when there is no display.
  bool Initialize(int* argc, char*** argv);

  // The first form created becomes the main form.
  void RegisterForm(Form* form);
  Form* main_form() const { return main_form_; }
  void ForgetForm(Form* form);

  // Shows the main form (its show handler runs before any user input) and
  // runs the event loop until the main form closes. An end requested while
  // the form was being shown is honoured at once.
  void Run();

  // Asks the application to end: the loop stops as soon as control returns
  // to it, or is never entered.
  void Terminate();
  bool terminated() const { return terminated_; }
  // Lets a new run start again (tests build several programs in one process).
  void Reset();

 private:
  std::string title_;
  Form* main_form_ = nullptr;
  bool terminated_ = false;
};

}  // namespace toolkit
