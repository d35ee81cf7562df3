// The one place every event handler runs through: an error that escapes a
// handler is reported in the error dialog and the program goes on (or ends,
// if the user chooses so).
#pragma once

#include <functional>

namespace toolkit {

void RunHandler(const std::function<void()>& handler);

}  // namespace toolkit
