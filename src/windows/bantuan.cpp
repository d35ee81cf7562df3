/*
 * Builds a help form and routes its events to methods that read the program's shared state afresh,
 * so a changed title or help request appears at the next show or resize. Resizing also works out
 * both components' places from the client size. The form keeps only a reference to the program,
 * which must outlive it.
 */
#include "windows/bantuan.h"

#include "core/help_text.h"
#include "core/layout.h"
#include "core/product.h"
#include "windows/pictures.h"
#include "windows/program.h"

namespace {
const toolkit::FormDesign kDesign{"Bantuan", 640, 480, 230, 18, /*maximized=*/false,
                                  /*centred=*/false, /*stays_on_top=*/true};
}  // namespace

// Memo1 starts at 40 and is 440 high, which reaches the 480 of kDesign and leaves the strip above
// it to Label29.
TBantuan::TBantuan(Program& program)
    : Form(kDesign),
      Memo1(*this, "Memo1", {0, 40, 640, 440}),
      Label29(*this, "Label29", std::string(core::kMakerWebAddress), 216, 8),
      program_(program) {
  SetCaption("Bantuan");
  GdkPixbuf* icon = NewIconB();
  SetIcon(icon);
  g_object_unref(icon);
  Memo1.SetReadOnly(true);
  Memo1.SetFontHeight(16);
  Label29.SetFontHeight(21);
  Label29.SetBackground(toolkit::kYellow);
  Label29.SetUnderline(true);
  // ApplyLayout receives this map with the layout entries fetched as "Memo1" and "Label29", so the
  // names must stay in step.
  components_ = {{"Memo1", &Memo1}, {"Label29", &Label29}};

  OnShow = [this] { FormShow(); };
  OnResize = [this] { FormResize(); };
  Label29.OnClick = [this] { Label29Click(); };
  Label29.OnMouseEnter = [this] { Label29MouseEnter(); };
  Label29.OnMouseLeave = [this] { Label29MouseLeave(); };
}

TBantuan::~TBantuan() = default;

void TBantuan::FormShow() {
  SetColor(toolkit::kMoneyGreen);
  SetCaption(program_.state().title_text);
  FillHelpText();
}

void TBantuan::FormResize() {
  const core::WindowLayout layout = core::HelpWindowLayout(ClientWidth(), ClientHeight());
  ApplyLayout(layout.Get("Memo1"), components_);
  FillHelpText();
  ApplyLayout(layout.Get("Label29"), components_);
}

void TBantuan::FillHelpText() {
  const core::SharedState& state = program_.state();
  Memo1.Clear();
  for (const std::string& line :
       core::HelpLines(state.help_requested, core::AssembleHelpClosingTexts(state.chars))) {
    Memo1.AppendLine(line);
  }
}

// The label's caption comes from kMakerWebAddress but the opened address from the shared chars, so
// changing one leaves the other as it was.
void TBantuan::Label29Click() {
  OpenWebAddress(core::AssembleHelpLinkAddress(program_.state().chars));
}

void TBantuan::Label29MouseEnter() { Label29.SetFontColor(toolkit::kBlue); }

void TBantuan::Label29MouseLeave() { Label29.SetFontColor(toolkit::kBlack); }
