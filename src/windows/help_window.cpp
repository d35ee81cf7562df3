#include "windows/help_window.h"

#include "core/product/product.h"
#include "design/help_text.h"
#include "design/layout.h"
#include "windows/pictures.h"
#include "windows/web_link.h"

namespace {

using Part = core::HelpPart;

}  // namespace

HelpWindow::HelpWindow(const core::Session& session)
    : Form(FormDesignOf(core::kHelpFrame)),
      help_text(*this, Placed(Part::kHelpText)),
      link(*this, Placed(Part::kLink)),
      session_(session) {
  SetIcon(NewBookWithLensIcon());
  ApplyDesignFonts<Part>([this](Part part) { return ControlOf(part); });
  help_text.SetReadOnly(true);
  help_text.SetLanguage("id");  // the notes are in Indonesian
  // The help link's address is assembled anew at each click.
  SetUpWebLink(link, [this] { return core::AssembleHelpLinkAddress(session_.chars); });
  link.SetAccessibleDescription(core::AssembleHelpLinkAddress(session_.chars));
  SetTabOrder({&help_text, &link});
  DescribeForScreenReaders<Part>([this](Part part) { return ControlOf(part); });

  OnShow = [this] { OnShown(); };
  OnResize = [this] { OnResized(); };
}

HelpWindow::~HelpWindow() = default;

PartControl HelpWindow::ControlOf(Part part) {
  switch (part) {
    case Part::kHelpText:
      return help_text;
    case Part::kLink:
      return link;
    case Part::kCount:
      break;
  }
  return help_text;  // not reached: every part is listed above
}

void HelpWindow::ShowRequested() {
  help_requested_ = true;
  Show();
}

void HelpWindow::OnShown() {
  SetColor(toolkit::kMoneyGreen);
  SetCaption(session_.title_text);
  FillHelpText();
}

void HelpWindow::OnResized() {
  const core::HelpLayout layout = core::HelpWindowLayout(ClientWidth(), ClientHeight());
  ApplyLayout(layout[Part::kHelpText], help_text);
  FillHelpText();
  ApplyLayout(layout[Part::kLink], link);
}

void HelpWindow::FillHelpText() {
  help_text.Clear();
  for (const std::string& line :
       core::HelpLines(help_requested_, core::AssembleHelpClosingTexts(session_.chars))) {
    help_text.AppendLine(line);
  }
}
