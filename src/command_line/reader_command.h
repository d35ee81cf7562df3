// The `kelvanta` command's own two options, which the launcher and the
// reader program answer alike before anything opens: "--help" or
// "--version" as the only argument. Every other argument goes on to the
// toolkit and the reader as it is.
#pragma once

#include <optional>

#include "command_line/options.h"

namespace command_line {

// The `kelvanta` command as --help describes it.
Command ReaderCommand();

// Names the program "kelvanta"; then, when the only argument is --help or
// --version, prints the usage or the version and gives the exit status.
std::optional<int> AnswerReaderCommand(int argc, const char* const* argv);

}  // namespace command_line
