// A command's options as one table: each option's name, the value it
// takes, its lines in --help and what it does. The arguments are read
// against the table from left to right, the first --help, --version or
// usage error ending the run, and --help's option lines are printed from
// the same table, so what is accepted and what is listed cannot part.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

// What an option or an operand does with what it was given; the usage
// error to tell, or nothing when all is well.
using Problem = std::optional<std::string>;

struct Option {
  enum Does { kApply, kHelp, kVersion };

  std::string name{};        // "--folder"
  std::string value_name{};  // "FOLDER" when it takes a value; empty for a flag
  // Its description in --help, lines split by '\n'; empty: not listed.
  std::string help{};
  // For a flag, called with null; for an option with a value, with the
  // text after "--name=" or the next argument, whatever that is, and null
  // when the arguments end first.
  std::function<Problem(const std::string* value)> apply{};
  std::string short_name{};  // "-h", or empty
  Does does = kApply;
};

// An option without a value that sets `flag`, which must outlive the
// parsing.
Option FlagOption(std::string name, std::string help, bool& flag);

// "-h, --help" and "--version", listed last with their usual lines; a
// command may drop "-h" or the lines.
Option HelpOption();
Option VersionOption();

struct Command {
  std::string name{};       // "kelvanta-cari"
  std::string help_head{};  // --help up to the option lines
  std::vector<Option> options{};
  std::string help_tail{};  // --help after the option lines
  // What an argument that is no option does (a word to look for, the
  // subcommand). Null: the command takes none, and one is told as an
  // unknown option.
  std::function<Problem(const std::string& operand)> operand{};
  // Whether "--" ends the options, every argument after it an operand;
  // otherwise "--" is an unknown option like any other.
  bool double_dash_ends_options = false;
};

// The column where an option's description starts in --help; an option
// too long to leave a space before it is followed by two.
inline constexpr std::size_t kHelpColumn = 19;

// The listed options' lines: "  -h, --help       tampilkan bantuan ini".
std::string OptionLines(const std::vector<Option>& options);
// help_head, the option lines, help_tail.
std::string HelpText(const Command& command);
// The name, a space, the version from the build, a newline.
std::string VersionText(std::string_view name);

// Reads the arguments after the program's name against the command's
// table, after naming the program (SetProgramName). Gives the exit status
// when the run ends here: --help or --version printed (0, or kFailed when
// it could not be written), or a usage error told (kFailed); nothing when
// the command is to run.
std::optional<int> Parse(const Command& command, int argc, const char* const* argv);

}  // namespace command_line
