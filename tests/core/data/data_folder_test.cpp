#include "core/data/data_folder.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/product/data_files.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/temp_folder.h"

using test_support::TempFolder;

namespace {

// `count` lines, "<tag>1" up to "<tag><count>".
std::string NumberedLines(const std::string& tag, int count) {
  std::string lines;
  for (int n = 1; n <= count; ++n) lines += tag + std::to_string(n) + "\n";
  return lines;
}

// A data folder whose files tell apart where each line went: the headings
// "H1".., the translation "T1".. and the Arabic text "A1..".
void WriteTaggedFiles(TempFolder& folder) {
  folder.Write(core::DataFileName(core::DataFileRole::kHeadings),
               NumberedLines("H", core::kSurahCount));
  folder.Write(core::DataFileName(core::DataFileRole::kTranslation),
               NumberedLines("T", core::kTotalVerses));
  folder.Write(core::DataFileName(core::DataFileRole::kArabic),
               NumberedLines("A", core::kTotalVerses));
}

// Moves into `folder` for the life of the object.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) {
    gchar* current = g_get_current_dir();
    previous_ = current;
    g_free(current);
    EXPECT_EQ(g_chdir(folder.c_str()), 0) << folder;
  }
  ~InFolder() { EXPECT_EQ(g_chdir(previous_.c_str()), 0); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::string previous_;
};

}  // namespace

// Checking and loading in one read gives what checking, then loading, gives.
TEST(DataFolder, CheckAndLoadAgreesWithCheckThenLoad) {
  core::VerseStore apart;
  ASSERT_TRUE(core::CheckDataFolder(KELVANTA_DATA_DIR).empty());
  core::LoadVerseStore(KELVANTA_DATA_DIR, apart);
  core::VerseStore together;
  ASSERT_TRUE(core::CheckAndLoadDataFolder(KELVANTA_DATA_DIR, together).empty());
  for (int s = 1; s <= core::kSurahCount; ++s) {
    for (int v = 0; v < core::kSlotsPerSurah; ++v) {
      ASSERT_EQ(apart.arabic.At(s, v), together.arabic.At(s, v)) << s << ":" << v;
      ASSERT_EQ(apart.translation.At(s, v), together.translation.At(s, v)) << s << ":" << v;
    }
  }

  // A file changed: the same problems, and nothing loaded.
  TempFolder folder;
  for (const core::DataFile& file : core::kDataFiles) {
    gchar* bytes = nullptr;
    gsize length = 0;
    ASSERT_TRUE(g_file_get_contents((std::string(KELVANTA_DATA_DIR) + "/" + file.name).c_str(),
                                    &bytes, &length, nullptr));
    std::string content(bytes, length);
    g_free(bytes);
    if (file.role == core::DataFileRole::kArabic) content += "x";
    folder.Write(file.name, content);
  }
  core::VerseStore untouched;
  const std::vector<std::string> problems =
      core::CheckAndLoadDataFolder(folder.Path(""), untouched);
  EXPECT_EQ(problems, core::CheckDataFolder(folder.Path("")));
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(untouched.arabic.At(1, 1), "");
  EXPECT_EQ(untouched.translation.At(1, 1), "");
}

// Each file goes where its role says, read from the bytes a check kept
// where there are any and from the folder otherwise; the Latin names sit
// in slot 0 of the translation.
TEST(DataFolder, EachFileLoadsIntoItsPlaceFromTheBytesCheckedOrByName) {
  TempFolder folder;
  WriteTaggedFiles(folder);
  struct Case {
    const char* what;
    core::DataFileRole kept;  // the file whose checked bytes are given
    const char* heading;      // slot 1:0 of the Arabic table
    const char* translation;  // 114:6
    const char* arabic;       // 114:6
  };
  const std::vector<Case> cases = {
      {"headings kept", core::DataFileRole::kHeadings, "k1", "T6236", "A6236"},
      {"translation kept", core::DataFileRole::kTranslation, "H1", "k6236", "A6236"},
      {"Arabic text kept", core::DataFileRole::kArabic, "H1", "T6236", "k6236"},
  };
  const std::string kept_lines = NumberedLines("k", core::kTotalVerses);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto owned = std::make_shared<const std::string>(kept_lines);
    core::CheckedBytes checked;
    checked[core::DataFileIndex(c.kept)] = {owned, *owned};
    core::VerseStore store;
    core::LoadVerseStore(folder.Path(""), store, &checked);
    EXPECT_EQ(store.arabic.At(1, 0), c.heading);
    EXPECT_EQ(store.translation.At(1, 0), core::LatinName(1));
    EXPECT_EQ(store.translation.At(114, 6), c.translation);
    EXPECT_EQ(store.arabic.At(114, 6), c.arabic);
  }
  core::VerseStore store;
  core::LoadVerseStore(folder.Path(""), store);
  EXPECT_EQ(store.arabic.At(114, 0), "H114");
  EXPECT_EQ(store.translation.At(2, 255), "T262");
  EXPECT_EQ(store.arabic.At(2, 255), "A262");
}

// The reader's form opens the bare names in the working directory, so the
// error of a file that cannot be opened names it as the reader shows it; a
// folder given is named in full.
TEST(DataFolder, AFileThatCannotBeOpenedIsNamedAsItWasOpened) {
  TempFolder folder;
  WriteTaggedFiles(folder);
  {
    InFolder in(folder.Path(""));
    core::VerseStore store;
    core::LoadVerseStoreByName(store);
    EXPECT_EQ(store.translation.At(1, 1), "T1");
  }
  for (const core::DataFile& file : core::kDataFiles) {
    SCOPED_TRACE(file.name);
    TempFolder partial;
    WriteTaggedFiles(partial);
    ASSERT_EQ(g_remove(partial.Path(file.name).c_str()), 0);
    {
      InFolder in(partial.Path(""));
      core::VerseStore store;
      try {
        core::LoadVerseStoreByName(store);
        ADD_FAILURE() << "no error raised";
      } catch (const core::IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string(file.name) + ": No such file or directory");
      }
    }
    core::VerseStore store;
    try {
      core::LoadVerseStore(partial.Path(""), store);
      ADD_FAILURE() << "no error raised";
    } catch (const core::IoError& error) {
      EXPECT_EQ(std::string(error.what()), partial.Path(file.name) + ": No such file or directory");
    }
  }
}
