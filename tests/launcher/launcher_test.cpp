// The `kelvanta` launcher as a process, in a throwaway install tree: the built
// launcher in prefix/bin/, a stand-in reader where the reader is installed,
// and data files of their own; home/ is HOME and work/ the current folder.
// Each case lays out files beforehand and compares the folders the launcher
// may touch, and where and how it started the reader, with what it expects.
// Tree entries are written as "dir PATH", "file PATH: CONTENT" and
// "link PATH -> TARGET", PATH relative to the tree's root; in targets and
// folders <ROOT> stands for the root and <DATA> for the installed data folder;
// <TRANSLATION>, <ARABIC> and <HEADINGS> stand for the data files' names.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/product/data_files.h"
#include "file_tree.h"

namespace {

using test_files::RemoveTree;
using test_files::Take;

struct Case {
  const char* name;
  std::vector<std::string> before;  // laid out under the root before the run
  const char* xdg_data_home;        // relative to the root; "=" first: as it is; nullptr: unset
  const char* current;              // the launcher's current folder
  bool reader_installed;
  const char* runs_in;             // where the reader must start; nullptr: not at all
  std::vector<std::string> after;  // home/ and work/ afterwards
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The user's folder made ready: a link to each installed data file, and suara/.
std::vector<std::string> UserFolder(const std::string& folder) {
  std::vector<std::string> entries;
  for (const core::DataFile& file : core::kDataFiles) {
    entries.push_back("link " + folder + "/" + file.name + " -> <DATA>/" + file.name);
  }
  entries.push_back("dir " + folder + "/suara");
  return entries;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kHomeFolders = {"dir home/.local", "dir home/.local/share",
                                               "dir home/.local/share/kelvanta"};
// All three data files of the user's own in the current folder.
const std::vector<std::string> kOwnData = [] {
  std::vector<std::string> entries;
  for (const core::DataFile& file : core::kDataFiles) {
    entries.push_back(std::string("file work/") + file.name + ": own");
  }
  return entries;
}();

const Case kCases[] = {
    {"CurrentFolderHoldsTheData", kOwnData, nullptr, "work", true, "work", kOwnData},
    {"OtherwiseTheUserFolderUnderHome",
     {},
     nullptr,
     "work",
     true,
     "home/.local/share/kelvanta",
     Concat(kHomeFolders, UserFolder("home/.local/share/kelvanta"))},
    // The XDG rules: a relative path is invalid and ignored.
    {"RelativeXdgDataHomeIgnored",
     {},
     "=data",
     "work",
     true,
     "home/.local/share/kelvanta",
     Concat(kHomeFolders, UserFolder("home/.local/share/kelvanta"))},
    {"UserFolderUnderXdgDataHome",
     {},
     "home/data",
     "work",
     true,
     "home/data/kelvanta",
     Concat({"dir home/data", "dir home/data/kelvanta"}, UserFolder("home/data/kelvanta"))},
    {"TwoOfTheThreeFilesAreNotEnough",
     {"file work/<HEADINGS>: own", "file work/<ARABIC>: own"},
     nullptr,
     "work",
     true,
     "home/.local/share/kelvanta",
     Concat(Concat(kHomeFolders, UserFolder("home/.local/share/kelvanta")),
            {"file work/<HEADINGS>: own", "file work/<ARABIC>: own"})},
    {"TheInstalledDataFolderIsNotWorkedIn",
     {},
     nullptr,
     "<DATA>",
     true,
     "home/.local/share/kelvanta",
     Concat(kHomeFolders, UserFolder("home/.local/share/kelvanta"))},
    {"UsersOwnFileStays",
     Concat(kHomeFolders, {"file home/.local/share/kelvanta/<TRANSLATION>: mine"}), nullptr, "work",
     true, "home/.local/share/kelvanta",
     Concat(kHomeFolders, {"file home/.local/share/kelvanta/<TRANSLATION>: mine",
                           "link home/.local/share/kelvanta/<HEADINGS> -> <DATA>/<HEADINGS>",
                           "link home/.local/share/kelvanta/<ARABIC> -> <DATA>/<ARABIC>",
                           "dir home/.local/share/kelvanta/suara"})},
    {"OldLinksAreRenewedRecitationsKept",
     Concat(kHomeFolders, {"link home/.local/share/kelvanta/<ARABIC> -> <ROOT>/old/<ARABIC>",
                           "link home/.local/share/kelvanta/<TRANSLATION> -> <ROOT>/work",
                           "link home/.local/share/kelvanta/<HEADINGS> -> <DATA>/<HEADINGS>",
                           "dir home/.local/share/kelvanta/suara",
                           "file home/.local/share/kelvanta/suara/2,255.mp3: audio"}),
     nullptr, "work", true, "home/.local/share/kelvanta",
     Concat(Concat(kHomeFolders, UserFolder("home/.local/share/kelvanta")),
            {"file home/.local/share/kelvanta/suara/2,255.mp3: audio"})},
    {"ReaderMissing", {}, nullptr, "work", false, nullptr, {}},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The entry with <TRANSLATION>, <ARABIC> and <HEADINGS> put as the data
// files' names.
std::string Named(std::string text) {
  for (const auto& [placeholder, role] :
       {std::pair{"<TRANSLATION>", core::DataFileRole::kTranslation},
        std::pair{"<ARABIC>", core::DataFileRole::kArabic},
        std::pair{"<HEADINGS>", core::DataFileRole::kHeadings}}) {
    text = Replace(text, placeholder, core::DataFileName(role));
  }
  return text;
}

void CopyProgram(const std::string& from, const std::string& to) {
  gchar* contents = nullptr;
  gsize length = 0;
  ASSERT_TRUE(g_file_get_contents(from.c_str(), &contents, &length, nullptr)) << from;
  ASSERT_EQ(g_mkdir_with_parents(Take(g_path_get_dirname(to.c_str())).c_str(), 0755), 0);
  const bool written = g_file_set_contents(to.c_str(), contents, length, nullptr);
  g_free(contents);
  ASSERT_TRUE(written) << to;
  ASSERT_EQ(g_chmod(to.c_str(), 0755), 0);
}

class LauncherTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    root_ =
        Take(realpath(Take(g_dir_make_tmp("kelvanta-launcher-XXXXXX", nullptr)).c_str(), nullptr));
    ASSERT_FALSE(root_.empty());
    const std::string bin = root_ + "/prefix/bin";
    launcher_ = bin + "/kelvanta";
    reader_ = Take(g_canonicalize_filename(KELVANTA_READER_FROM_BINDIR "/kelvanta", bin.c_str()));
    data_ = Take(g_canonicalize_filename(KELVANTA_DATA_FROM_BINDIR, bin.c_str()));
    record_ = root_ + "/record";
    ASSERT_NO_FATAL_FAILURE(CopyProgram(KELVANTA_LAUNCHER, launcher_));
    ASSERT_EQ(g_mkdir_with_parents(data_.c_str(), 0755), 0);
    for (const core::DataFile& file : core::kDataFiles) {
      ASSERT_TRUE(g_file_set_contents((data_ + "/" + file.name).c_str(), "installed", -1, nullptr));
    }
    ASSERT_EQ(g_mkdir(Path("home").c_str(), 0755), 0);
    ASSERT_EQ(g_mkdir(Path("work").c_str(), 0755), 0);
  }

  void TearDown() override {
    if (!root_.empty()) RemoveTree(root_);
  }

  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  std::string Expand(const std::string& text) const {
    return Replace(Replace(Named(text), "<DATA>", data_), "<ROOT>", root_);
  }

  void LayOut(const std::string& entry) {
    const std::string text = Expand(entry);
    const size_t space = text.find(' ');
    const std::string kind = text.substr(0, space), rest = text.substr(space + 1);
    if (kind == "dir") {
      ASSERT_EQ(g_mkdir(Path(rest).c_str(), 0755), 0) << entry;
    } else if (kind == "file") {
      const size_t colon = rest.find(": ");
      ASSERT_TRUE(g_file_set_contents(Path(rest.substr(0, colon)).c_str(),
                                      rest.substr(colon + 2).c_str(), -1, nullptr))
          << entry;
    } else {
      const size_t arrow = rest.find(" -> ");
      ASSERT_EQ(symlink(rest.substr(arrow + 4).c_str(), Path(rest.substr(0, arrow)).c_str()), 0)
          << entry;
    }
  }

  void List(const std::string& relative, std::vector<std::string>* entries) const {
    GDir* dir = g_dir_open(Path(relative).c_str(), 0, nullptr);
    ASSERT_NE(dir, nullptr) << relative;
    while (const gchar* name = g_dir_read_name(dir)) {
      const std::string child = relative + "/" + name;
      GStatBuf status;
      ASSERT_EQ(g_lstat(Path(child).c_str(), &status), 0);
      if (S_ISLNK(status.st_mode)) {
        std::string target = Take(g_file_read_link(Path(child).c_str(), nullptr));
        target = Replace(Replace(target, data_, "<DATA>"), root_, "<ROOT>");
        entries->push_back("link " + child + " -> " + target);
      } else if (S_ISDIR(status.st_mode)) {
        entries->push_back("dir " + child);
        List(child, entries);
      } else {
        entries->push_back("file " + child + ": " + ReadFile(child));
      }
    }
    g_dir_close(dir);
  }

  std::string ReadFile(const std::string& relative) const {
    gchar* contents = nullptr;
    if (!g_file_get_contents(Path(relative).c_str(), &contents, nullptr, nullptr)) return "?";
    return Take(contents);
  }

  std::string root_, launcher_, reader_, data_, record_;
};

TEST_P(LauncherTest, WorksInTheRightFolderAndTouchesNothingElse) {
  const Case& c = GetParam();
  for (const std::string& entry : c.before) ASSERT_NO_FATAL_FAILURE(LayOut(entry));
  if (c.reader_installed) {
    ASSERT_NO_FATAL_FAILURE(CopyProgram(STAND_IN_READER, reader_));
  }

  gchar** environment = g_get_environ();
  environment = g_environ_setenv(environment, "HOME", Path("home").c_str(), TRUE);
  environment = g_environ_setenv(environment, "KELVANTA_RECORD_TO", record_.c_str(), TRUE);
  if (c.xdg_data_home == nullptr) {
    environment = g_environ_unsetenv(environment, "XDG_DATA_HOME");
  } else {
    const std::string value =
        c.xdg_data_home[0] == '=' ? c.xdg_data_home + 1 : Path(c.xdg_data_home);
    environment = g_environ_setenv(environment, "XDG_DATA_HOME", value.c_str(), TRUE);
  }
  const std::string current =
      std::string(c.current).rfind("<", 0) == 0 ? Expand(c.current) : Path(c.current);
  gchar* argv[] = {launcher_.data(), const_cast<gchar*>("--sync"), const_cast<gchar*>("two words"),
                   nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const bool spawned = g_spawn_sync(current.c_str(), argv, environment, G_SPAWN_DEFAULT, nullptr,
                                    nullptr, &out, &err, &status, &error);
  g_strfreev(environment);
  ASSERT_TRUE(spawned) << error->message;
  const std::string errors = Take(err);
  g_free(out);
  ASSERT_TRUE(WIFEXITED(status));

  if (c.runs_in != nullptr) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ReadFile("record"), Path(c.runs_in) + "\n" + reader_ + "\n--sync\ntwo words\n");
  } else {
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(errors.find("kelvanta: program pembaca " + reader_), std::string::npos) << errors;
    EXPECT_FALSE(g_file_test(record_.c_str(), G_FILE_TEST_EXISTS));
  }

