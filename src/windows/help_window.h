// The help window: usage notes (once the user has asked for help), the
// maker's closing lines and a web link. The text is rebuilt from nothing on
// every show and every resize, so it never piles up.
#pragma once

#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/rich_memo.h"

class Program;

class HelpWindow : public toolkit::Form {
 public:
  explicit HelpWindow(Program& program);
  ~HelpWindow() override;

  // Components; their widget names are in the constructor.
  toolkit::RichMemo help_text;
  toolkit::Label link;

  void OnShown();
  void OnResized();

 private:
  void FillHelpText();

  Program& program_;
};
