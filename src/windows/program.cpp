#include "windows/program.h"

#include "toolkit/application.h"
#include "windows/bantuan.h"
#include "windows/unit1.h"
#include "windows/unit2.h"
#include "windows/unit3.h"

Program::Program()
    : form1_(std::make_unique<TForm1>(*this)),
      form2_(std::make_unique<TForm2>(*this)),
      form3_(std::make_unique<TForm3>(*this)),
      bantuan_(std::make_unique<TBantuan>(*this)) {}

Program::~Program() {
  bantuan_.reset();
  form3_.reset();
  form2_.reset();
  form1_.reset();
}

void Program::Run() { toolkit::Application::Instance().Run(); }
