// Practice modes of `putar` as planned (what plays in which player, the
// silences between), the player's argument vector, and the reading of the
// player's report.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scripture/citation.h"
#include "recitations/playback.h"

namespace recitations {
namespace {

constexpr core::Verse kA{1, 1}, kB{1, 2}, kC{1, 3};

// A plan written short: "A1" is verse A's first hearing in round 1
// ("A1/2" its second), "|" starts another player, a number alone is a
// silence of that many seconds.
std::string Shown(const PlaybackPlan& plan) {
  std::string text;
  for (const PlanStep& step : plan.steps) {
    if (!text.empty()) text += " ";
    if (step.kind == PlanStep::kPause) {
      char seconds[32];
      g_snprintf(seconds, sizeof seconds, "%g", step.seconds);
      text += seconds;
      continue;
    }
    text += "|";
    for (const PlannedVerse& planned : step.verses) {
      text += " ";
      text += static_cast<char>('A' + planned.verse.verse - 1);
      text += std::to_string(planned.round);
      if (planned.repetition > 1) text += "/" + std::to_string(planned.repetition);
    }
  }
  return text;
}

std::string Rounds(const PlaybackPlan& plan) {
  std::string text;
  for (const core::VerseRange& range : plan.rounds) {
    text += (text.empty() ? "" : " ") + core::VerseLabel(range.first) + "-" +
            core::VerseLabel(range.last);
  }
  return text;
}

TEST(PracticePlanTest, PlaysGaplessUnlessAPauseIsAskedAndPausesWhereAsked) {
  auto settings = [](auto change) {
    PracticeSettings s;
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    std::vector<double> lengths;
    PracticeSettings settings;
    const char* plan;
  };
  const std::vector<double> lengths = {2, 4, 6};
  const Case cases[] = {
      {"as it was", lengths, {}, "| A1 B1 C1"},
      {"each verse twice", lengths, settings([](auto& s) { s.repeat = 2; }),
       "| A1 A1/2 B1 B1/2 C1 C1/2"},
      {"two rounds, no pause: still one player", lengths, settings([](auto& s) { s.rounds = 2; }),
       "| A1 B1 C1 A2 B2 C2"},
      {"two rounds, 5 s between", lengths, settings([](auto& s) {
         s.rounds = 2;
         s.round_pause = 5;
       }),
       "| A1 B1 C1 5 | A2 B2 C2"},
      {"stepping", lengths, settings([](auto& s) { s.stepwise = true; }), "| A1 A2 B2 A3 B3 C3"},
      {"stepping, each step twice, 3 s between", lengths, settings([](auto& s) {
         s.stepwise = true;
         s.rounds = 2;
         s.round_pause = 3;
       }),
       "| A1 3 | A2 3 | A3 B3 3 | A4 B4 3 | A5 B5 C5 3 | A6 B6 C6"},
      {"a verse's length after each, at double speed", lengths, settings([](auto& s) {
         s.verse_pause = 1;
         s.speed = 2;
       }),
       "| A1 1 | B1 2 | C1 3"},
      {"verse and round pauses meet in one silence", lengths, settings([](auto& s) {
         s.verse_pause = 0.5;
         s.rounds = 2;
         s.round_pause = 10;
       }),
       "| A1 1 | B1 2 | C1 13 | A2 1 | B2 2 | C2 3"},
      {"a length not known gets no pause",
       {2, 0, 6},
       settings([](auto& s) { s.verse_pause = 1; }),
       "| A1 2 | B1 C1 6"},
      {"a pause after every hearing", lengths, settings([](auto& s) {
         s.repeat = 2;
         s.verse_pause = 1.5;
       }),
       "| A1 3 | A1/2 3 | B1 6 | B1/2 6 | C1 9 | C1/2 9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(PlanPlayback({kA, kB, kC}, c.lengths, c.settings)), c.plan) << c.what;
  }
  PracticeSettings stepping;
  stepping.stepwise = true;
  EXPECT_EQ(Rounds(PlanPlayback({kA, kB, kC}, lengths, stepping)), "1:1-1:1 1:1-1:2 1:1-1:3");
  stepping.rounds = 2;
  EXPECT_EQ(Rounds(PlanPlayback({kA, kB}, lengths, stepping)), "1:1-1:1 1:1-1:1 1:1-1:2 1:1-1:2");
  EXPECT_TRUE(PlanPlayback({}, {}, stepping).steps.empty());
}

TEST(PracticePlanTest, PlayerArgumentsAskForItsReportAndTheTempo) {
  const std::string common =
      "/usr/bin/mplayer -really-quiet -msglevel cplayer=1:identify=4 "
      "-noconsolecontrols -nolirc -vo null";
  auto joined = [](const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += (text.empty() ? "" : " ") + a;
    return text;
  };
  EXPECT_EQ(joined(PracticePlayerArguments("/usr/bin/mplayer", 1,
                                           {"/w/suara/1,1.mp3", "/w/suara/1,2.wav"})),
            common + " /w/suara/1,1.mp3 /w/suara/1,2.wav");
  EXPECT_EQ(joined(PracticePlayerArguments("/usr/bin/mplayer", 0.75, {"/w/suara/1,1.mp3"})),
            common + " -af scaletempo -speed 0.75 /w/suara/1,1.mp3");
}

// What mplayer wrote, playing two files with no sound device (standard
// output, then standard error), fed in every way it may be cut up.
TEST(PlayerReportTest, FollowsTheFilesStartedAndNoticesNoSoundDevice) {
  const std::vector<std::string> files = {"/w/suara/1,1.wav", "/w/odd\nname/1,2.mp3"};
  const std::string out =
      "ID_AUDIO_ID=0\nID_FILENAME=/w/suara/1,1.wav\nID_DEMUXER=audio\nID_LENGTH=0.10\n"
      "ID_AUDIO_RATE=8000\nID_AUDIO_ID=0\nID_FILENAME=/w/odd\nname/1,2.mp3\nID_EXIT=EOF\n";
  const std::string err = "Could not open/initialize audio device -> no sound.\n";
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, out.size()}) {
    PlayerReportReader report(files);
    for (std::size_t at = 0; at < out.size(); at += piece) {
      report.Feed(std::string_view(out).substr(at, piece));
      if (at + piece <= out.find("ID_FILENAME=/w/odd")) EXPECT_LE(report.started(), 1u);
    }
    EXPECT_EQ(report.started(), 2u) << piece;
    EXPECT_FALSE(report.no_sound_device());
    PlayerReportReader errors(files);
    for (std::size_t at = 0; at < err.size(); at += piece) {
      errors.Feed(std::string_view(err).substr(at, piece));
    }
    EXPECT_TRUE(errors.no_sound_device()) << piece;
    EXPECT_EQ(errors.last_line(), "Could not open/initialize audio device -> no sound.");
  }
  // A name only as part of a longer one, or the files out of order, is no start.
  PlayerReportReader report(files);
  report.Feed("ID_FILENAME=/w/suara/1,1.wav.bak\nID_FILENAME=/w/odd\nname/1,2.mp3\n");
  EXPECT_EQ(report.started(), 0u);
}

}  // namespace
}  // namespace recitations
