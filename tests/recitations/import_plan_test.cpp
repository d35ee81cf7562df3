// The import's plan, made from listings written here in memory: what each
// entry becomes (a recitation with its verse and md5, a skip, a problem),
// what is told and in which order, and what refuses the import.
#include "recitations/import_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/scripture/citation.h"
#include "core/scripture/verses.h"
#include "recitations/importer.h"
#include "sets.h"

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
        "layout : ", "problem 001003.mp3: bukan rekaman: kosong",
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

// Sets whose recordings' sizes follow their verses, as WAV files would:
// the names alone leave several readings, or one that the lengths either
// bear out or contradict.
TEST(ImportPlanTest, RecordingLengthsWeighTheReadingsOfTheNames) {
  const core::VerseLetters letters = sets::LettersOf(KELVANTA_DATA_DIR);
  // Files named `names` whose sizes are those of recordings of `verses`.
  auto recorded = [&](const std::vector<std::string>& names, const std::vector<int>& verses,
                      unsigned seed) {
    const std::vector<std::int64_t> samples = sets::RecordedSamples(letters, verses, seed);
    std::vector<std::pair<std::string, std::int64_t>> files;
    for (std::size_t i = 0; i < names.size(); ++i) files.push_back({names[i], 44 + 2 * samples[i]});
    return files;
  };
  auto numbered = [](const std::string& folder, int first, int count, int width) {
    std::vector<std::string> names;
    for (int n = first; n < first + count; ++n) {
      names.push_back(folder + sets::Numbered(n, width) + ".mp3");
    }
    return names;
  };
  auto whole_quran = [](int first, int count) {
    std::vector<int> verses;
    for (int n = first; n < first + count; ++n) verses.push_back(n);
    return verses;
  };
  // Recordings that follow two surahs in equal parts.
  auto two_surahs = [&](const std::vector<std::string>& names, int one, int other) {
    auto files = recorded(names, sets::SurahVerses(one, static_cast<int>(names.size())), 5);
    const auto second =
        recorded(names, sets::SurahVerses(other, static_cast<int>(names.size())), 6);
    double mean_one = 0, mean_other = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      mean_one += static_cast<double>(files[i].second) / static_cast<double>(files.size());
      mean_other += static_cast<double>(second[i].second) / static_cast<double>(files.size());
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
      files[i].second = std::llround(1000 * (static_cast<double>(files[i].second) / mean_one +
                                             static_cast<double>(second[i].second) / mean_other));
    }
    return files;
  };
  auto alike = [](const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::int64_t>> files;
    for (const std::string& name : names) files.push_back({name, 4044});
    return files;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::int64_t>> files;
    bool letters_known;
    const char* layout;  // as LayoutName gives it; empty when refused
    bool by_lengths;
    const char* last_lands;  // the last file's verse, or a part of the refusal
  } cases[] = {
      {"PartialSurahInAReciterFolder",
       recorded(numbered("Qari/", 1, 50, 3), sets::SurahVerses(2, 50), 1), true, "S (surat 2)",
       true, "2:50"},
      {"ACountThreeSurahsShare",
       recorded(numbered("Qari/", 1, 52, 2), sets::SurahVerses(68, 52), 2), true, "S (surat 68)",
       true, "68:52"},
      {"AWholeSurahInAFolderThatDoesNotSayIt",
       recorded(numbered("Qari/", 1, 83, 3), sets::SurahVerses(36, 83), 3), true, "S (surat 36)",
       true, "36:83"},
      {"TheQuransFirstVerses", recorded(numbered("Qari/", 1, 120, 1), whole_quran(1, 120), 4), true,
       "N (nomor ayat 1-6236)", true, "2:113"},
      {"SixDigitNamesBorneOut", recorded(numbered("", 2001, 50, 6), sets::SurahVerses(2, 50), 7),
       true, "SSSVVV", false, "2:50"},
      {"NamedSurahFolderBorneOut",
       recorded(numbered("Qari/002 Al-Baqarah/", 1, 40, 3), sets::SurahVerses(2, 40), 8), true,
       "SSS/VVV", false, "2:40"},
      {"SixDigitNamesContradicted", recorded(numbered("", 2001, 50, 6), whole_quran(2001, 50), 9),
       true, "", false,
       "set: nama berkas dibaca sebagai SSSVVV, tetapi panjang rekamannya jauh lebih cocok dengan "
       "susunan lain: menurut SSSVVV, 002050.mp3 adalah ayat 2:50 (kecocokan "},
      {"TwoSurahsAlike", two_surahs(numbered("Qari/", 1, 50, 3), 2, 36), true, "", false,
       "set: nama berkas tidak menyebut susunannya, dan panjang rekamannya tidak cukup jelas "
       "memilih: menurut S (surat "},
      {"IdenticalClips", alike(numbered("Qari/", 1, 50, 1)), true, "", false,
       "Qari/50.mp3 dapat dibaca sebagai ayat 2:43 (nomor ayat 1-6236) atau sebagai ayat 50"},
      {"TooFewFiles", recorded(numbered("Qari/", 1, 29, 3), sets::SurahVerses(2, 29), 10), true, "",
       false,
       "Qari/001.mp3 adalah ayat satu surat, tetapi nama folder Qari tidak menyebut suratnya"},
      {"NoLetters", recorded(numbered("Qari/", 1, 50, 1), sets::SurahVerses(2, 50), 1), false, "",
       false, "Qari/50.mp3 dapat dibaca sebagai ayat 2:43"},
      {"NotOneSurahsVerses", recorded(numbered("Qari/", 1, 114, 3), sets::SurahVerses(2, 114), 11),
       true, "", false, "berisi satu surat utuh per berkas"},
  };
  for (const Case& c : cases) {
    PlanOptions options;
    options.shown_source = "set";
    options.source_name = "set";
    int asked = 0;
    if (c.letters_known) {
      options.verse_letters = [&]() {
        ++asked;
        return &letters;
      };
    }
    const SourceListing listing = Listing(c.files);
    const ImportPlan plan = PlanImport(listing, options);
    EXPECT_LE(asked, 1) << c.name;
    if (*c.layout == '\0') {
      EXPECT_FALSE(plan.layout) << c.name;
      EXPECT_NE(plan.refusal.find(c.last_lands), std::string::npos) << c.name << "\n"
                                                                    << plan.refusal;
      continue;
    }
    ASSERT_TRUE(plan.layout) << c.name << ": " << plan.refusal;
    EXPECT_EQ(LayoutName(*plan.layout), c.layout) << c.name;
    EXPECT_EQ(plan.layout_by_lengths, c.by_lengths) << c.name;
    ASSERT_EQ(plan.recitations.size(), c.files.size()) << c.name;
    EXPECT_EQ(core::VerseLabel(plan.recitations.back().verse), c.last_lands) << c.name;
  }
}

