#include "recitations/import_plan.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/recitation/verse_pace.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "recitations/entries.h"
#include "recitations/importer.h"

namespace recitations {

namespace {

class Planner {
 public:
  Planner(const SourceListing& listing, const PlanOptions& options)
      : listing_(listing), options_(options) {}

  ImportPlan Run() {
    if (ReadDigestLists()) MakePlan();
    return std::move(plan_);
  }

 private:
  void Note(const std::string& entry, std::string note) {
    plan_.findings.push_back({PlanFinding::kNote, entry, std::move(note), {}});
  }
  void Fail(const std::string& entry, std::string_view reason, std::string detail = {}) {
    plan_.findings.push_back(
        {PlanFinding::kProblem, entry, std::string(reason), std::move(detail)});
  }
  void Skip(std::string_view reason) { ++plan_.skipped[std::string(reason)]; }
  // The verses' letters, asked for once.
  const core::VerseLetters* Letters() {
    if (!letters_asked_) {
      letters_asked_ = true;
      if (options_.verse_letters) letters_ = options_.verse_letters();
    }
    return letters_;
  }

  bool ReadDigestLists();
  // The layout from the names, weighed by the recordings' lengths; false
  // (the import refused) when neither settles it.
  bool DecideLayout(const std::vector<std::string>& names);
  void MakePlan();
  // Names each surah whose planned files, by their sizes, do not fit its
  // verses at the set's own pace.
  void JudgeSurahs();

