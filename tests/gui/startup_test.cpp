// Start-up of the real program in a temporary working directory: caption,
// surah list, the data-file checks with their messages, load errors, and
// that a failed check really ends the program.
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "core/scripture/catalogue.h"
#include "harness.h"
#include "toolkit/application.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

using gui_test::DialogRecorder;
using gui_test::kArabicFile;
using gui_test::kHeadingsFile;
using gui_test::kTranslationFile;
using gui_test::TempWorkDir;
using gui_test::TestProgram;

namespace {

const std::string kModified =
    "\" sudah dimodifikasi silahkan unduh kembali Aplikasi ini di "
    "www.dadovuv.co.id";
const std::string kInUse =
    "\" sedang digunakan oleh aplikasi lainnya, silahkan tutup aplikasi tersebut, jika masih "
    "belum bisa matikan komputer anda kemudian hidupkan lagi.";

std::string Modified(const std::string& name) { return "File \"" + name + kModified; }
std::string InUse(const std::string& name) { return "File \"" + name + kInUse; }

}  // namespace

using StartedProgram = gui_test::ProgramTest;

TEST_F(StartedProgram, ReaderWindowShowsCaptionAndSurahList) {
  ReaderWindow& form = app_.program->reader_window();

  EXPECT_EQ(form.Caption(), "Al Quran Kelvanta v1.02-Daftar Surat Al Quran");
  // Themes and tests address the widgets by their component names.
  EXPECT_STREQ(gtk_widget_get_name(form.window()), "Form1");
  EXPECT_STREQ(gtk_widget_get_name(form.surah_list.widget()), "StringGrid1");
  EXPECT_STREQ(gtk_widget_get_name(GTK_WIDGET(form.arabic_pane.view())), "Memo2");
  EXPECT_EQ(form.arabic_pane.FontFamily(), "Scheherazade");
  EXPECT_EQ(form.link.Caption(), "www.dadovuv.co.id");
  EXPECT_EQ(form.surah_list.ColumnTitle(1), "No");
  EXPECT_EQ(form.surah_list.ColumnTitle(2), "Surat");
  ASSERT_EQ(form.surah_list.RowCount(), 115);
  EXPECT_EQ(form.surah_list.Cell(1, 1), "1");
  EXPECT_EQ(form.surah_list.Cell(2, 1), "Al Faatihah(" + gui_test::FixtureHeading(1) + ")");
  EXPECT_EQ(form.surah_list.Cell(1, 114), "114");
  EXPECT_EQ(form.surah_list.Cell(2, 114), "An Naas(" + gui_test::FixtureHeading(114) + ")");
  EXPECT_EQ(form.surah_list.Cell(0, 57), "");  // the fixed column stays empty

  // Nothing chosen yet.
  EXPECT_EQ(form.verse_list.RowCount(), 1);
  EXPECT_EQ(form.verse_list.ColumnTitle(1), "Ayat");
  EXPECT_EQ(form.translation_pane.Text(), "");
  EXPECT_EQ(form.arabic_pane.Text(), "");
  EXPECT_EQ(app_.session().current_surah, 0);
  EXPECT_EQ(app_.session().current_verse, 0);
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_FALSE(toolkit::Application::Instance().terminated());

  // The verse walk: the first verse of surah 2 follows the last of surah 1.
  EXPECT_EQ(app_.session().store.translation.At(2, 1), gui_test::FixtureTranslation(2, 1));
  EXPECT_EQ(app_.session().store.arabic.At(114, 6), gui_test::FixtureArabic(114, 6));

  // The other windows, built when asked for, are hidden; the help window
  // has its design caption.
  EXPECT_FALSE(app_.program->search_window().Visible());
  EXPECT_FALSE(app_.program->help_window().Visible());
  EXPECT_EQ(app_.program->help_window().Caption(), "Bantuan");
  EXPECT_FALSE(app_.program->help_requested());
}

TEST(Startup, DeliveredDataPassesTheProductsOwnChecks) {
  TempWorkDir dir;
  for (const core::DataFile& file : core::kDataFiles) {
    gchar* content = nullptr;
    gsize length = 0;
    ASSERT_TRUE(g_file_get_contents((std::string(KELVANTA_DATA_DIR) + "/" + file.name).c_str(),
                                    &content, &length, nullptr));
    dir.Write(file.name, std::string(content, length));
    g_free(content);
  }
  DialogRecorder dialogs;
  TestProgram app(dir, /*show=*/true, /*fixture_digests=*/false);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_FALSE(toolkit::Application::Instance().terminated());
  EXPECT_EQ(app.program->reader_window().surah_list.Cell(2, 2).rfind("Al Baqarah(", 0), 0u);
}

struct CheckCase {
  const char* what;
  std::function<void(const TempWorkDir&)> damage;
  std::vector<std::string> messages;
  bool load_error;
};

