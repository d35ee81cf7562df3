// The bash completion scripts of kelvanta, kelvanta-cari and kelvanta-suara,
// run by bash as the completion machinery runs them: COMP_WORDS and
// COMP_CWORD set, the function called, COMPREPLY printed one word a line;
// and the options they offer held against those each command's --help
// lists.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/scripture/surah_names.h"
#include "run_to_end.h"

namespace {

// The words offered for the last of `words` (the word being completed).
std::vector<std::string> Complete(const char* script, const char* function,
                                  const std::vector<std::string>& words,
                                  const std::string& directory = "/") {
  std::vector<std::string> arguments = {
      "/bin/bash",
      "--norc",
      "--noprofile",
      "-c",
      "source \"$1\" || exit 3; function=$2; shift 2; COMP_WORDS=(\"$@\"); "
      "COMP_CWORD=$(($# - 1)); \"$function\"; printf '%s\\n' \"${COMPREPLY[@]}\"",
      "bash",
      script,
      function};
  arguments.insert(arguments.end(), words.begin(), words.end());
  const test_files::Outcome run = test_files::RunToEnd(directory, arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> offered;
  gchar** lines = g_strsplit(run.out.c_str(), "\n", -1);
  for (gchar** line = lines; *line != nullptr; ++line) {
    if (**line != '\0') offered.emplace_back(*line);
  }
  g_strfreev(lines);
  std::sort(offered.begin(), offered.end());
  return offered;
}

using Words = std::vector<std::string>;

std::set<std::string> SurahCompletionNames() {
  std::set<std::string> names;
  for (int s = 1; s <= 114; ++s) names.insert(core::CompletionName(s));
  return names;
}

TEST(Completion, KelvantaCari) {
  const char* script = KELVANTA_COMPLETIONS "/kelvanta-cari";
  const char* f = "_kelvanta_cari";
  EXPECT_EQ(Complete(script, f, {"kelvanta-cari", "ali"}), Words{"ali-imran"});
  EXPECT_EQ(Complete(script, f, {"kelvanta-cari", "Yas"}), Words{"yasin"});
  EXPECT_EQ(Complete(script, f, {"kelvanta-cari", "al-k"}),
            (Words{"al-kafirun", "al-kahfi", "al-kautsar"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-cari", "--cari", "--b"}), Words{"--berurutan"});
  EXPECT_EQ(Complete(script, f, {"kelvanta-cari", "-"}),
            (Words{"--berurutan", "--cari", "--folder", "--help", "--json", "--persis",
                   "--urutan-mushaf", "--version"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-cari", "juz", "3"}), (Words{"3", "30"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-cari", "--folder", "us"}, "/"), Words{"usr"});

  // Every surah, by the name the reference reader takes, and the keywords.
  const Words all = Complete(script, f, {"kelvanta-cari", ""});
  std::set<std::string> expected = SurahCompletionNames();
  expected.insert({"juz", "surat"});
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), expected);
  EXPECT_EQ(all.size(), expected.size());
}

TEST(Completion, KelvantaSuara) {
  const char* script = KELVANTA_COMPLETIONS "/kelvanta-suara";
  const char* f = "_kelvanta_suara";
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", ""}), (Words{"impor", "periksa", "putar"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "--folder", "x", "p"}),
            (Words{"periksa", "putar"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "impor", "--"}),
            (Words{"--folder", "--ganti", "--help", "--salin", "--surat", "--susunan",
                   "--tanpa-md5", "--version"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "putar", "--"}),
            (Words{"--bertahap", "--folder", "--help", "--jeda-ayat", "--jeda-putaran",
                   "--kecepatan", "--putaran", "--ulang", "--version"}));
  // An option's value is not taken for the command.
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "--susunan", "S", "impor", "--t"}),
            Words{"--tanpa-md5"});
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "--kecepatan", "0,75", "putar", "--b"}),
            Words{"--bertahap"});
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "impor", "x", "--susunan", "S"}),
            (Words{"S", "SSS/VVV", "SSSVVV"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "putar", "--jeda-ayat", ""}), Words{});
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "putar", "ali-"}), Words{"ali-imran"});
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "putar", "juz", "2"}),
            (Words{"2", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "impor", "us"}, "/"), Words{"usr"});
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "putar", "--ulang", ""}), Words{});

  const Words all = Complete(script, f, {"kelvanta-suara", "putar", ""});
  std::set<std::string> expected = SurahCompletionNames();
  expected.insert("juz");
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), expected);
}