  const SourceListing& listing_;
  const PlanOptions& options_;
  ImportPlan plan_;
  std::map<std::string, std::string> digests_;  // path in the source -> md5
  bool letters_asked_ = false;
  const core::VerseLetters* letters_ = nullptr;
};

// Reads the md5 lists into digests_; false (the import refused) for a list
// over its cap or with no line understood.
bool Planner::ReadDigestLists() {
  if (options_.ignore_digests) return true;
  std::set<std::string> paths;
  std::map<std::string, std::vector<std::string>> by_lower_case;
  for (const ListedEntry& entry : listing_.entries) {
    if (entry.type != EntryType::kFile) continue;
    paths.insert(entry.path);
    by_lower_case[core::LowerAscii(entry.path)].push_back(entry.path);
  }
  for (const ListedDigestList& list : listing_.digest_lists) {
    const std::string shown = core::ShownText(list.path);
    if (list.over_cap) {
      plan_.refusal = shown + ": daftar md5 lebih dari " +
                      core::Decimal(kLargestDigestList / 1024 / 1024) +
                      " MiB, tidak dibaca; impor dengan --tanpa-md5 bila memang dikehendaki";
      return false;
    }
    const ParsedDigestList parsed = ParseDigestList(list.text, list.path);
    if (parsed.lines.empty() && !parsed.not_understood.empty()) {
      plan_.refusal = shown + ": tidak ada baris daftar md5 yang dipahami (baris " +
                      core::Decimal(parsed.not_understood.front()) +
                      "); impor dengan --tanpa-md5 bila memang dikehendaki";
      return false;
    }
    for (const int number : parsed.not_understood) {
      Note(shown, "baris " + core::Decimal(number) + " tidak dipahami, dilewati");
    }
    const std::size_t slash = list.path.rfind('/');
    const std::string_view folder = slash == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(list.path).substr(0, slash);
    for (const DigestLine& line : parsed.lines) {
      const auto resolved = ResolveListedName(folder, line.name);
      if (!resolved) {
        Note(shown, "baris " + core::Decimal(line.number) + " menunjuk ke luar sumber, dilewati");
        continue;
      }
      std::string path = *resolved;
      if (paths.count(path) == 0) {
        // The same name in another case, or a list that repeats its own
        // folder: taken when exactly one file fits.
        const auto lower = by_lower_case.find(core::LowerAscii(path));
        std::vector<std::string> fits;
        if (lower != by_lower_case.end()) fits = lower->second;
        if (fits.empty()) {
          const std::string tail = "/" + NormalisePath(line.name);
          for (const std::string& candidate : paths) {
            if (candidate == NormalisePath(line.name) ||
                g_str_has_suffix(candidate.c_str(), tail.c_str())) {
              fits.push_back(candidate);
            }
          }
        }
        if (fits.size() == 1) path = fits.front();
      }
      digests_[path] = line.digest;
    }
  }
  return true;
}

namespace {

// A reading of the names and what it makes of each file it reads as a
// recitation.
struct WeighedReading {
  LayoutChoice choice;
  std::vector<core::VerseLength> files;
  std::vector<std::size_t> entries;  // the listing's entry of each file
  std::optional<double> fit;
};

std::string FitText(double fit) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", fit);
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '.', ',');
  return shown;
}

std::string OptionFor(const LayoutChoice& choice) {
  for (const LayoutKind& kind : kLayouts) {
    if (kind.layout != choice.layout) continue;
    std::string option = "--susunan " + std::string(kind.option);
    if (choice.layout == Layout::kOneSurah) option += " --surat " + core::Decimal(choice.surah);
    return option;
  }
  return "";
}

// Each reading's fit, with the verse one file is read as in each: the
// readings in the order given, at most four of them, then how many more.
std::string ReadingsText(const std::vector<const WeighedReading*>& readings,
                         const SourceListing& listing) {
  // The file shown: the one read as the furthest verse by the first
  // reading that reads any.
  const WeighedReading& first = **std::find_if(readings.begin(), readings.end() - 1,
                                               [](const auto* r) { return !r->files.empty(); });
  std::size_t shown_entry = first.entries.empty() ? 0 : first.entries.front();
  int furthest = 0;
  for (std::size_t i = 0; i < first.files.size(); ++i) {
    if (first.files[i].verse > furthest) {
      furthest = first.files[i].verse;
      shown_entry = first.entries[i];
    }
  }
  constexpr std::size_t kShown = 4;
  std::string text;
  for (std::size_t i = 0; i < readings.size() && i < kShown; ++i) {
    const WeighedReading& reading = *readings[i];
    const auto at = std::find(reading.entries.begin(), reading.entries.end(), shown_entry);
    const std::string verse =
        at == reading.entries.end()
            ? std::string("bukan ayat")
            : "ayat " +
                  core::VerseLabel(*core::VerseAt(
                      reading.files[static_cast<std::size_t>(at - reading.entries.begin())].verse));
    text += (i == 0 ? "menurut " : "; menurut ") + LayoutName(reading.choice) + ", " +
            (i == 0 ? listing.entries[shown_entry].shown + " adalah " : std::string()) + verse +
            " (kecocokan " + (reading.fit ? FitText(*reading.fit) : std::string("-")) + ")";
  }
  if (readings.size() > kShown) {
    text += "; serta " + core::Decimal(static_cast<long>(readings.size() - kShown)) +
            " susunan lain (kecocokan paling tinggi " + FitText(readings[kShown]->fit.value_or(0)) +
            ")";
  }
  return text;
}

}  // namespace