TEST(Startup, FailedChecksShowTheirMessagesInOrderAndEndTheProgram) {
  const auto flip_byte = [](const std::string& name) {
    return [name](const TempWorkDir& dir) {
      std::string content = dir.Read(name);
      content[3] = static_cast<char>(content[3] ^ 0x01);
      dir.Write(name, content);
    };
  };
  const std::vector<CheckCase> cases = {
      {"one byte of the headings", flip_byte(kHeadingsFile), {Modified(kHeadingsFile)}, false},
      {"translation and Arabic text",
       [&](const TempWorkDir& dir) {
         flip_byte(kArabicFile)(dir);
         flip_byte(kTranslationFile)(dir);
       },
       {Modified(kTranslationFile), Modified(kArabicFile)},
       false},
      {"line ends made CR LF",
       [](const TempWorkDir& dir) {
         std::string content = dir.Read(kArabicFile);
         std::string converted;
         for (char c : content) {
           if (c == '\n') converted += '\r';
           converted += c;
         }
         dir.Write(kArabicFile, converted);
       },
       {Modified(kArabicFile)},
       false},
      {"translation missing",
       [](const TempWorkDir& dir) { g_remove(dir.File(kTranslationFile).c_str()); },
       {InUse(kTranslationFile), Modified(kTranslationFile)},
       true},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir;
    gui_test::WriteFixtureData(dir);
    const core::ReferenceDigests delivered = gui_test::DigestsOf(dir);
    c.damage(dir);
    DialogRecorder dialogs;
    TestProgram app(dir, /*show=*/false, /*fixture_digests=*/false);
    app.program->set_reference_digests(delivered);

    // Run returns at once: the end was asked for while the window was shown.
    app.program->Run();
    EXPECT_TRUE(toolkit::Application::Instance().terminated());
    EXPECT_EQ(dialogs.messages, c.messages);
    if (c.load_error) {
      ASSERT_EQ(dialogs.errors.size(), 1u);
      EXPECT_EQ(dialogs.errors[0], kTranslationFile + ": No such file or directory");
      // Loading stopped there: the list keeps its empty cells.
      EXPECT_EQ(app.program->reader_window().surah_list.Cell(1, 1), "");
    } else {
      EXPECT_TRUE(dialogs.errors.empty());
      // The data are still loaded before the program ends.
      EXPECT_EQ(app.program->reader_window().surah_list.Cell(1, 114), "114");
    }
  }
}

TEST(Startup, RunKeepsGoingUntilTheReaderWindowCloses) {
  TempWorkDir dir;
  gui_test::WriteFixtureData(dir);
  DialogRecorder dialogs;
  TestProgram app(dir, /*show=*/false);
  g_idle_add(
      [](gpointer form) -> gboolean {
        static_cast<ReaderWindow*>(form)->Close();
        return G_SOURCE_REMOVE;
      },
      &app.program->reader_window());
  app.program->Run();
  EXPECT_TRUE(toolkit::Application::Instance().terminated());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(app.program->reader_window().surah_list.Cell(1, 1), "1");
}

TEST_F(StartedProgram, WindowsStayFreelyResizable) {
  ReaderWindow& form = app_.program->reader_window();
  form.Resize(300, 200);
  ASSERT_TRUE(gui_test::PumpUntil([&] { return form.ClientWidth() == 300; }));
  EXPECT_EQ(form.ClientHeight(), 200);
}

TEST(Startup, InvalidBytesInTheDataShowAsReplacementCharacters) {
  TempWorkDir dir;
  gui_test::WriteFixtureData(dir);
  // A broken heading for surah 1 and a broken first verse, as bytes only a
  // damaged file would hold; GTK must never see them raw.
  std::string headings = dir.Read(kHeadingsFile);
  headings.replace(0, headings.find('\n'), "\xd8\xb3\xff\xd8");
  dir.Write(kHeadingsFile, headings);
  std::string translation = dir.Read(kTranslationFile);
  translation.replace(0, translation.find('\n'), "caf\xe9 \xc0\xaf ok");
  dir.Write(kTranslationFile, translation);

  DialogRecorder dialogs;
  TestProgram app(dir);
  ReaderWindow& form = app.program->reader_window();
  EXPECT_EQ(form.surah_list.Cell(2, 1), "Al Faatihah(\xd8\xb3\xEF\xBF\xBD\xEF\xBF\xBD)");
  // The store keeps the bytes as read.
  EXPECT_EQ(app.session().store.translation.At(1, 1), "caf\xe9 \xc0\xaf ok");
  form.go_to_surah.SetText("1");
  form.go_to_verse.SetText("1");
  form.show_button.Click();
  EXPECT_EQ(form.translation_pane.Line(0), "(1/1) caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD ok");
  EXPECT_TRUE(dialogs.messages.empty());
}
