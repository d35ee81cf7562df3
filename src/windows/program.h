// The program object: the state all windows share and the four windows,
// created in start-up order (the reader window first, which makes it the
// main window). Windows reach the state and each other through here.
#pragma once

#include <memory>

#include "core/shared_state.h"

class TForm1;
class TForm2;
class TForm3;
class TBantuan;

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  core::SharedState& state() { return state_; }
  TForm1& Form1() { return *form1_; }
  TForm2& Form2() { return *form2_; }
  TForm3& Form3() { return *form3_; }
  TBantuan& Bantuan() { return *bantuan_; }

  // Shows the reader window and runs until it closes.
  void Run();

 private:
  core::SharedState state_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<TBantuan> bantuan_;
};
