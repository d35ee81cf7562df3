// The two dialogs every window uses: the plain message box with one OK
// button, and the error dialog that reports an error escaping a handler.
// Each has a seam so tests can record texts instead of blocking.
#pragma once

#include <functional>
#include <string>

namespace toolkit {

// Shows `text` in a modal box with one OK button; returns when closed.
void ShowMessage(const std::string& text);

enum class ErrorChoice { kGoOn, kEndProgram };

// Shows an error in the error dialog; the user may go on or end the program.
ErrorChoice ShowErrorDialog(const std::string& text);

// With a sink set, the texts go to it and no dialog is shown.
using MessageSink = std::function<void(const std::string&)>;
using ErrorSink = std::function<ErrorChoice(const std::string&)>;
void SetMessageSink(MessageSink sink);
void SetErrorSink(ErrorSink sink);

}  // namespace toolkit
