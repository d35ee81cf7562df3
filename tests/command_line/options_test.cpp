// The option table: how --help's option lines are laid out from it, and how
// the arguments are read against it, from left to right, the first --help,
// --version or usage error ending the run.
#include "command_line/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/program.h"
#include "config.h"

namespace {

using command_line::Option;
using command_line::Problem;

TEST(OptionLines, DescriptionsStartInOneColumnAndContinueThere) {
  const std::vector<Option> options = {
      {.name = "--json", .help = "keluaran JSON Lines"},
      {.name = "--folder", .value_name = "FOLDER", .help = "baca dari FOLDER"},
      // One space is enough before the column...
      {.name = "--jeda-putaran", .value_name = "S", .help = "diam S detik"},
      // ...and a longer option keeps two.
      {.name = "--susunan", .value_name = "SUSUNAN", .help = "baris satu\nbaris dua"},
      {.name = "--diam"},  // not listed
      command_line::HelpOption(),
      command_line::VersionOption(),
  };
  EXPECT_EQ(command_line::OptionLines(options),
            "  --json           keluaran JSON Lines\n"
            "  --folder FOLDER  baca dari FOLDER\n"
            "  --jeda-putaran S diam S detik\n"
            "  --susunan SUSUNAN  baris satu\n"
            "                   baris dua\n"
            "  -h, --help       tampilkan bantuan ini\n"
            "  --version        tampilkan versi\n");
}

TEST(HelpText, IsTheHeadTheOptionLinesAndTheTail) {
  const command_line::Command command{.name = "contoh",
                                      .help_head = "Pemakaian: contoh\n\nPilihan:\n",
                                      .options = {command_line::VersionOption()},
                                      .help_tail = "\nAkhir.\n"};
  EXPECT_EQ(command_line::HelpText(command),
            "Pemakaian: contoh\n\nPilihan:\n  --version        tampilkan versi\n\nAkhir.\n");
  EXPECT_EQ(command_line::VersionText("contoh"), "contoh " KELVANTA_VERSION "\n");
}

struct ParseCase {
  const char* name;
  std::vector<const char*> arguments;
  bool double_dash_ends_options;
  bool takes_operands;
  // What the run did, one entry per option or operand applied: "--flag",
  // "--value=<value>" ("--value" alone for a missing value), "word".
  std::vector<std::string> applied;
  int status;  // -1: the command is to run
  const char* out;
  const char* err;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheArgumentsInOrder) {
  const ParseCase& c = GetParam();
  std::vector<std::string> applied;
  command_line::Command command{
      .name = "contoh",
      .help_head = "BANTUAN\n",
      .options =
          {
              {.name = "--flag",
               .apply =
                   [&](const std::string* value) {
                     EXPECT_EQ(value, nullptr);
                     applied.push_back("--flag");
                     return Problem();
                   }},
              {.name = "--value",
               .value_name = "V",
               .apply = [&](const std::string* value) -> Problem {
                 applied.push_back(value != nullptr ? "--value=" + *value : "--value");
                 if (value != nullptr && *value == "salah") return "--value salah";
                 return std::nullopt;
               }},
              command_line::HelpOption(),
              command_line::VersionOption(),
          },
      .double_dash_ends_options = c.double_dash_ends_options,
  };
  if (c.takes_operands) {
    command.operand = [&](const std::string& word) -> Problem {
      applied.push_back(word);
      if (word == "salah") return "kata salah";
      return std::nullopt;
    };
  }
  std::vector<const char*> argv = {"contoh"};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const std::optional<int> status =
      command_line::Parse(command, static_cast<int>(argv.size()), argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.value_or(-1), c.status);
  EXPECT_EQ(applied, c.applied);
  EXPECT_EQ(out, c.out);
  EXPECT_EQ(err, c.err);
  EXPECT_EQ(command_line::ProgramName(), "contoh");
}

// --help of the command above: its head and the two listed options.
constexpr const char* kPrintedHelp =
    "BANTUAN\n"
    "  -h, --help       tampilkan bantuan ini\n"
    "  --version        tampilkan versi\n";

const ParseCase kParseCases[] = {
    {"NothingGiven", {}, true, true, {}, -1, "", ""},
    {"FlagsValuesAndOperands",
     {"a", "--flag", "--value", "x", "--value=y", "-", "b"},
     true,
     true,
     {"a", "--flag", "--value=x", "--value=y", "-", "b"},
     -1,
     "",
     ""},
    // The next argument is the value, whatever it is.
    {"ValueTakesTheNextArgumentAsItIs",
     {"--value", "--help"},
     true,
     true,
     {"--value=--help"},
     -1,
     "",
     ""},
    {"EmptyValueAfterEquals", {"--value="}, true, true, {"--value="}, -1, "", ""},
    {"MissingValueAtTheEnd", {"--value"}, true, true, {"--value"}, -1, "", ""},
    {"FlagTakesNoValue",
     {"--flag=1"},
     true,
     true,
     {},
     2,
     "",
     "contoh: pilihan tidak dikenal: --flag=1\nCoba 'contoh --help'.\n"},
    {"DoubleDashEndsTheOptions",
     {"--", "--flag", "--help"},
     true,
     true,
     {"--flag", "--help"},
     -1,
     "",
     ""},
    {"DoubleDashIsUnknownWhereItEndsNothing",
     {"--"},
     false,
     true,
     {},
     2,
     "",
     "contoh: pilihan tidak dikenal: --\nCoba 'contoh --help'.\n"},
    {"HelpFirstWins", {"--help", "--salah"}, true, true, {}, 0, kPrintedHelp, ""},
    {"ShortHelp", {"-h"}, true, true, {}, 0, kPrintedHelp, ""},
    {"VersionAfterGoodOptions",
     {"--flag", "--version", "--help"},
     true,
     true,
     {"--flag"},
     0,
     "contoh " KELVANTA_VERSION "\n",
     ""},
    {"UsageErrorFirstWins",
     {"--salah", "--help"},
     true,
     true,
     {},
     2,
     "",
     "contoh: pilihan tidak dikenal: --salah\nCoba 'contoh --help'.\n"},
    {"OptionProblemStopsTheReading",
     {"--value", "salah", "--flag", "--help"},
     true,
     true,
     {"--value=salah"},
     2,
     "",
     "contoh: --value salah\nCoba 'contoh --help'.\n"},
    {"OperandProblemStopsTheReading",
     {"salah", "--flag"},
     true,
     true,
     {"salah"},
     2,
     "",
     "contoh: kata salah\nCoba 'contoh --help'.\n"},
    {"OperandWhereNoneIsTaken",
     {"kata", "--help"},
     true,
     false,
     {},
     2,
     "",
     "contoh: pilihan tidak dikenal: kata\nCoba 'contoh --help'.\n"},
    {"UnknownOptionShownEscaped",
     {"--x\x1b[2J"},
     true,
     true,
     {},
     2,
     "",
     "contoh: pilihan tidak dikenal: --x\\x1b[2J\nCoba 'contoh --help'.\n"},
};

INSTANTIATE_TEST_SUITE_P(, ParseTest, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
