#include "core/data/data_folder.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/base/prepared_table.h"
#include "core/data/data_check.h"
#include "core/product/data_files.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "core/search/verse_query.h"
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

namespace {

std::string ReadWhole(const std::string& path) {
  gchar* bytes = nullptr;
  gsize length = 0;
  EXPECT_TRUE(g_file_get_contents(path.c_str(), &bytes, &length, nullptr)) << path;
  std::string content(bytes != nullptr ? bytes : "", length);
  g_free(bytes);
  return content;
}

constexpr const char* kFoldedName = "quran-text.folded";

// A data folder of links to the shipped files.
void LinkDataFiles(TempFolder& folder, const std::string& from = KELVANTA_DATA_DIR) {
  for (const core::DataFile& file : core::kDataFiles) {
    folder.Link(file.name, from + "/" + file.name);
  }
}

// What the Arabic searches answer from a store.
std::vector<core::QueryAnswer> ArabicAnswers(const core::VerseStore& store) {
  const core::VerseQueryRunner runner(store, core::SearchUse::kOneQuery);
  std::vector<core::QueryAnswer> answers;
  for (const char* words : {"الرحمن", "القران", "يا أيها", "ملك يوم الدين"}) {
    core::VerseQuery query;
    query.words = words;
    answers.push_back(runner.Run(query));
  }
  return answers;
}

bool SameAnswers(const std::vector<core::QueryAnswer>& a, const std::vector<core::QueryAnswer>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].verses != b[i].verses ||
        a[i].stored_forms != b[i].stored_forms) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The folded text made at build time is taken when it lies beside the data
// files it was made from, or beside the files they link to (as in the
// reader's own folder); any other table is left alone. Either way the
// answers are the ones the search gives folding at run time.
TEST(DataFolder, APreparedTableIsTakenOnlyWhenMadeFromTheBytesLoaded) {
  const std::string built = ReadWhole(std::string(KELVANTA_BUILT_DATA_DIR) + "/" + kFoldedName);
  const std::string arabic_path =
      std::string(KELVANTA_DATA_DIR) + "/" + core::DataFileName(core::DataFileRole::kArabic);
  const std::string digest = core::FileDigest(arabic_path);
  const auto payload = core::PreparedTablePayload(built, core::kFoldedArabicTable, digest);
  ASSERT_TRUE(payload.has_value());

  core::VerseStore plain;
  core::LoadVerseStore(KELVANTA_DATA_DIR, plain);
  EXPECT_TRUE(plain.prepared.Payload(core::kFoldedArabicTable).empty());
  const std::vector<core::QueryAnswer> expected = ArabicAnswers(plain);

  // The table made from other bytes of the Arabic file (one changed
  // after the table was made).
  std::string changed_text = ReadWhole(arabic_path);
  changed_text[100] = static_cast<char>(changed_text[100] ^ 1);
  const std::string other_digest = [&] {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_MD5);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(changed_text.data()),
                      static_cast<gssize>(changed_text.size()));
    std::string hex = g_checksum_get_string(checksum);
    g_checksum_free(checksum);
    return hex;
  }();
  std::string damaged = built;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x20);
  struct Case {
    const char* what;
    std::string table;  // written beside the data files; empty: none
    bool taken;
  };
  const std::vector<Case> cases = {
      {"the table the build made", built, true},
      {"no table", "", false},
      {"made from a changed data file",
       core::MakePreparedTable(core::kFoldedArabicTable, other_digest, *payload), false},
      {"of another version",
       core::MakePreparedTable({core::kFoldedArabicTable.tag, core::kFoldedArabicTable.version + 1},
                               digest, *payload),
       false},
      {"cut short", built.substr(0, built.size() - 4096), false},
      {"its header alone", built.substr(0, 72), false},
      {"damaged", damaged, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    LinkDataFiles(folder);
    if (!c.table.empty()) folder.Write(kFoldedName, c.table);
    core::VerseStore store;
    ASSERT_TRUE(core::CheckAndLoadDataFolder(folder.Path(""), store).empty());
    EXPECT_EQ(!store.prepared.Payload(core::kFoldedArabicTable).empty(), c.taken);
    EXPECT_TRUE(SameAnswers(ArabicAnswers(store), expected));
  }

  // The reader's own folder: links to the installed files, the table beside
  // them there, none of its own.
  TempFolder installed;
  LinkDataFiles(installed);
  installed.Write(kFoldedName, built);
  TempFolder own;
  LinkDataFiles(own, installed.Path("").substr(0, installed.Path("").size() - 1));
  core::VerseStore linked;
  ASSERT_TRUE(core::CheckAndLoadDataFolder(own.Path(""), linked).empty());
  EXPECT_FALSE(linked.prepared.Payload(core::kFoldedArabicTable).empty());
  EXPECT_TRUE(SameAnswers(ArabicAnswers(linked), expected));

  // A changed data file beside a table: the checks refuse the folder, and
  // a store filled from its bytes anyway takes no table made from others.
  TempFolder changed;
  for (const core::DataFile& file : core::kDataFiles) {
    if (file.role == core::DataFileRole::kArabic) {
      changed.Write(file.name, changed_text);
    } else {
      changed.Link(file.name, std::string(KELVANTA_DATA_DIR) + "/" + file.name);
    }
  }
  changed.Write(kFoldedName, built);
  core::VerseStore refused;
  EXPECT_EQ(core::CheckAndLoadDataFolder(changed.Path(""), refused).size(), 1u);
  core::DataDigests digests;
  digests[core::DataFileIndex(core::DataFileRole::kArabic)] = other_digest;
  core::FindPreparedTables(changed.Path(""), digests, refused);
  EXPECT_TRUE(refused.prepared.Payload(core::kFoldedArabicTable).empty());
}
