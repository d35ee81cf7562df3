// Al Quran Kelvanta: a desktop Quran reader, Arabic beside the Indonesian
// translation. Reads its data files from the working directory. After the
// toolkit's own options, one argument "S:V" opens it at that verse; --help
// or --version alone is answered without opening anything.
#include <string>
#include <vector>

#include "command_line/program.h"
#include "command_line/reader_command.h"
#include "core/product/product.h"
#include "design/start_verse.h"
#include "toolkit/application.h"
#include "windows/program.h"

int main(int argc, char** argv) {
  if (const auto status = command_line::AnswerReaderCommand(argc, argv)) return *status;
  toolkit::Application& application = toolkit::Application::Instance();
  application.SetTitle(std::string(core::kApplicationTitle));
  if (!application.Initialize(&argc, &argv)) {
    command_line::Say("cannot open the display");
    return 1;
  }
  // A bad verse is told and the reader starts as it would without one.
  const core::StartVerse start =
      core::StartVerseFromArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!start.problem.empty()) command_line::Say(start.problem);
  Program program;
  program.Run(start.verse);
  return 0;
}
