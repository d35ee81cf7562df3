// The help window: usage notes (once the user has asked for help), the
// maker's closing lines and a web link. The text is rebuilt from nothing on
// every show and every resize, so it never piles up.
#pragma once

#include "design/session.h"
#include "design/window_design.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/rich_memo.h"
#include "windows/window_parts.h"

class HelpWindow : public toolkit::Form {
 public:
  explicit HelpWindow(const core::Session& session);
  ~HelpWindow() override;

  // Components; their widget names, places and captions are in the design
  // table.
  toolkit::RichMemo help_text;
  toolkit::Label link;

  // Shows the window after the user asked for help; from then on the text
  // holds the usage notes.
  void ShowRequested();
  // False until the first ShowRequested, then true for the rest of the run.
  bool help_requested() const { return help_requested_; }

  void OnShown();
  void OnResized();

 private:
  PartControl ControlOf(core::HelpPart part);
  void FillHelpText();

  const core::Session& session_;
  bool help_requested_ = false;
};
