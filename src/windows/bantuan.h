// The help window: usage notes (once the user has asked for help), the
// maker's closing lines and a web link. The text is rebuilt from nothing on
// every show and every resize, so it never piles up.
#pragma once

#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/rich_memo.h"
#include "windows/shared_actions.h"

class Program;

class TBantuan : public toolkit::Form {
 public:
  explicit TBantuan(Program& program);
  ~TBantuan() override;

  toolkit::RichMemo Memo1;  // the help text
  toolkit::Label Label29;   // web link

  void FormShow();
  void FormResize();
  void FillHelpText();
  void Label29Click();
  void Label29MouseEnter();
  void Label29MouseLeave();

 private:
  Program& program_;
  ComponentsByName components_;
};
