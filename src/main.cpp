// Al Quran Kelvanta: a desktop Quran reader, Arabic beside the Indonesian
// translation. Reads its data files from the working directory.
#include <cstdio>
#include <string>

#include "core/product.h"
#include "toolkit/application.h"
#include "windows/program.h"

int main(int argc, char** argv) {
  toolkit::Application& application = toolkit::Application::Instance();
  application.SetTitle(std::string(core::kApplicationTitle));
  if (!application.Initialize(&argc, &argv)) {
    std::fprintf(stderr, "kelvanta: cannot open the display\n");
    return 1;
  }
  Program program;
  program.Run();
  return 0;
}