// Where the names alone decide, a surah whose sizes do not follow its
// verses at the set's pace is planned all the same and named; a layout
// forced or chosen by the lengths is not judged again, and sizes alike
// never ask for the verses' letters.
TEST(ImportPlanTest, ASurahOutOfPaceIsPlannedAndNamed) {
  const core::VerseLetters letters = sets::LettersOf(KELVANTA_DATA_DIR);
  // Six-digit names of surahs 2 to 9 and 20; with `misplaced`, surah
  // 20's sizes are those of surah 2's first verses.
  auto set_of = [&](bool misplaced, bool alike) {
    std::vector<std::pair<std::string, std::int64_t>> files;
    for (const int surah : {2, 3, 4, 5, 6, 7, 8, 9, 20}) {
      const int recorded = misplaced && surah == 20 ? 2 : surah;
      const std::vector<std::int64_t> samples = sets::RecordedSamples(
          letters, sets::SurahVerses(recorded, core::VerseCount(surah)), surah);
      for (int v = 1; v <= core::VerseCount(surah); ++v) {
        files.push_back({sets::Numbered(surah, 3) + sets::Numbered(v, 3) + ".wav",
                         alike ? 4044 : 44 + 2 * samples[static_cast<std::size_t>(v - 1)]});
      }
    }
    return files;
  };
  const struct {
    const char* name;
    bool misplaced, alike, forced;
    std::vector<int> out_of_pace;
    int asked;
  } cases[] = {
      {"EverySurahFits", false, false, false, {}, 1},
      {"AnotherSurahsRecordings", true, false, false, {20}, 1},
      {"LayoutForced", true, false, true, {}, 0},
      {"SizesAlike", true, true, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanOptions options;
    options.shown_source = "set";
    options.source_name = "set";
    if (c.forced) options.layout = LayoutChoice{Layout::kSurahVerse, 0};
    int asked = 0;
    options.verse_letters = [&]() {
      ++asked;
      return &letters;
    };
    const SourceListing listing = Listing(set_of(c.misplaced, c.alike));
    const ImportPlan plan = PlanImport(listing, options);
    ASSERT_TRUE(plan.layout) << plan.refusal;
    EXPECT_EQ(plan.recitations.size(), listing.entries.size());
    EXPECT_EQ(plan.out_of_pace, c.out_of_pace);
    EXPECT_EQ(asked, c.asked);
    const bool noted = std::any_of(plan.findings.begin(), plan.findings.end(), [](const auto& f) {
      return f.kind == PlanFinding::kNote && f.reason.find(kOutOfPace) != std::string::npos;
    });
    EXPECT_EQ(noted, !c.out_of_pace.empty());
  }
}

}  // namespace
}  // namespace recitations