  std::vector<std::string> listed;
  ASSERT_NO_FATAL_FAILURE(List("home", &listed));
  ASSERT_NO_FATAL_FAILURE(List("work", &listed));
  std::vector<std::string> expected;
  for (const std::string& entry : c.after) expected.push_back(Named(entry));
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

// --help and --version alone are answered before the reader is looked for
// (a build tree has none where the installed one would be) and before any
// folder is made.
TEST(LauncherVersionTest, PrintsItsVersionOrUsageAndStartsNothing) {
  const std::string home = Take(g_dir_make_tmp("kelvanta-launcher-XXXXXX", nullptr));
  gchar** environment = g_environ_setenv(g_get_environ(), "HOME", home.c_str(), TRUE);
  environment = g_environ_unsetenv(environment, "XDG_DATA_HOME");
  for (const char* option : {"--version", "--help"}) {
    gchar* argv[] = {const_cast<gchar*>(KELVANTA_LAUNCHER), const_cast<gchar*>(option), nullptr};
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = 0;
    ASSERT_TRUE(g_spawn_sync(home.c_str(), argv, environment, G_SPAWN_DEFAULT, nullptr, nullptr,
                             &out, &err, &status, nullptr));
    const std::string printed = Take(out);
    EXPECT_EQ(Take(err), "") << option;
    if (std::string(option) == "--version") {
      EXPECT_EQ(printed, "kelvanta 1.02\n");
    } else {
      EXPECT_EQ(printed.rfind("Pemakaian:\n  kelvanta [PILIHAN-GTK...] [S:V]\n", 0), 0u) << printed;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << option;
  }
  g_strfreev(environment);
  GDir* dir = g_dir_open(home.c_str(), 0, nullptr);
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(g_dir_read_name(dir), nullptr);  // nothing made in the home folder
  g_dir_close(dir);
  RemoveTree(home);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
