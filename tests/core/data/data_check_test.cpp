#include "core/data/data_check.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/base/line_reader.h"
#include "core/product/char_table.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"
#include "core/temp_folder.h"

using test_support::TempFolder;
using test_support::Watchdog;

namespace {

// The name of the data file at place `i` in check order.
std::string Name(int i) { return core::kDataFiles[i].name; }

}  // namespace

TEST(DataCheck, DigestOfFilesAndOfWhatCannotBeOpened) {
  TempFolder folder;
  EXPECT_EQ(core::FileDigest(folder.Write("abc", "abc")), "900150983cd24fb0d6963f7d28e17f72");
  // Longer than one read block, so blocks are chained right.
  EXPECT_EQ(core::FileDigest(folder.Write("big", std::string(5000, 'a'))),
            "7aaa7dec709fa4fa82f3746abfd80bdb");
  EXPECT_EQ(core::FileDigest(folder.Path("missing")), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(DataCheck, DigestsChainReadBlocksOfEverySize) {
  TempFolder folder;
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
        std::size_t{3 * 65536 + 7}}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    gchar* expected = g_compute_checksum_for_data(
        G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(content.data()), content.size());
    EXPECT_EQ(core::FileDigest(folder.Write("f" + std::to_string(size), content)), expected)
        << size;
    g_free(expected);
  }
}

TEST(DataCheck, DeliveredFilesMatchTheProductDigests) {
  core::CharTable table;
  table.Fill();
  const core::DataFileChecks checks = core::ProductDataFileChecks(table);
  for (int i = 0; i < 3; ++i) {
    const std::string file = std::string(KELVANTA_DATA_DIR) + "/" + checks.open_names[i];
    EXPECT_EQ(core::FileDigest(file), checks.digests.second_pass[i]) << file;
  }
}

TEST(DataCheck, PassesReportInOrderAndGoOnAfterAFailure) {
  TempFolder folder;
  core::DataFileChecks checks;
  for (int i = 0; i < 3; ++i) {
    checks.shown_names[i] = Name(i);
    checks.open_names[i] = folder.Write(Name(i), "content " + Name(i));
    checks.digests.first_pass[i] = "d41d8cd98f00b204e9800998ecf8427e";
    checks.digests.second_pass[i] = core::FileDigest(checks.open_names[i]);
  }
  std::vector<std::string> messages;
  const auto record = [&](const std::string& m) { messages.push_back(m); };

  EXPECT_EQ(core::RunDataFileChecks(checks, record), 0);
  EXPECT_TRUE(messages.empty());

  // An upper-case reference never matches; a missing file fails both passes.
  core::DataFileChecks changed = checks;
  for (char& c : changed.digests.second_pass[2]) c = static_cast<char>(g_ascii_toupper(c));
  changed.open_names[0] = folder.Path("gone.txt");
  EXPECT_EQ(core::RunDataFileChecks(changed, record), 3);
  const std::string in_use =
      " sedang digunakan oleh aplikasi lainnya, silahkan tutup aplikasi tersebut, jika masih "
      "belum bisa matikan komputer anda kemudian hidupkan lagi.";
  const std::string modified =
      " sudah dimodifikasi silahkan unduh kembali Aplikasi ini di www.dadovuv.co.id";
  EXPECT_EQ(messages, (std::vector<std::string>{"File \"" + Name(0) + "\"" + in_use,
                                                "File \"" + Name(0) + "\"" + modified,
                                                "File \"" + Name(2) + "\"" + modified}));
}

