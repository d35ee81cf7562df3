// The two ways the program starts other programs: the play button starting
// the recitation player on the current verse's file, and the link labels of
// the three windows starting the web browser. A stand-in that records its
// arguments takes the place of the player and the browser.
#include <errno.h>
#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "windows/help_window.h"
#include "windows/reader_window.h"
#include "windows/search_window.h"

namespace {

const std::string kStandIn = std::string(KELVANTA_TEST_SUPPORT_DIR) + "/record-args";
constexpr const char* kRecordTo = "KELVANTA_RECORD_ARGS_TO";

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = g_getenv(name);
    if (old != nullptr) old_ = std::make_unique<std::string>(old);
    g_setenv(name, value.c_str(), TRUE);
  }
  ~ScopedEnv() {
    if (old_) {
      g_setenv(name_, old_->c_str(), TRUE);
    } else {
      g_unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::unique_ptr<std::string> old_;
};

std::string CurrentDir() {
  gchar* dir = g_get_current_dir();
  std::string result = dir;
  g_free(dir);
  return result;
}

// True while this process has any child, running or a zombie. The started
// programs are detached, so there should never be one.
bool HasChild() {
  int status = 0;
  const pid_t pid = waitpid(-1, &status, WNOHANG);
  return !(pid == -1 && errno == ECHILD);
}

class StartedProgramsTest : public ::testing::Test {
 protected:
  StartedProgramsTest() : record_(kRecordTo, dir_.File("args.txt")) {
    gui_test::WriteFixtureData(dir_);
  }

  void Start() {
    app_ = std::make_unique<gui_test::TestProgram>(dir_);
    app_->program->set_player_path(kStandIn);
  }
  ReaderWindow& reader() { return app_->program->reader_window(); }

  // The stand-in's arguments, one per line, once it has run.
  std::string RecordedArgs() {
    const std::string file = dir_.File("args.txt");
    if (!gui_test::PumpUntil([&] { return g_file_test(file.c_str(), G_FILE_TEST_EXISTS); })) {
      return "(the stand-in never ran)";
    }
    std::string args = dir_.Read("args.txt");
    g_remove(file.c_str());
    return args;
  }
  bool StandInRan() { return g_file_test(dir_.File("args.txt").c_str(), G_FILE_TEST_EXISTS); }

  void GoTo(const std::string& surah, const std::string& verse) {
    reader().go_to_surah.SetText(surah);
    reader().go_to_verse.SetText(verse);
    reader().show_button.Click();
  }
  void Play() {
    reader().play_button.Click();
    gui_test::Pump();
  }

  gui_test::TempWorkDir dir_;
  ScopedEnv record_;
  gui_test::DialogRecorder dialogs_;
  std::unique_ptr<gui_test::TestProgram> app_;
};

using PlayTest = StartedProgramsTest;

TEST_F(PlayTest, AsksForASurahThenForAVerse) {
  Start();
  Play();
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Pilih Surat terlebih dahulu."});

  gui_test::ClickGridRow(reader().surah_list.view(), 2);
  Play();
  // A verse shown, then another surah chosen: no verse is chosen again.
  gui_test::ClickGridRow(reader().verse_list.view(), 3);
  gui_test::ClickGridRow(reader().surah_list.view(), 1);
  Play();
  EXPECT_EQ(dialogs_.messages,
            (std::vector<std::string>{"Pilih Surat terlebih dahulu.", "Pilih ayat terlebih dahulu.",
                                      "Pilih ayat terlebih dahulu."}));
  EXPECT_FALSE(g_file_test("suara", G_FILE_TEST_EXISTS));
  EXPECT_FALSE(StandInRan());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(PlayTest, MissingRecitationNamesTheMp3AndMakesTheFolder) {
  Start();
  GoTo("2", "255");
  Play();
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"File suara/2,255.mp3 tidak ada."});
  EXPECT_TRUE(g_file_test("suara", G_FILE_TEST_IS_DIR));
  EXPECT_FALSE(StandInRan());

  // With the folder there, the same message again.
  GoTo("114", "1");
  Play();
  EXPECT_EQ(dialogs_.messages.back(), "File suara/114,1.mp3 tidak ada.");
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(PlayTest, PlaysTheWavBeforeTheMp3WithOneAbsoluteArgument) {
  struct Case {
    std::vector<const char*> files;
    const char* played;
  };
  const Case cases[] = {
      {{"2,255.wav", "2,255.mp3"}, "2,255.wav"},
      {{"2,255.mp3"}, "2,255.mp3"},
      {{"2,255.wav"}, "2,255.wav"},
      {{"2,255.mp3", "2,256.wav", "1,255.wav", "22,55.wav"}, "2,255.mp3"},
  };
  Start();
  GoTo("2", "255");
  g_mkdir("suara", 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    for (const char* file : c.files) dir_.Write(std::string("suara/") + file, "RIFF");
    Play();
    EXPECT_EQ(RecordedArgs(), dir_.path() + "/suara/" + c.played + "\n");
    EXPECT_FALSE(HasChild());
    for (const char* file : c.files) g_remove(dir_.File(std::string("suara/") + file).c_str());
  }
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(PlayTest, WorkingDirectoryWithSpacesAndACommaStaysOneArgument) {
  const std::string folder = "my quran, copy";
  ASSERT_EQ(g_mkdir(dir_.File(folder).c_str(), 0755), 0);
  for (const core::DataFile& file : core::kDataFiles) {
    dir_.Write(folder + "/" + file.name, dir_.Read(file.name));
  }
  ASSERT_EQ(g_chdir(dir_.File(folder).c_str()), 0);
  Start();  // loads the copies in the new working directory
  GoTo("7", "11");
  Play();
  EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"File suara/7,11.mp3 tidak ada."});
  EXPECT_TRUE(g_file_test("suara", G_FILE_TEST_IS_DIR));

  dir_.Write(folder + "/suara/7,11.mp3", "ID3");
  Play();
  EXPECT_EQ(RecordedArgs(), CurrentDir() + "/suara/7,11.mp3\n");
  EXPECT_EQ(CurrentDir(), dir_.path() + "/my quran, copy");
  EXPECT_FALSE(HasChild());
  EXPECT_TRUE(dialogs_.errors.empty());
  app_.reset();
  ASSERT_EQ(g_chdir(dir_.path().c_str()), 0);
}

