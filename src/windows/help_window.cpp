#include "windows/help_window.h"

#include <glib-object.h>

#include "core/help_text.h"
#include "core/layout.h"
#include "core/product.h"
#include "windows/accessibility.h"
#include "windows/pictures.h"
#include "windows/web_link.h"

namespace {

using Part = core::HelpPart;

const toolkit::FormDesign kDesign{.name = "Bantuan",
                                  .client_width = 640,
                                  .client_height = 480,
                                  .left = 230,
                                  .top = 18,
                                  .stays_on_top = true};

}  // namespace

HelpWindow::HelpWindow(const core::Session& session)
    : Form(kDesign),
      help_text(*this, WidgetName(Part::kHelpText), DesignBounds(Part::kHelpText)),
      link(*this, WidgetName(Part::kLink), std::string(core::kMakerWebAddress),
           core::DesignOf(Part::kLink).place.left, core::DesignOf(Part::kLink).place.top),
      session_(session) {
  SetCaption("Bantuan");
  GdkPixbuf* icon = NewBookWithLensIcon();
  SetIcon(icon);
  g_object_unref(icon);
  ApplyDesignFonts<Part>([this](Part part) { return ControlOf(part); });
  help_text.SetReadOnly(true);
  // The help link's address is assembled anew at each click.
  SetUpWebLink(link, [this] { return core::AssembleHelpLinkAddress(session_.chars); });
  link.SetAccessibleDescription(core::AssembleHelpLinkAddress(session_.chars));
  SetTabOrder({&help_text, &link});
  ApplyAccessibleNames<Part>([this](Part part) { return ControlOf(part); });
  DescribeForScreenReaders(*this);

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