TEST(DataCheck, FilesAreReadAnewAfterAMessageWasShown) {
  // While a message is up the user may act on it; the tests after it see
  // the files as they are then, also where the digests were taken ahead.
  struct Case {
    const char* what;
    int missing;                        // file that cannot be opened at first, or -1
    std::vector<int> changed;           // files that differ at first
    std::string restore_on;             // the message during which all are put right
    std::vector<std::string> messages;  // "pass:file"
  };
  const std::vector<Case> cases = {
      {"held file let go during its message", 0, {}, "1:0", {"1:0"}},
      {"changed file put right during the first message", 1, {2}, "1:1", {"1:1"}},
      {"put right during a second-pass message", -1, {0, 2}, "2:0", {"2:0"}},
      {"a message that changes nothing", 2, {0}, "none", {"1:2", "2:0", "2:2"}},
  };
  for (const Case& c : cases)
    for (const bool taken_ahead : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (taken_ahead ? ", digests taken ahead" : ""));
      TempFolder folder;
      core::DataFileChecks checks;
      for (int i = 0; i < 3; ++i) {
        checks.shown_names[i] = Name(i);
        checks.open_names[i] = folder.Path(Name(i));
        checks.digests.first_pass[i] = "d41d8cd98f00b204e9800998ecf8427e";
        const std::string right = "content " + Name(i);
        checks.digests.second_pass[i] = core::FileDigest(folder.Write(Name(i), right));
        if (std::count(c.changed.begin(), c.changed.end(), i) > 0)
          folder.Write(Name(i), right + " changed");
        if (i == c.missing) g_remove(checks.open_names[i].c_str());
      }
      std::vector<std::string> messages;
      const auto record = [&](const std::string& m) {
        const int pass = m.find("sedang digunakan") != std::string::npos ? 1 : 2;
        int file = 0;
        while (m.find("\"" + Name(file) + "\"") == std::string::npos) ++file;
        messages.push_back(std::to_string(pass) + ":" + std::to_string(file));
        if (messages.back() != c.restore_on) return;
        for (int i = 0; i < 3; ++i) folder.Write(Name(i), "content " + Name(i));
      };
      std::unique_ptr<core::DigestsTakenAhead> ahead;
      if (taken_ahead) ahead = std::make_unique<core::DigestsTakenAhead>(checks.open_names);
      EXPECT_EQ(core::RunDataFileChecks(checks, record, ahead.get()),
                static_cast<int>(c.messages.size()));
      EXPECT_EQ(messages, c.messages);
    }
}

// A data file replaced by something that is not a regular file is taken
// as one that cannot be opened: the digest is that of empty input and the
// loading raises the error naming it, at once, without reading it.
TEST(DataCheck, SpecialFilesCountAsFilesThatCannotBeOpened) {
  struct Case {
    const char* what;
    std::string (TempFolder::*make)(const std::string&);
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"FIFO", &TempFolder::MakeFifo, "Invalid argument"},
      {"link to /dev/zero", &TempFolder::LinkToZero, "Invalid argument"},
      {"directory", &TempFolder::MakeDir, "Is a directory"},
  };
  const Watchdog watchdog;
  for (const Case& c : cases)
    for (const bool taken_ahead : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (taken_ahead ? ", digests taken ahead" : ""));
      TempFolder folder;
      const std::string file = (folder.*c.make)(Name(1));
      EXPECT_EQ(core::FileDigest(file), "d41d8cd98f00b204e9800998ecf8427e");

      core::DataFileChecks checks;
      for (int i = 0; i < 3; ++i) {
        checks.shown_names[i] = Name(i);
        checks.open_names[i] = i == 1 ? file : folder.Write(checks.shown_names[i], "x");
        checks.digests.first_pass[i] = "d41d8cd98f00b204e9800998ecf8427e";
        checks.digests.second_pass[i] = core::FileDigest(folder.Path(checks.shown_names[0]));
      }
      std::vector<std::string> messages;
      std::unique_ptr<core::DigestsTakenAhead> ahead;
      if (taken_ahead) ahead = std::make_unique<core::DigestsTakenAhead>(checks.open_names);
      EXPECT_EQ(core::RunDataFileChecks(
                    checks, [&](const std::string& m) { messages.push_back(m); }, ahead.get()),
                2);
      ASSERT_EQ(messages.size(), 2u);
      EXPECT_EQ(messages[0], core::CheckFailureMessage(Name(1), 1));
      EXPECT_EQ(messages[1], core::CheckFailureMessage(Name(1), 2));

      core::VerseTable table;
      try {
        core::LoadVerses(file, table);
        FAIL() << "no error raised";
      } catch (const core::IoError& e) {
        EXPECT_EQ(std::string(e.what()), file + ": " + c.reason);
      }
      EXPECT_THROW(core::LineReader reader(file), core::IoError);
    }
}

TEST(DataCheck, KeptBytesAreTheBytesDigested) {
  TempFolder folder;
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{3 * 65536 + 7}}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    const std::string path = folder.Write("f" + std::to_string(size), content);
    core::FileBytes kept;
    EXPECT_EQ(core::FileDigest(path, &kept), core::FileDigest(path)) << size;
    EXPECT_EQ(kept.bytes, content) << size;
    // The bytes outlive the file's name and every other holder.
    ASSERT_EQ(g_unlink(path.c_str()), 0);
    const core::FileBytes copy = kept;
    kept = {};
    EXPECT_EQ(copy.bytes, content) << size;
  }
  core::FileBytes kept;
  EXPECT_EQ(core::FileDigest(folder.Path("missing"), &kept), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(kept.bytes, "");
  EXPECT_EQ(kept.owner, nullptr);
}
