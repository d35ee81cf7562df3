// The import's plan, made from listings written here in memory: what each
// entry becomes (a recitation with its verse and md5, a skip, a problem),
// what is told and in which order, and what refuses the import.
#include "recitations/import_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/scripture/verses.h"
#include "recitations/importer.h"

namespace recitations {
namespace {

constexpr const char* kDigestA = "0123456789abcdef0123456789abcdef";
constexpr const char* kDigestB = "fedcba9876543210fedcba9876543210";

SourceListing Listing(const std::vector<std::pair<std::string, std::int64_t>>& files,
                      const std::vector<std::pair<std::string, std::string>>& lists = {}) {
  SourceListing listing;
  for (const auto& [path, size] : files)
    listing.entries.push_back({path, path, EntryType::kFile, size});
  for (const auto& [path, text] : lists) {
    listing.entries.push_back(
        {path, path, EntryType::kFile, static_cast<std::int64_t>(text.size())});
    listing.digest_lists.push_back({path, text, false});
  }
  return listing;
}

// What a plan holds, written out: each recitation as "path -> S:V [md5]",
// each finding as "note|problem|layout entry: reason (detail)".
std::vector<std::string> Recitations(const SourceListing& listing, const ImportPlan& plan) {
  std::vector<std::string> shown;
  for (const PlannedRecitation& item : plan.recitations) {
    shown.push_back(listing.entries[item.ordinal].path + " -> " + std::to_string(item.verse.surah) +
                    ":" + std::to_string(item.verse.verse) + item.extension +
                    (item.digest.empty() ? "" : " " + item.digest.substr(0, 4)));
  }
  return shown;
}
std::vector<std::string> Findings(const ImportPlan& plan) {
  std::vector<std::string> shown;
  for (const PlanFinding& finding : plan.findings) {
    const char* kind = finding.kind == PlanFinding::kNote      ? "note"
                       : finding.kind == PlanFinding::kProblem ? "problem"
                                                               : "layout";
    shown.push_back(std::string(kind) + " " + finding.entry + ": " + finding.reason +
                    (finding.detail.empty() ? "" : " (" + finding.detail + ")"));
  }
  return shown;
}

TEST(ImportPlanTest, EachEntryBecomesARecitationASkipOrAProblem) {
  struct Case {
    const char* name;
    SourceListing listing;
    PlanOptions options;
    const char* refusal;
    std::vector<std::string> recitations;
    std::vector<std::string> findings;
    std::map<std::string, int> skipped;
    std::map<std::string, int> other_formats;
  };
  PlanOptions plain;
  plain.shown_source = "set.zip";
  plain.source_name = "set";
  PlanOptions forced_global = plain;
  forced_global.layout = LayoutChoice{Layout::kGlobalNumber, 0};
  PlanOptions no_md5 = plain;
  no_md5.ignore_digests = true;
  PlanOptions stopped = plain;
  stopped.listing_complete = false;
  const std::string list = std::string(kDigestA) + "  001001.mp3\n" + kDigestB +
                           "  001002.mp3\nnot a line\n" + kDigestA + "  ../out.mp3\n";
  SourceListing cut = Listing({{"001001.mp3", 10}, {"001002.mp3", 10}});
  cut.cut_short = "Truncated input file";
  SourceListing over_cap = Listing({{"001001.mp3", 10}});
  over_cap.digest_lists.push_back({"big.md5", "", true});
  const Case cases[] = {
      {"SixDigitsWithAListAndOtherFiles",
       Listing({{"001000.mp3", 5},
                {"001001.mp3", 10},
                {"001001.ogg", 10},
                {"readme.txt", 3},
                {"001003.mp3", 0},
                {"001003.wav", 10}},
               {{"list.md5", list}}),
       plain,
       "",
       {"001001.mp3 -> 1:1.mp3 0123", "001003.wav -> 1:3.wav"},
       {"note list.md5: baris 3 tidak dipahami, dilewati",
        "note list.md5: baris 4 menunjuk ke luar sumber, dilewati",
        "layout : ", "problem 001003.mp3: rekaman kosong",
        "problem 001002.mp3: tercantum di daftar md5 tetapi tidak ada"},
       {{"ayat 0 (pembuka)", 1}, {"bukan rekaman", 1}},
       {{".ogg", 1}}},
      {"ListsIgnoredWithTanpaMd5",
       Listing({{"001001.mp3", 10}}, {{"list.md5", list}}),
       no_md5,
       "",
       {"001001.mp3 -> 1:1.mp3"},
       {"layout : "},
       {},
       {}},
      {"ACutComesFirstAndNothingIsCalledAbsent",
       [&] {
         SourceListing listing = cut;
         listing.digest_lists.push_back(
             {"list.md5", std::string(kDigestA) + "  114006.mp3\n", false});
         return listing;
       }(),
       plain,
       "",
       {"001001.mp3 -> 1:1.mp3", "001002.mp3 -> 1:2.mp3"},
       {"problem set.zip: rusak atau tidak terbaca (terpotong setelah 001002.mp3: Truncated input "
        "file)",
        "layout : "},
       {},
       {}},
      {"AStoppedListingCallsNothingAbsent",
       Listing({{"001001.mp3", 10}}, {{"list.md5", list}}),
       stopped,
       "",
       {"001001.mp3 -> 1:1.mp3 0123"},
       {"note list.md5: baris 3 tidak dipahami, dilewati",
        "note list.md5: baris 4 menunjuk ke luar sumber, dilewati", "layout : "},
       {},
       {}},
      {"DuplicatesAndNamesBeyondTheCatalogue",
       Listing({{"1.mp3", 10}, {"1.wav", 10}, {"0001.mp3", 10}, {"7000.mp3", 10}}),
       forced_global,
       "",
       {"1.mp3 -> 1:1.mp3"},
       {"layout : ", "problem 1.wav: ganda", "problem 0001.mp3: ganda",
        "problem 7000.mp3: di luar katalog"},
       {},
       {}},
      {"ListCaseAndFolderRepeatsFindTheirFile",
       Listing({{"Qari/001001.MP3", 10}, {"Qari/001002.mp3", 10}},
               {{"Qari/list.md5",
                 std::string(kDigestA) + "  001001.mp3\n" + kDigestB + "  Qari/001002.mp3\n"}}),
       plain,
       "",
       {"Qari/001001.MP3 -> 1:1.mp3 0123", "Qari/001002.mp3 -> 1:2.mp3 fedc"},
       {"layout : "},
       {},
       {}},
      {"AMixOfLayoutsIsRefused",
       Listing({{"002/255.mp3", 10}, {"262.mp3", 10}}),
       plain,
       "set.zip: susunan nama bercampur: 002/255.mp3 (SSS/VVV) dan 262.mp3 (N (nomor ayat "
       "1-6236))",
       {},
       {},
       {},
       {}},
      {"AListOverItsCapIsRefused",
       over_cap,
       plain,
       "big.md5: daftar md5 lebih dari 1 MiB, tidak dibaca; impor dengan --tanpa-md5 bila memang "
       "dikehendaki",
       {},
       {},
       {},
       {}},
      {"AListWithNoLineUnderstoodIsRefused",
       Listing({{"001001.mp3", 10}}, {{"list.md5", "what\n"}}),
       plain,
       "list.md5: tidak ada baris daftar md5 yang dipahami (baris 1); impor dengan --tanpa-md5 "
       "bila memang dikehendaki",
       {},
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportPlan plan = PlanImport(c.listing, c.options);
    EXPECT_EQ(plan.refusal, c.refusal);
    EXPECT_EQ(Recitations(c.listing, plan), c.recitations);
    EXPECT_EQ(Findings(plan), c.findings);
    EXPECT_EQ(plan.skipped, c.skipped);
    EXPECT_EQ(plan.other_formats, c.other_formats);
  }
}

// A tar updated with `tar -u` holds a path twice: the last copy is the one
// written, as tar extracts it, and no copy is a duplicate.
TEST(ImportPlanTest, TheLastCopyOfAPathWins) {
  PlanOptions options;
  options.shown_source = "set.tar";
  const SourceListing listing =
      Listing({{"001001.mp3", 10}, {"001002.mp3", 10}, {"001001.mp3", 12}});
  const ImportPlan plan = PlanImport(listing, options);
  ASSERT_EQ(plan.recitations.size(), 2u);
  EXPECT_EQ(plan.recitations[0].ordinal, 1u);
  EXPECT_EQ(plan.recitations[1].ordinal, 2u);
  EXPECT_EQ(Findings(plan), std::vector<std::string>{"layout : "});
}

}  // namespace
}  // namespace recitations
