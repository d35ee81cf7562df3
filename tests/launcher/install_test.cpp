// `cmake --install` of this build tree into a fresh prefix given only at
// install time (the tree was configured for its default one): the desktop
// entry must start the command without naming a folder, and the installed
// command, run from an empty folder, must prepare the user's folder from the
// installed data and start the installed reader there. Without a display the
// reader ends at once with its own message, which shows that it was started.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "core/product/data_files.h"
#include "file_tree.h"
#include "private_bus.h"
#include "run_to_end.h"
#include "tiny_recording.h"

namespace {

using test_files::Outcome;
using test_files::RemoveTree;
using test_files::RunToEnd;
using test_files::Take;

class InstallTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        Take(realpath(Take(g_dir_make_tmp("kelvanta-install-XXXXXX", nullptr)).c_str(), nullptr));
    ASSERT_FALSE(root_.empty());
    prefix_ = root_ + "/prefix";
    ASSERT_EQ(g_mkdir(Path("home").c_str(), 0755), 0);
    ASSERT_EQ(g_mkdir(Path("work").c_str(), 0755), 0);
  }
  void TearDown() override {
    if (!root_.empty()) RemoveTree(root_);
  }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  std::string Installed(const std::string& relative) const { return prefix_ + "/" + relative; }

  std::string root_, prefix_;
};

TEST_F(InstallTest, InstalledCommandStartsInstalledReaderInUserFolder) {
  const Outcome install =
      test_files::InstallInto(CMAKE_COMMAND, KELVANTA_BUILD_DIR, prefix_, root_);
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  // Software centres find the program through its metadata, entry and icon.
  const Outcome tree =
      RunToEnd(root_, {APPSTREAMCLI, "validate-tree", "--no-net", prefix_}, nullptr);
  EXPECT_EQ(tree.status, 0) << tree.out << tree.err;
  EXPECT_TRUE(
      g_file_test(Installed(KELVANTA_DATADIR "/icons/hicolor/scalable/apps/kelvanta.svg").c_str(),
                  G_FILE_TEST_IS_REGULAR));
  gchar* entry = nullptr;
  ASSERT_TRUE(
      g_file_get_contents(Installed(KELVANTA_DATADIR "/applications/kelvanta.desktop").c_str(),
                          &entry, nullptr, nullptr));
  gchar** lines = g_strsplit(entry, "\n", -1);
  g_free(entry);
  bool runs_command = false;
  for (gchar** line = lines; *line != nullptr; ++line) {
    EXPECT_FALSE(g_str_has_prefix(*line, "Path=")) << *line;
    runs_command = runs_command || g_strcmp0(*line, "Exec=kelvanta") == 0;
  }
  g_strfreev(lines);
  EXPECT_TRUE(runs_command);

  gchar** environment = g_environ_setenv(g_get_environ(), "HOME", Path("home").c_str(), TRUE);
  for (const char* name : {"XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"}) {
    environment = g_environ_unsetenv(environment, name);
  }
  const Outcome started =
      RunToEnd(Path("work"), {Installed(KELVANTA_BINDIR "/kelvanta")}, environment);
  g_strfreev(environment);
  EXPECT_EQ(started.status, 1);
  EXPECT_EQ(started.err, "kelvanta: cannot open the display\n");

  const std::string folder = Path("home/.local/share/kelvanta");
  for (const core::DataFile& file : core::kDataFiles) {
    EXPECT_EQ(Take(g_file_read_link((folder + "/" + file.name).c_str(), nullptr)),
              Installed(KELVANTA_DATA_INSTALL_DIR "/") + file.name);
  }
  EXPECT_TRUE(g_file_test((folder + "/suara").c_str(), G_FILE_TEST_IS_DIR));
}

}  // namespace

// The recitations command is installed beside the launcher with its manual
// page, and prepares the same user folder the launcher does before it
// imports into its suara/.
TEST_F(InstallTest, InstalledRecitationCommandWorksInTheLaunchersUserFolder) {
  const Outcome install =
      test_files::InstallInto(CMAKE_COMMAND, KELVANTA_BUILD_DIR, prefix_, root_);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  EXPECT_TRUE(g_file_test(Installed(KELVANTA_DATADIR "/man/man1/kelvanta-suara.1").c_str(),
                          G_FILE_TEST_IS_REGULAR));

  ASSERT_EQ(g_mkdir(Path("set").c_str(), 0755), 0);
  const std::string recording = test_files::TinyRecording("2:255");
  ASSERT_TRUE(g_file_set_contents(Path("set/002255.mp3").c_str(), recording.data(),
                                  static_cast<gssize>(recording.size()), nullptr));
  gchar** environment = g_environ_setenv(g_get_environ(), "HOME", Path("home").c_str(), TRUE);
  environment = g_environ_unsetenv(environment, "XDG_DATA_HOME");
  const Outcome imported =
      RunToEnd(Path("work"), {Installed(KELVANTA_BINDIR "/kelvanta-suara"), "impor", Path("set")},
               environment);
  g_strfreev(environment);
  EXPECT_EQ(imported.status, 1) << imported.err;  // one verse of 6236
  EXPECT_NE(imported.out.find("Diimpor: 1\n"), std::string::npos) << imported.out;

  const std::string folder = Path("home/.local/share/kelvanta");
  for (const core::DataFile& file : core::kDataFiles) {
    EXPECT_EQ(Take(g_file_read_link((folder + "/" + file.name).c_str(), nullptr)),
              Installed(KELVANTA_DATA_INSTALL_DIR "/") + file.name);
  }
  EXPECT_TRUE(g_file_test((folder + "/suara/2,255.mp3").c_str(), G_FILE_TEST_IS_REGULAR));
  EXPECT_FALSE(g_file_test(Path("work/suara").c_str(), G_FILE_TEST_EXISTS));
}

