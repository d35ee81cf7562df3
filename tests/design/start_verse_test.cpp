// The reader's command line: one argument "S:V" names the verse it opens at;
// anything else is told in a sentence and names no verse.
#include "design/start_verse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(StartVerse, OneArgumentSurahColonVerseWithinTheCatalogue) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<core::Verse> verse;
    std::string problem;
  };
  const std::string unreadable = "tidak dapat dibaca: tulis S:V, misalnya 2:255";
  const std::vector<Case> cases = {
      {{}, std::nullopt, ""},
      {{"2:255"}, core::Verse{2, 255}, ""},
      {{"1:1"}, core::Verse{1, 1}, ""},
      {{"114:6"}, core::Verse{114, 6}, ""},
      {{"002:007"}, core::Verse{2, 7}, ""},
      {{"2:286"}, core::Verse{2, 286}, ""},
      {{"2:287"},
       std::nullopt,
       "ayat \"2:287\" tidak berlaku: surat 2 hanya punya ayat 1 sampai 286"},
      {{"2:0"}, std::nullopt, "ayat \"2:0\" tidak berlaku: surat 2 hanya punya ayat 1 sampai 286"},
      {{"0:1"}, std::nullopt, "ayat \"0:1\" tidak berlaku: surat 0 tidak ada (1 sampai 114)"},
      {{"115:1"}, std::nullopt, "ayat \"115:1\" tidak berlaku: surat 115 tidak ada (1 sampai 114)"},
      {{"2"}, std::nullopt, "ayat \"2\" " + unreadable},
      {{"2:"}, std::nullopt, "ayat \"2:\" " + unreadable},
      {{":255"}, std::nullopt, "ayat \":255\" " + unreadable},
      {{"2:255-257"}, std::nullopt, "ayat \"2:255-257\" " + unreadable},
      {{"2:255:1"}, std::nullopt, "ayat \"2:255:1\" " + unreadable},
      {{" 2:255"}, std::nullopt, "ayat \" 2:255\" " + unreadable},
      {{"-2:255"}, std::nullopt, "ayat \"-2:255\" " + unreadable},
      {{"2:9999999"}, std::nullopt, "ayat \"2:9999999\" " + unreadable},
      {{"yasin"}, std::nullopt, "ayat \"yasin\" " + unreadable},
      {{""}, std::nullopt, "ayat \"\" " + unreadable},
      {{"\xd9\xa2:\xd9\xa5"}, std::nullopt, "ayat \"\xd9\xa2:\xd9\xa5\" " + unreadable},
      {{"2\n:\x1b[1m"}, std::nullopt, "ayat \"2\\n:\\x1b[1m\" " + unreadable},
      {{"2:\xff"}, std::nullopt, "ayat \"2:\\xff\" " + unreadable},
      {{"1:1", "2:2"},
       std::nullopt,
       "terlalu banyak argumen: hanya satu ayat S:V yang diterima, misalnya 2:255"},
  };
  for (const Case& c : cases) {
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    const core::StartVerse start = core::StartVerseFromArguments(c.arguments);
    EXPECT_EQ(start.verse, c.verse) << shown;
    EXPECT_EQ(start.problem, c.problem) << shown;
  }
}
