// Finding the user's web browser and building the argument vector that
// opens an address in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct BrowserLookup {
  std::string path;             // full file name, empty when none was found
  std::string params_template;  // holds "%s" once where the address goes
};

// The first of xdg-open, x-www-browser, sensible-browser, firefox and
// chromium found in PATH; the template is "%s" in double quotes.
BrowserLookup FindDefaultBrowser();

// "Path=" + path + " Params=" + template, the line printed on each click.
std::string BrowserDebugLine(const BrowserLookup& lookup);

// The template with its first "%s" replaced by the address.
std::string SubstituteAddress(std::string_view params_template, std::string_view address);

// The argument vector of the command line "path params": pieces split at
// white space, a piece in double quotes counting as one argument without
// its quotes. The browser path itself is always one argument, even when it
// holds a space. Raises std::runtime_error when the parameters cannot be
// split (an unmatched quote) or give nothing to run.
std::vector<std::string> BrowserArguments(std::string_view path, std::string_view params);

}  // namespace core
