/*
 * Keeps anything a handler throws from unwinding into the GTK callback that ran it.
 */
#include "toolkit/dispatch.h"

#include <exception>
#include <string>

#include "toolkit/application.h"
#include "toolkit/dialogs.h"

namespace toolkit {

void RunHandler(const std::function<void()>& handler) {
  // An unset event is an empty function; calling it would throw std::bad_function_call.
  if (!handler) return;
  std::string error;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "Kesalahan yang tidak dikenal";
  }
  if (ShowErrorDialog(error) == ErrorChoice::kEndProgram) Application::Instance().Terminate();
}

}  // namespace toolkit
