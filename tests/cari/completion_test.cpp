// The bash completion scripts of kelvanta-cari and kelvanta-suara, run by
// bash as the completion machinery runs them: COMP_WORDS and COMP_CWORD
// set, the function called, COMPREPLY printed one word a line.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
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
            (Words{"--folder", "--ganti", "--help", "--salin"}));
  EXPECT_EQ(Complete(script, f, {"kelvanta-suara", "putar", "--"}),
            (Words{"--folder", "--help", "--ulang"}));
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

}  // namespace
