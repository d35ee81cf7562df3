// The running command as its user meets it: the name its messages begin
// with, messages and usage errors on standard error, and standard output
// that counts as written only once it has been.
#pragma once

#include <string>
#include <string_view>

namespace command_line {

// The exit status of a run that did nothing: a usage error, or output that
// could not be written.
inline constexpr int kFailed = 2;

// Names the running command for every message after this
// ("kelvanta-cari").
void SetProgramName(std::string_view name);
const std::string& ProgramName();

// "<name>: <message>" on standard error. The message goes out as it is, so
// whatever in it came from outside is escaped already (core::ShownText).
void Say(std::string_view message);

// Say(message), then "Coba '<name> --help'."; gives kFailed.
int UsageError(std::string_view message);

// Flushes standard output. When anything written to it could not be (a full
// disk, a closed output), says so and gives kFailed; otherwise 0.
int FinishOutput();

// `text` on standard output, then FinishOutput(): --help's and --version's
// run.
int PrintAndFinish(std::string_view text);

}  // namespace command_line
