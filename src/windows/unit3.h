// The recording window. Recording is not available on this platform, so
// the window is created with the others and never shown.
#pragma once

#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

class Program;

class TForm3 : public toolkit::Form {
 public:
  explicit TForm3(Program& program);
  ~TForm3() override;

  toolkit::Label Label1;    // "Surat"
  toolkit::Button Button1;  // "Mulai rekam"
  toolkit::Button Button2;  // "Berhenti dan simpan"
  toolkit::Button Button3;  // "Test hasil rekaman"
};
