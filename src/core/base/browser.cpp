#include "core/base/browser.h"

#include <glib.h>

#include <stdexcept>

namespace core {

namespace {

// In order of preference: the desktop's own opener first, then the
// Debian-style alternatives, then two common browsers by name.
constexpr const char* kCandidates[] = {"xdg-open", "x-www-browser", "sensible-browser", "firefox",
                                       "chromium"};

// Every candidate takes the address as its single argument; the quotes keep
// an address with spaces in one piece when the command line is split.
constexpr std::string_view kParamsTemplate = "\"%s\"";

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (!g_ascii_isspace(c)) return false;
  }
  return true;
}

}  // namespace

BrowserLookup FindDefaultBrowser() {
  BrowserLookup lookup;
  lookup.params_template = kParamsTemplate;
  for (const char* name : kCandidates) {
    gchar* found = g_find_program_in_path(name);
    if (found != nullptr) {
      lookup.path = found;
      g_free(found);
      break;
    }
  }
  return lookup;
}

std::string BrowserDebugLine(const BrowserLookup& lookup) {
  return "Path=" + lookup.path + " Params=" + lookup.params_template;
}

std::string SubstituteAddress(std::string_view params_template, std::string_view address) {
  std::string result(params_template);
  const std::size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, address);
  return result;
}

std::vector<std::string> BrowserArguments(std::string_view path, std::string_view params) {
  std::vector<std::string> args;
  // The browser path is taken whole rather than split, so a path holding a
  // space still names one program.
  if (!path.empty()) {
    args.emplace_back(path);
    if (IsBlank(params)) return args;
  }
  // Only splitting: no shell runs and nothing is expanded.
  const std::string line(params);
  gint argc = 0;
  gchar** argv = nullptr;
  GError* error = nullptr;
  if (!g_shell_parse_argv(line.c_str(), &argc, &argv, &error)) {
    std::string message = error != nullptr ? error->message : "cannot split the command line";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  for (gint i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  g_strfreev(argv);
  return args;
}

}  // namespace core