TEST_F(PlayTest, MissingPlayerIsReportedOnceByName) {
  Start();
  app_->program->set_player_path("/nonexistent/mplayer");
  GoTo("2", "255");
  g_mkdir("suara", 0755);
  dir_.Write("suara/2,255.mp3", "ID3");
  Play();
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_NE(dialogs_.errors[0].find("/nonexistent/mplayer"), std::string::npos)
      << dialogs_.errors[0];
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_FALSE(HasChild());
  // The program goes on: the next click reports the same again.
  Play();
  EXPECT_EQ(dialogs_.errors.size(), 2u);
}

// The link label of each window, made ready to be pointed at or clicked.
struct LinkWindow {
  const char* name;
  std::function<toolkit::Label&(Program&)> label;
  std::function<void(Program&)> open;
};

const std::vector<LinkWindow>& LinkWindows() {
  static const std::vector<LinkWindow> windows = {
      {"reader", [](Program& p) -> toolkit::Label& { return p.reader_window().link; },
       [](Program&) {}},
      {"help", [](Program& p) -> toolkit::Label& { return p.help_window().link; },
       [](Program& p) { p.reader_window().help_button.Click(); }},
      // Last: it disables the reader window.
      {"search", [](Program& p) -> toolkit::Label& { return p.search_window().link; },
       [](Program& p) { p.reader_window().search_button.Click(); }},
  };
  return windows;
}

void ClickLabel(toolkit::Label& label) {
  gui_test::ClickAt(label.widget(), gtk_widget_get_window(label.widget()), 2, 2);
}

using LinkTest = StartedProgramsTest;

TEST_F(LinkTest, LinksTurnBlueUnderTheMouseAndBlackAfter) {
  Start();
  for (const LinkWindow& window : LinkWindows()) {
    SCOPED_TRACE(window.name);
    window.open(*app_->program);
    gui_test::Pump();
    toolkit::Label& label = window.label(*app_->program);
    EXPECT_EQ(label.Caption(), "www.dadovuv.co.id");
    EXPECT_FALSE(label.FontColor().has_value());  // the theme's colour at first
    gui_test::Cross(label.widget(), true);
    EXPECT_EQ(label.FontColor(), toolkit::kBlue);
    gui_test::Cross(label.widget(), false);
    EXPECT_EQ(label.FontColor(), toolkit::kBlack);
    gui_test::Cross(label.widget(), true);
    EXPECT_EQ(label.FontColor(), toolkit::kBlue);
    gui_test::Cross(label.widget(), false);
    EXPECT_EQ(label.FontColor(), toolkit::kBlack);
  }
}

TEST_F(LinkTest, ClickStartsTheBrowserFoundInPathWithTheAddress) {
  const std::string bin = dir_.File("bin");
  ASSERT_EQ(g_mkdir(bin.c_str(), 0755), 0);
  ASSERT_EQ(symlink(kStandIn.c_str(), (bin + "/xdg-open").c_str()), 0);
  // A later candidate in the same folder is not taken.
  ASSERT_EQ(symlink("/bin/false", (bin + "/firefox").c_str()), 0);
  ScopedEnv path("PATH", bin);
  Start();
  for (const LinkWindow& window : LinkWindows()) {
    SCOPED_TRACE(window.name);
    window.open(*app_->program);
    gui_test::Pump();
    toolkit::Label& label = window.label(*app_->program);
    testing::internal::CaptureStdout();
    ClickLabel(label);
    const std::string args = RecordedArgs();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(args, "www.dadovuv.co.id\n");
    EXPECT_EQ(out, "Path=" + bin + "/xdg-open Params=\"%s\"\n");
    EXPECT_FALSE(HasChild());
    EXPECT_FALSE(label.FontColor().has_value());  // a click changes no colour
  }
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
}