bool Planner::DecideLayout(const std::vector<std::string>& names) {
  const LayoutDecision decision = recitations::DecideLayout(names, options_.source_name);
  auto by_names = [&] {
    if (!decision.refusal.empty()) {
      plan_.refusal = options_.shown_source + ": " + decision.refusal;
      return false;
    }
    plan_.layout = decision.choice;
    return true;
  };
  if ((!decision.choice && !decision.open) || names.size() < core::kLeastFilesForFit ||
      !options_.verse_letters) {
    return by_names();
  }
  // The names' own reading first, then every other they fit.
  std::vector<WeighedReading> readings;
  if (decision.choice) readings.push_back({*decision.choice, {}, {}, {}});
  for (const LayoutChoice& choice : PossibleReadings(names)) {
    if (!decision.choice || choice != *decision.choice) readings.push_back({choice, {}, {}, {}});
  }
  if (readings.size() < 2) return by_names();
  const core::VerseLetters* letters = Letters();
  if (letters == nullptr) return by_names();

  const std::vector<ListedEntry>& entries = listing_.entries;
  std::unordered_map<std::string_view, std::size_t> last_copy;
  for (std::size_t i = 0; i < entries.size(); ++i) last_copy[entries[i].path] = i;
  for (WeighedReading& reading : readings) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ListedEntry& entry = entries[i];
      if (last_copy[entry.path] != i || entry.size <= 0 ||
          CheckEntry({entry.path, entry.type, entry.size}) != EntryProblem::kNone) {
        continue;
      }
      const NamedFile named = ReadName(entry.path, reading.choice);
      if (named.kind != NamedFile::kRecitation) continue;
      reading.files.push_back({core::GlobalNumber(named.verse), static_cast<double>(entry.size)});
      reading.entries.push_back(i);
    }
  }
  // Readings that put every file on the same verse are one (a surah's
  // folder, and that surah given as S).
  auto same_verses = [](const WeighedReading& a, const WeighedReading& b) {
    return a.files.size() == b.files.size() &&
           std::equal(a.files.begin(), a.files.end(), b.files.begin(),
                      [](const auto& x, const auto& y) { return x.verse == y.verse; });
  };
  for (std::size_t i = 1; i < readings.size();) {
    const bool repeated = std::any_of(readings.begin(), readings.begin() + static_cast<long>(i),
                                      [&](const auto& r) { return same_verses(r, readings[i]); });
    if (repeated) {
      readings.erase(readings.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  if (readings.size() < 2) return by_names();
  std::vector<std::vector<core::VerseLength>> files;
  for (const WeighedReading& reading : readings) files.push_back(reading.files);
  const core::FitVerdict verdict = core::JudgeReadings(files, *letters);
  for (std::size_t i = 0; i < readings.size(); ++i) readings[i].fit = verdict.fits[i];
  std::vector<const WeighedReading*> by_fit;
  for (const WeighedReading& reading : readings) by_fit.push_back(&reading);
  std::stable_sort(by_fit.begin(), by_fit.end(), [](const auto* a, const auto* b) {
    return a->fit.value_or(-2) > b->fit.value_or(-2);
  });
  auto choose_between = [&](const WeighedReading& one, const WeighedReading& other) {
    return "; pilih dengan " + OptionFor(one.choice) + " atau " + OptionFor(other.choice);
  };
  if (decision.choice) {
    // The names decide unless another reading fits clearly better.
    if (verdict.kind != core::FitVerdict::kChosen || verdict.chosen == 0) return by_names();
    std::vector<const WeighedReading*> shown = {&readings.front()};
    for (const WeighedReading* reading : by_fit) {
      if (reading != &readings.front()) shown.push_back(reading);
    }
    plan_.refusal =
        options_.shown_source + ": nama berkas dibaca sebagai " + LayoutName(*decision.choice) +
        ", tetapi panjang rekamannya jauh lebih cocok dengan susunan lain: " +
        ReadingsText(shown, listing_) + choose_between(readings.front(), readings[verdict.chosen]);
    return false;
  }
  switch (verdict.kind) {
    case core::FitVerdict::kNoSignal:
      return by_names();
    case core::FitVerdict::kChosen:
      plan_.layout = readings[verdict.chosen].choice;
      plan_.layout_by_lengths = true;
      return true;
    case core::FitVerdict::kUndecided:
      break;
  }
  plan_.refusal = options_.shown_source +
                  ": nama berkas tidak menyebut susunannya, dan panjang rekamannya tidak cukup "
                  "jelas memilih: " +
                  ReadingsText(by_fit, listing_) + choose_between(*by_fit[0], *by_fit[1]);
  return false;
}

// Decides the layout and lists what to write.
void Planner::MakePlan() {
  const std::vector<ListedEntry>& entries = listing_.entries;
  // A cut comes first: what follows in the report follows from it.
  if (!listing_.cut_short.empty()) {
    Fail(options_.shown_source, kUnreadable,
         std::string(listing_.damaged ? "rusak setelah " : "terpotong setelah ") +
             (entries.empty() ? std::string("awal") : entries.back().shown) + ": " +
             listing_.cut_short);
  }
  std::set<std::string> present_paths;
  std::vector<std::string> names;
  for (const ListedEntry& entry : entries) {
    if (CheckEntry({entry.path, entry.type, entry.size}) != EntryProblem::kNone) continue;
    present_paths.insert(entry.path);
    names.push_back(entry.path);
  }
  if (options_.layout) {
    plan_.layout = options_.layout;
  } else if (!DecideLayout(names)) {
    return;
  }
  if (plan_.layout) plan_.findings.push_back({PlanFinding::kLayout, {}, {}, {}});
  const LayoutChoice layout = plan_.layout.value_or(LayoutChoice{});

  // A path the source holds twice (a tar updated with `tar -u`) is its
  // last copy, as tar extracts it; the earlier ones are passed over.
  std::unordered_map<std::string_view, std::size_t> last_copy;
  for (std::size_t i = 0; i < entries.size(); ++i) last_copy[entries[i].path] = i;
  std::set<int> planned_verses;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ListedEntry& entry = entries[i];
    if (last_copy[entry.path] != i) continue;
    const EntryProblem problem = CheckEntry({entry.path, entry.type, entry.size});
    if (problem != EntryProblem::kNone) {
      // Oversized files that are no recitation are simply not ours.
      if (problem == EntryProblem::kTooLarge &&
          ReadName(NormalisePath(entry.path), layout).kind == NamedFile::kNotRecitation) {
        Skip(kNotRecitation);
      } else {
        Fail(entry.shown, ProblemText(problem));
      }
      continue;
    }
    const NamedFile named = ReadName(entry.path, layout);
    switch (named.kind) {
      case NamedFile::kNotRecitation:
        if (!IsDigestListName(entry.path)) Skip(kNotRecitation);
        continue;
      case NamedFile::kOtherFormat:
        ++plan_.other_formats[named.extension];
        continue;
      case NamedFile::kOpening:
        Skip(kVerseZero);
        continue;
      case NamedFile::kOutOfCatalogue:
        Fail(entry.shown, kOutOfCatalogue);
        continue;
      case NamedFile::kRecitation:
        break;
    }
    if (entry.size == 0) {
      Fail(entry.shown, kEmptyRecording);
      continue;
    }
    if (!planned_verses.insert(core::GlobalNumber(named.verse)).second) {
      Fail(entry.shown, kDuplicate);
      continue;
    }
    PlannedRecitation item{i, named.verse, named.extension, {}, false};
    if (auto listed = digests_.find(entry.path); listed != digests_.end()) {
      item.digest = listed->second;
    }
    plan_.recitations.push_back(std::move(item));
  }
  // The lengths check a reading only the names made.
  if (!options_.layout && !plan_.layout_by_lengths) JudgeSurahs();
  // After a stop or a cut the listing is incomplete: nothing can be called
  // absent.
  if (options_.listing_complete && listing_.cut_short.empty()) {
    for (const auto& [path, digest] : digests_) {
      if (present_paths.count(path) == 0) Fail(core::ShownText(path), kListedAbsent);
    }
  }
}

void Planner::JudgeSurahs() {
  if (plan_.recitations.size() < core::kLeastFilesForFit || !options_.verse_letters) return;
  // Sizes measure lengths within one format: the files of the one most
  // of them are in.
  std::map<std::string, std::size_t> by_extension;
  for (const PlannedRecitation& item : plan_.recitations) ++by_extension[item.extension];
  const std::string extension =
      std::max_element(by_extension.begin(), by_extension.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  std::vector<core::VerseLength> files;
  std::set<std::int64_t> sizes;
  for (const PlannedRecitation& item : plan_.recitations) {
    if (item.extension != extension) continue;
    const std::int64_t size = listing_.entries[item.ordinal].size;
    if (size <= 0) continue;
    files.push_back({core::GlobalNumber(item.verse), static_cast<double>(size)});
    sizes.insert(size);
  }
  // The verses' text is read only when the sizes may carry a signal.
  if (files.size() < core::kLeastFilesForFit ||
      sizes.size() < std::min(files.size() / 2 + files.size() % 2, core::kLeastFilesForFit)) {
    return;
  }
  const core::VerseLetters* letters = Letters();
  if (letters == nullptr) return;
  for (const core::SurahOutOfPace& surah : core::JudgePace(files, *letters).surahs) {
    plan_.out_of_pace.push_back(surah.surah);
    Note("surat " + core::Decimal(surah.surah) + " (" + std::string(core::LatinName(surah.surah)) +
             ")",
         std::string(kOutOfPace) + "; tetap diimpor");
  }
}

}  // namespace

ImportPlan PlanImport(const SourceListing& listing, const PlanOptions& options) {
  return Planner(listing, options).Run();
}

}  // namespace recitations
