// Al Quran Kelvanta: a desktop Quran reader, Arabic beside the Indonesian
// translation. Reads its data files from the working directory. After the
// toolkit's own options, one argument "S:V" opens it at that verse.
#include <cstdio>
#include <string>
#include <vector>

#include "core/product/product.h"
#include "design/start_verse.h"
#include "toolkit/application.h"
#include "windows/program.h"

int main(int argc, char** argv) {
  toolkit::Application& application = toolkit::Application::Instance();
  application.SetTitle(std::string(core::kApplicationTitle));
  if (!application.Initialize(&argc, &argv)) {
    std::fprintf(stderr, "kelvanta: cannot open the display\n");
    return 1;
  }
  // A bad verse is told and the reader starts as it would without one.
  const core::StartVerse start =
      core::StartVerseFromArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!start.problem.empty()) std::fprintf(stderr, "kelvanta: %s\n", start.problem.c_str());
  Program program;
  program.Run(start.verse);
  return 0;
}
