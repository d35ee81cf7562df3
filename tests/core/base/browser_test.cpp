#include "core/base/browser.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace core {
namespace {

// A temporary folder made the whole PATH for the length of one test, holding
// stand-in programs by the names given.
class BrowserLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* path = g_getenv("PATH")) saved_path_ = path;
    gchar* dir = g_dir_make_tmp("browser_test_XXXXXX", nullptr);
    ASSERT_NE(dir, nullptr);
    dir_ = dir;
    g_free(dir);
    g_setenv("PATH", dir_.c_str(), TRUE);
  }

  void TearDown() override {
    if (saved_path_) {
      g_setenv("PATH", saved_path_->c_str(), TRUE);
    } else {
      g_unsetenv("PATH");
    }
    for (const std::string& file : files_) g_remove(file.c_str());
    if (!dir_.empty()) g_rmdir(dir_.c_str());
  }

  std::string AddProgram(const char* name) {
    const std::string file = dir_ + "/" + name;
    EXPECT_TRUE(g_file_set_contents(file.c_str(), "#!/bin/sh\n", -1, nullptr));
    EXPECT_EQ(g_chmod(file.c_str(), 0755), 0);
    files_.push_back(file);
    return file;
  }

  std::optional<std::string> saved_path_;
  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(BrowserLookupTest, FindsTheOnlyCandidatePresent) {
  const std::string firefox = AddProgram("firefox");
  const BrowserLookup lookup = FindDefaultBrowser();
  EXPECT_EQ(lookup.path, firefox);
  EXPECT_EQ(lookup.params_template, "\"%s\"");
}

TEST_F(BrowserLookupTest, PrefersTheDesktopOpener) {
  AddProgram("firefox");
  const std::string opener = AddProgram("xdg-open");
  EXPECT_EQ(FindDefaultBrowser().path, opener);
}

TEST_F(BrowserLookupTest, IgnoresAFileThatCannotBeRun) {
  const std::string chromium = AddProgram("chromium");
  const std::string plain = dir_ + "/x-www-browser";
  ASSERT_TRUE(g_file_set_contents(plain.c_str(), "", -1, nullptr));
  files_.push_back(plain);
  EXPECT_EQ(FindDefaultBrowser().path, chromium);
}

TEST_F(BrowserLookupTest, NothingFoundGivesAnEmptyPathAndTheTemplate) {
  const BrowserLookup lookup = FindDefaultBrowser();
  EXPECT_EQ(lookup.path, "");
  EXPECT_EQ(lookup.params_template, "\"%s\"");
  EXPECT_EQ(BrowserDebugLine(lookup), "Path= Params=\"%s\"");
}

TEST(BrowserTest, DebugLineShowsPathAndUnsubstitutedTemplate) {
  EXPECT_EQ(BrowserDebugLine({"/usr/bin/xdg-open", "\"%s\""}),
            "Path=/usr/bin/xdg-open Params=\"%s\"");
}

TEST(BrowserTest, SubstituteAddressReplacesTheFirstPlaceholderOnly) {
  struct Case {
    const char* params_template;
    const char* address;
    const char* expected;
  };
  const Case cases[] = {
      {"\"%s\"", "www.example.test", "\"www.example.test\""},
      {"%s", "a%sb", "a%sb"},
      {"-new-tab %s %s", "x", "-new-tab x %s"},
      {"no placeholder", "x", "no placeholder"},
      {"\"%s\"", "", "\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubstituteAddress(c.params_template, c.address), c.expected)
        << c.params_template << " with " << c.address;
  }
}

TEST(BrowserTest, ArgumentVectors) {
  struct Case {
    const char* what;
    const char* path;
    const char* params;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"quoted address",
       "/usr/bin/xdg-open",
       "\"www.example.test\"",
       {"/usr/bin/xdg-open", "www.example.test"}},
      {"address with a space stays one argument",
       "/usr/bin/firefox",
       "\"http://a.test/x y\"",
       {"/usr/bin/firefox", "http://a.test/x y"}},
      {"unquoted pieces split at white space",
       "/usr/bin/firefox",
       "-new-tab  a.test",
       {"/usr/bin/firefox", "-new-tab", "a.test"}},
      {"path with a space is one argument",
       "/opt/My Browser/run",
       "\"a.test\"",
       {"/opt/My Browser/run", "a.test"}},
      {"no parameters", "/usr/bin/firefox", "", {"/usr/bin/firefox"}},
      {"no browser: the address becomes the program",
       "",
       "\"www.example.test\"",
       {"www.example.test"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrowserArguments(c.path, c.params), c.expected) << c.what;
  }
}

TEST(BrowserTest, ArgumentsRaiseWhenNothingCanBeRun) {
  for (const auto& [path, params] :
       {std::pair("/usr/bin/firefox", "\"unterminated"), std::pair("", "\"unterminated"),
        std::pair("", ""), std::pair("", "   ")}) {
    EXPECT_THROW(BrowserArguments(path, params), std::runtime_error)
        << "path '" << path << "' params '" << params << "'";
  }
}

}  // namespace
}  // namespace core