TEST(Completion, Kelvanta) {
  const char* script = KELVANTA_COMPLETIONS "/kelvanta";
  const char* f = "_kelvanta";
  EXPECT_EQ(Complete(script, f, {"kelvanta", "--v"}), Words{"--version"});
  // Answered only alone; after it everything goes to the reader.
  EXPECT_EQ(Complete(script, f, {"kelvanta", "--sync", "--"}), Words{});
  EXPECT_EQ(Complete(script, f, {"kelvanta", ""}), Words{});
}

// The --help of a command.
std::string Help(const char* command) {
  const test_files::Outcome run = test_files::RunToEnd("/", {command, "--help"});
  EXPECT_EQ(run.status, 0) << command << run.err;
  return run.out;
}

// The lines of `text` from the one that starts with `heading` to the
// first empty line.
std::string Section(const std::string& text, const std::string& heading) {
  const std::string lines = "\n" + text;
  const std::size_t start = lines.find("\n" + heading);
  EXPECT_NE(start, std::string::npos) << heading << " in " << text;
  if (start == std::string::npos) return "";
  const std::size_t end = lines.find("\n\n", start + 1);
  return lines.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

// Every long option named in `text` ("--folder", "--jeda-ayat").
std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
    std::size_t end = at + 2;
    while (end < text.size() && (g_ascii_isalnum(text[end]) || text[end] == '-')) ++end;
    if (end > at + 2) options.insert(text.substr(at, end - at));
    at = end;
  }
  return options;
}

std::set<std::string> AsSet(const Words& words) {
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size())
      << "offered twice";
  return {words.begin(), words.end()};
}

// The usage lines of a command with subcommands, one entry per subcommand
// with its continuation lines: "impor" -> "impor SUMBER [--folder ...] ...".
std::map<std::string, std::string> Subcommands(const std::string& help, const std::string& name) {
  std::map<std::string, std::string> usages;
  std::string current;
  const std::string usage = Section(help, "Pemakaian:");
  gchar** lines = g_strsplit(usage.c_str(), "\n", -1);
  for (gchar** line = lines + 1; *line != nullptr; ++line) {
    const std::string text = *line;
    const std::string lead = "  " + name + " ";
    if (text.rfind(lead, 0) == 0) {
      current = text.substr(lead.size(), text.find(' ', lead.size()) - lead.size());
      usages[current] = text.substr(lead.size());
    } else if (!current.empty()) {
      usages[current] += text;
    }
  }
  g_strfreev(lines);
  return usages;
}

// What each command offers after "-" is what its --help lists under
// "Pilihan:"; for kelvanta-suara's commands, the options each one's usage
// line names and those that belong to no one command (--help, --version).
TEST(Completion, OffersEveryOptionTheUsageLists) {
  for (const auto& [command, script, function] :
       {std::tuple{KELVANTA_CARI, "kelvanta-cari", "_kelvanta_cari"},
        std::tuple{KELVANTA_SUARA, "kelvanta-suara", "_kelvanta_suara"},
        std::tuple{KELVANTA_LAUNCHER, "kelvanta", "_kelvanta"}}) {
    SCOPED_TRACE(script);
    const std::string help = Help(command);
    const std::string path = std::string(KELVANTA_COMPLETIONS) + "/" + script;
    const std::set<std::string> listed = LongOptions(Section(help, "Pilihan"));
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(AsSet(Complete(path.c_str(), function, {script, "-"})), listed);
  }

  const std::string help = Help(KELVANTA_SUARA);
  const std::map<std::string, std::string> usages = Subcommands(help, "kelvanta-suara");
  std::set<std::string> general = LongOptions(Section(help, "Pilihan:"));
  Words names;
  for (const auto& [name, usage] : usages) {
    names.push_back(name);
    for (const std::string& option : LongOptions(usage)) general.erase(option);
  }
  EXPECT_EQ(names, (Words{"impor", "periksa", "putar"}));
  EXPECT_EQ(general, (std::set<std::string>{"--help", "--version"}));
  const std::string path = std::string(KELVANTA_COMPLETIONS) + "/kelvanta-suara";
  EXPECT_EQ(Complete(path.c_str(), "_kelvanta_suara", {"kelvanta-suara", ""}), names);
  for (const auto& [name, usage] : usages) {
    SCOPED_TRACE(name);
    std::set<std::string> expected = LongOptions(usage);
    expected.insert(general.begin(), general.end());
    EXPECT_EQ(AsSet(Complete(path.c_str(), "_kelvanta_suara", {"kelvanta-suara", name, "--"})),
              expected);
  }
}

}  // namespace
