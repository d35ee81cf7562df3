#include "command_line/options.h"

#include <utility>

#include "command_line/program.h"
#include "config.h"
#include "core/base/shown_text.h"

namespace command_line {

Option FlagOption(std::string name, std::string help, bool& flag) {
  return {.name = std::move(name), .help = std::move(help), .apply = [&flag](const std::string*) {
            flag = true;
            return Problem();
          }};
}

Option HelpOption() {
  return {
      .name = "--help", .help = "tampilkan bantuan ini", .short_name = "-h", .does = Option::kHelp};
}

Option VersionOption() {
  return {.name = "--version", .help = "tampilkan versi", .does = Option::kVersion};
}

std::string OptionLines(const std::vector<Option>& options) {
  std::string lines;
  for (const Option& option : options) {
    if (option.help.empty()) continue;
    std::string line = "  ";
    if (!option.short_name.empty()) line += option.short_name + ", ";
    line += option.name;
    if (!option.value_name.empty()) line += " " + option.value_name;
    line.resize(line.size() < kHelpColumn ? kHelpColumn : line.size() + 2, ' ');
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = option.help.find('\n', start);
      line.append(option.help, start, end == std::string::npos ? end : end - start);
      lines += line + "\n";
      if (end == std::string::npos) break;
      start = end + 1;
      line.assign(kHelpColumn, ' ');
    }
  }
  return lines;
}

std::string HelpText(const Command& command) {
  return command.help_head + OptionLines(command.options) + command.help_tail;
}

std::string VersionText(std::string_view name) {
  return std::string(name) + " " KELVANTA_VERSION "\n";
}

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

std::optional<int> Parse(const Command& command, int argc, const char* const* argv) {
  SetProgramName(command.name);
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool option_like = !options_ended && argument.size() > 1 && argument[0] == '-';
    if (option_like && command.double_dash_ends_options && argument == "--") {
      options_ended = true;
      continue;
    }
    const Option* matched = nullptr;
    std::optional<std::string> inline_value;
    for (const Option& option : command.options) {
      if (!option_like) break;
      if (argument == option.name ||
          (!option.short_name.empty() && argument == option.short_name)) {
        matched = &option;
      } else if (!option.value_name.empty() && StartsWith(argument, option.name + "=")) {
        matched = &option;
        inline_value = argument.substr(option.name.size() + 1);
      }
      if (matched != nullptr) break;
    }
    Problem problem;
    if (matched == nullptr) {
      if (option_like || !command.operand) {
        problem = "pilihan tidak dikenal: " + core::ShownText(argument);
      } else {
        problem = command.operand(argument);
      }
    } else if (matched->does == Option::kHelp) {
      return PrintAndFinish(HelpText(command));
    } else if (matched->does == Option::kVersion) {
      return PrintAndFinish(VersionText(command.name));
    } else if (matched->value_name.empty()) {
      problem = matched->apply(nullptr);
    } else {
      if (!inline_value && i + 1 < argc) inline_value = argv[++i];
      problem = matched->apply(inline_value ? &*inline_value : nullptr);
    }
    if (problem) return UsageError(*problem);
  }
  return std::nullopt;
}

}  // namespace command_line