// The desktop search provider is installed beside the reader, and the bus's
// service file names it there; started by a bus from that name, it answers
// from the installed data, and a chosen verse starts the installed command,
// which prepares the user's folder.
TEST_F(InstallTest, InstalledSearchProviderAnswersAndStartsTheInstalledCommand) {
  const Outcome install =
      test_files::InstallInto(CMAKE_COMMAND, KELVANTA_BUILD_DIR, prefix_, root_);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const char* kName = "id.co.dadovuv.Kelvanta.SearchProvider";
  const char* kPath = "/id/co/dadovuv/Kelvanta/SearchProvider";
  gchar* service = nullptr;
  ASSERT_TRUE(g_file_get_contents(
      Installed(KELVANTA_DATADIR "/dbus-1/services/id.co.dadovuv.Kelvanta.SearchProvider.service")
          .c_str(),
      &service, nullptr, nullptr));
  const std::string provider = Installed(KELVANTA_READER_INSTALL_DIR "/kelvanta-search-provider");
  EXPECT_EQ(Take(service),
            std::string("[D-BUS Service]\nName=") + kName + "\nExec=" + provider + "\n");
  EXPECT_TRUE(g_file_test(provider.c_str(), G_FILE_TEST_IS_EXECUTABLE));
  gchar* ini = nullptr;
  ASSERT_TRUE(
      g_file_get_contents(Installed(KELVANTA_DATADIR "/gnome-shell/search-providers/"
                                                     "id.co.dadovuv.kelvanta.search-provider.ini")
                              .c_str(),
                          &ini, nullptr, nullptr));
  EXPECT_NE(Take(ini).find("DesktopId=kelvanta.desktop\n"), std::string::npos);
  EXPECT_TRUE(g_file_test(
      Installed(KELVANTA_DATADIR "/krunner/dbusplugins/kelvanta-search.desktop").c_str(),
      G_FILE_TEST_IS_REGULAR));

  ASSERT_EQ(g_mkdir(Path("bus").c_str(), 0755), 0);
  gchar** environment = g_environ_setenv(g_get_environ(), "HOME", Path("home").c_str(), TRUE);
  environment = g_environ_unsetenv(environment, "XDG_DATA_HOME");
  environment = g_environ_unsetenv(environment, "DISPLAY");
  {
    private_bus::Bus bus(Path("bus"), kName, provider, environment);
    ASSERT_EQ(bus.problem(), "");
    GVariant* reply = g_dbus_connection_call_sync(
        bus.connection(), kName, kPath, "org.kde.krunner1", "Match", g_variant_new("(s)", "2:255"),
        G_VARIANT_TYPE("(a(sssida{sv}))"), G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, nullptr);
    ASSERT_NE(reply, nullptr) << bus.Log();
    GVariant* matches = g_variant_get_child_value(reply, 0);
    EXPECT_EQ(g_variant_n_children(matches), 1u);
    g_variant_unref(matches);
    g_variant_unref(reply);
    reply = g_dbus_connection_call_sync(bus.connection(), kName, kPath, "org.kde.krunner1", "Run",
                                        g_variant_new("(ss)", "2:255", ""), nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, nullptr);
    ASSERT_NE(reply, nullptr);
    g_variant_unref(reply);
    const std::string translation = core::DataFileName(core::DataFileRole::kTranslation);
    const std::string linked = Path("home/.local/share/kelvanta/") + translation;
    for (int i = 0; i < 500 && !g_file_test(linked.c_str(), G_FILE_TEST_IS_SYMLINK); ++i) {
      g_usleep(20000);
    }
    EXPECT_EQ(Take(g_file_read_link(linked.c_str(), nullptr)),
              Installed(KELVANTA_DATA_INSTALL_DIR "/") + translation);
  }
  g_strfreev(environment);
}

// The search command is installed beside the launcher with its manual page
// and the bash completion of the three commands; run from a folder without data,
// before the reader ever ran, it reads the installed data files.
TEST_F(InstallTest, InstalledSearchCommandReadsTheInstalledData) {
  const Outcome install =
      test_files::InstallInto(CMAKE_COMMAND, KELVANTA_BUILD_DIR, prefix_, root_);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const char* file :
       {KELVANTA_DATADIR "/man/man1/kelvanta-cari.1", KELVANTA_COMPLETIONS_DIR "/kelvanta",
        KELVANTA_COMPLETIONS_DIR "/kelvanta-cari", KELVANTA_COMPLETIONS_DIR "/kelvanta-suara"}) {
    EXPECT_TRUE(g_file_test(Installed(file).c_str(), G_FILE_TEST_IS_REGULAR)) << file;
  }

  gchar** environment = g_environ_setenv(g_get_environ(), "HOME", Path("home").c_str(), TRUE);
  environment = g_environ_unsetenv(environment, "XDG_DATA_HOME");
  const Outcome found = RunToEnd(
      Path("work"), {Installed(KELVANTA_BINDIR "/kelvanta-cari"), "surat", "yusuf", "ayat", "54"},
      environment);
  g_strfreev(environment);
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out.rfind("12:54  Yusuf\n", 0), 0u) << found.out;
  EXPECT_FALSE(g_file_test(Path("home/.local").c_str(), G_FILE_TEST_EXISTS));  // writes nothing
}