GdkPixbuf* Snapshot(GtkWidget* widget) {
  gui_test::Pump();
  gdk_window_process_all_updates();
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  return gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(widget), nullptr, 0, 0, 0, 0,
                                      allocation.width, allocation.height);
}

bool SamePixels(GdkPixbuf* a, GdkPixbuf* b) {
  const gsize size = static_cast<gsize>(gdk_pixbuf_get_rowstride(a)) * gdk_pixbuf_get_height(a);
  return gdk_pixbuf_get_rowstride(a) == gdk_pixbuf_get_rowstride(b) &&
         gdk_pixbuf_get_height(a) == gdk_pixbuf_get_height(b) &&
         memcmp(gdk_pixbuf_get_pixels(a), gdk_pixbuf_get_pixels(b), size) == 0;
}

// Tab from the last component of each window's tab order reaches the
// link, which shows that it has the focus; Enter and Space open the
// address as a click does.
TEST_F(LinkTest, TabReachesTheLinkAndEnterOrSpaceOpenIt) {
  const std::string bin = dir_.File("bin");
  ASSERT_EQ(g_mkdir(bin.c_str(), 0755), 0);
  ASSERT_EQ(symlink(kStandIn.c_str(), (bin + "/xdg-open").c_str()), 0);
  ScopedEnv path("PATH", bin);
  Start();
  const std::map<std::string, std::function<toolkit::Control&(Program&)>> before_link = {
      {"reader", [](Program& p) -> toolkit::Control& { return p.reader_window().help_button; }},
      {"help", [](Program& p) -> toolkit::Control& { return p.help_window().help_text; }},
      {"search", [](Program& p) -> toolkit::Control& { return p.search_window().play_button; }},
  };
  for (const LinkWindow& window : LinkWindows()) {
    SCOPED_TRACE(window.name);
    window.open(*app_->program);
    gui_test::Pump();
    toolkit::Label& label = window.label(*app_->program);
    GtkWidget* toplevel = gtk_widget_get_toplevel(label.widget());
    GdkPixbuf* unfocused = Snapshot(label.widget());

    gtk_widget_grab_focus(before_link.at(window.name)(*app_->program).widget());
    gui_test::DeliverKey(toplevel, GDK_Tab);
    ASSERT_TRUE(gtk_widget_is_focus(label.widget()));
    GdkPixbuf* focused = Snapshot(label.widget());
    EXPECT_FALSE(SamePixels(unfocused, focused)) << "no focus line drawn";
    g_object_unref(unfocused);
    g_object_unref(focused);

    for (guint key : {guint{GDK_Return}, guint{GDK_KP_Enter}, guint{GDK_space}}) {
      SCOPED_TRACE(key);
      testing::internal::CaptureStdout();
      gui_test::DeliverKey(toplevel, key);
      EXPECT_EQ(RecordedArgs(), "www.dadovuv.co.id\n");
      EXPECT_EQ(testing::internal::GetCapturedStdout(),
                "Path=" + bin + "/xdg-open Params=\"%s\"\n");
      EXPECT_TRUE(gtk_widget_is_focus(label.widget()));
    }
    EXPECT_FALSE(HasChild());
  }
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(LinkTest, WithoutABrowserEachClickReportsTheAddressAsTheProgram) {
  const std::string empty = dir_.File("empty");
  ASSERT_EQ(g_mkdir(empty.c_str(), 0755), 0);
  ScopedEnv path("PATH", empty);
  Start();
  for (const LinkWindow& window : LinkWindows()) {
    SCOPED_TRACE(window.name);
    window.open(*app_->program);
    gui_test::Pump();
    toolkit::Label& label = window.label(*app_->program);
    dialogs_.errors.clear();
    testing::internal::CaptureStdout();
    ClickLabel(label);
    ClickLabel(label);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Path= Params=\"%s\"\nPath= Params=\"%s\"\n");
    ASSERT_EQ(dialogs_.errors.size(), 2u);
    for (const std::string& error : dialogs_.errors) {
      EXPECT_NE(error.find("www.dadovuv.co.id"), std::string::npos) << error;
    }
    EXPECT_EQ(dialogs_.errors[0], dialogs_.errors[1]);
    EXPECT_TRUE(dialogs_.messages.empty());
  }
  EXPECT_FALSE(StandInRan());
}

}  // namespace
