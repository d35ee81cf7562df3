// The help window as the reader's "Bantuan" button opens it: caption,
// colour, the usage notes written only once help was asked for, a text that
// is rebuilt (never piled up) on show and resize, and its layout.
#include "windows/help_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "design/layout.h"
#include "harness.h"
#include "windows/reader_window.h"

namespace {

class HelpWindowTest : public gui_test::ProgramTest {
 protected:
  HelpWindow& help() { return app_.program->help_window(); }
  void ClickBantuan() {
    reader().help_button.Click();
    gui_test::Pump();
  }
  void ResizeHelp(int width, int height) {
    help().Resize(width, height);
    ASSERT_TRUE(gui_test::PumpUntil(
        [&] { return help().ClientWidth() == width && help().ClientHeight() == height; }));
  }
  void ExpectFullHelpText() {
    const toolkit::RichMemo& memo = help().help_text;
    ASSERT_EQ(memo.LineCount(), 34);
    // The memo's own text agrees with its line count.
    const std::string text = memo.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 33);
    EXPECT_EQ(memo.Line(0), "Petunjuk Pemakaian:");
    EXPECT_EQ(memo.Line(1), "");
    EXPECT_EQ(memo.Line(2),
              "Pilih dahulu Surat di tabel Surat dengan cara mengklik pada barisnya. ");
    EXPECT_EQ(memo.Line(11),
              "  - Untuk merekam suara perhatikan volume microfon pada pengaturan suara di "
              "komputer anda.");
    EXPECT_EQ(memo.Line(18),
              "Untuk mencari kata atau kalimat  dalam surat dan ayat klik [Pencarian]. Form "
              "baru akan muncul");
    EXPECT_EQ(memo.Line(26), "");  // the usage block ends in an empty line
    EXPECT_EQ(memo.Line(33), "Dapatkan software menarik lainnya di www.dadovuv.co.id");
  }
};

TEST_F(HelpWindowTest, FirstClickOpensTheUsageNotes) {
  ASSERT_FALSE(help().Visible());
  ASSERT_FALSE(app_.program->help_requested());
  EXPECT_EQ(help().Caption(), "Bantuan");

  ClickBantuan();
  EXPECT_TRUE(help().Visible());
  EXPECT_TRUE(app_.program->help_requested());
  EXPECT_EQ(help().Caption(), "Al Quran Kelvanta v1.02");
  EXPECT_EQ(help().color(), toolkit::kMoneyGreen);
  EXPECT_EQ(help().link.Caption(), "www.dadovuv.co.id");
  ExpectFullHelpText();
  // The reader stays usable beside it.
  EXPECT_TRUE(reader().Enabled());
  EXPECT_TRUE(reader().Visible());
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(HelpWindowTest, ResizeRebuildsTheTextInsteadOfAddingToIt) {
  ClickBantuan();
  const std::string before = help().help_text.Text();
  ResizeHelp(800, 600);
  ExpectFullHelpText();
  EXPECT_EQ(help().help_text.Text(), before);
  ResizeHelp(700, 500);
  ExpectFullHelpText();
}

TEST_F(HelpWindowTest, SecondClickOnlyBringsTheOpenWindowForward) {
  ClickBantuan();
  help().help_text.AppendLine("penanda");
  ClickBantuan();
  EXPECT_TRUE(help().Visible());
  ASSERT_EQ(help().help_text.LineCount(), 35);
  EXPECT_EQ(help().help_text.Line(34), "penanda");
  EXPECT_TRUE(app_.program->help_requested());

  // Closed and opened again, the show handler writes the text anew.
  help().Close();
  gui_test::Pump();
  EXPECT_FALSE(help().Visible());
  EXPECT_TRUE(app_.program->help_requested());
  EXPECT_TRUE(reader().Visible());
  ClickBantuan();
  EXPECT_TRUE(help().Visible());
  ExpectFullHelpText();
  EXPECT_EQ(help().Caption(), "Al Quran Kelvanta v1.02");
  EXPECT_TRUE(app_.program->help_requested());
  EXPECT_TRUE(reader().Enabled());
}

TEST_F(HelpWindowTest, LayoutFollowsTheWindowSize) {
  ClickBantuan();
  ResizeHelp(1366, 700);
  EXPECT_EQ(help().help_text.Width(), 1366);
  EXPECT_EQ(help().help_text.Left(), 0);

  const core::HelpLayout layout = core::HelpWindowLayout(1366, 700);
  const core::ComponentLayout& memo = layout[core::HelpPart::kHelpText];
  EXPECT_EQ(help().help_text.Top(), *memo.top);
  EXPECT_EQ(help().help_text.Height(), *memo.height);
  EXPECT_EQ(help().help_text.FontSize(), *memo.font_size);
  const core::ComponentLayout& link = layout[core::HelpPart::kLink];
  EXPECT_EQ(help().link.Left(), *link.left);
  EXPECT_EQ(help().link.Top(), *link.top);
  EXPECT_EQ(help().link.FontSize(), *link.font_size);
  // kx = 2.134375..., ky = 1.458333...: the figures a user would measure.
  EXPECT_EQ(help().help_text.Top(), 58);
  EXPECT_EQ(help().help_text.Height(), 641);
  EXPECT_EQ(help().link.Left(), 461);
  ExpectFullHelpText();
}

}  // namespace
