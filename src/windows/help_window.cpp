#include "windows/help_window.h"

#include "core/help_text.h"
#include "core/layout.h"
#include "core/product.h"
#include "windows/accessibility.h"
#include "windows/pictures.h"
#include "windows/program.h"
#include "windows/shared_actions.h"

namespace {
const toolkit::FormDesign kDesign{"Bantuan",
                                  640,
                                  480,
                                  230,
                                  18,
                                  /*maximized=*/false,
                                  /*centred=*/false,
                                  /*stays_on_top=*/true};
}  // namespace

HelpWindow::HelpWindow(Program& program)
    : Form(kDesign),
      // Each component with its widget name and design place.
      help_text(*this, "Memo1", {0, 40, 640, 440}),
      link(*this, "Label29", std::string(core::kMakerWebAddress), 216, 8),
      program_(program) {
  SetCaption("Bantuan");
  GdkPixbuf* icon = NewIconB();
  SetIcon(icon);
  g_object_unref(icon);
  help_text.SetReadOnly(true);
  help_text.SetFontHeight(16);
  // The help link's address is assembled anew at each click.
  SetUpWebLink(link, 21, [this] { return core::AssembleHelpLinkAddress(program_.state().chars); });
  link.SetAccessibleDescription(core::AssembleHelpLinkAddress(program_.state().chars));
  SetTabOrder({&help_text, &link});
  DescribeForScreenReaders(*this);

  OnShow = [this] { OnShown(); };
  OnResize = [this] { OnResized(); };
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::OnShown() {
  SetColor(toolkit::kMoneyGreen);
  SetCaption(program_.state().title_text);
  FillHelpText();
}

void HelpWindow::OnResized() {
  const core::WindowLayout layout = core::HelpWindowLayout(ClientWidth(), ClientHeight());
  ApplyLayout(layout.Get("Memo1"), *this);
  FillHelpText();
  ApplyLayout(layout.Get("Label29"), *this);
}

void HelpWindow::FillHelpText() {
  const core::SharedState& state = program_.state();
  help_text.Clear();
  for (const std::string& line :
       core::HelpLines(state.help_requested, core::AssembleHelpClosingTexts(state.chars))) {
    help_text.AppendLine(line);
  }
}
