// The web link shown in the reader, search and help windows, and opening a
// web address in the user's browser.
#pragma once

#include <functional>
#include <string>

#include "toolkit/label.h"

// A web link: yellow and underlined, blue while the pointer is over it; a
// click, or Enter or Space while it has the focus, opens the address
// `address` gives then. Its font comes from the window's design table.
void SetUpWebLink(toolkit::Label& link, std::function<std::string()> address);

// Finds the web browser, prints the lookup line and starts the browser on
// the address. Raises an error naming the program when it cannot start.
void OpenWebAddress(const std::string& address);
