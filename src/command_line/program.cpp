#include "command_line/program.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>

namespace command_line {
namespace {

std::string& Name() {
  static std::string name = "kelvanta";
  return name;
}

}  // namespace

void SetProgramName(std::string_view name) { Name() = name; }

const std::string& ProgramName() { return Name(); }

void Say(std::string_view message) {
  std::fprintf(stderr, "%s: %.*s\n", Name().c_str(), static_cast<int>(message.size()),
               message.data());
}

int UsageError(std::string_view message) {
  Say(message);
  std::fprintf(stderr, "Coba '%s --help'.\n", Name().c_str());
  return kFailed;
}

int FinishOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    Say(std::string("tidak dapat menulis keluaran: ") + g_strerror(errno));
    return kFailed;
  }
  return 0;
}

int PrintAndFinish(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return FinishOutput();
}

}  // namespace command_line
