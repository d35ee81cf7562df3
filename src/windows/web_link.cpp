#include "windows/web_link.h"

#include <cstdio>

#include "core/base/browser.h"
#include "toolkit/process.h"

void SetUpWebLink(toolkit::Label& link, std::function<std::string()> address) {
  link.SetBackground(toolkit::kYellow);
  link.SetUnderline(true);
  link.OnClick = [address = std::move(address)] { OpenWebAddress(address()); };
  // Reached with Tab and opened with Enter or Space, as a click does; a
  // screen reader announces it as a link.
  link.SetFocusable(true);
  atk_object_set_role(link.Accessible(), ATK_ROLE_LINK);
  link.OnMouseEnter = [&link] { link.SetFontColor(toolkit::kBlue); };
  link.OnMouseLeave = [&link] { link.SetFontColor(toolkit::kBlack); };
}

void OpenWebAddress(const std::string& address) {
  const core::BrowserLookup lookup = core::FindDefaultBrowser();
  // Through stdio: the C++ streams would bring their locale machinery into
  // the program for this one line.
  const std::string line = core::BrowserDebugLine(lookup) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  const std::string params = core::SubstituteAddress(lookup.params_template, address);
  toolkit::StartDetached(core::BrowserArguments(lookup.path, params));
}
