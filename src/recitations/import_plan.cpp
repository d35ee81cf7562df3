#include "recitations/import_plan.h"

#include <glib.h>

#include <set>
#include <string_view>
#include <unordered_map>

#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/scripture/catalogue.h"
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

  bool ReadDigestLists();
  void MakePlan();

  const SourceListing& listing_;
  const PlanOptions& options_;
  ImportPlan plan_;
  std::map<std::string, std::string> digests_;  // path in the source -> md5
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
  } else {
    const LayoutDecision decision = DecideLayout(names, options_.source_name);
    if (!decision.refusal.empty()) {
      plan_.refusal = options_.shown_source + ": " + decision.refusal;
      return;
    }
    plan_.layout = decision.choice;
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
  // After a stop or a cut the listing is incomplete: nothing can be called
  // absent.
  if (options_.listing_complete && listing_.cut_short.empty()) {
    for (const auto& [path, digest] : digests_) {
      if (present_paths.count(path) == 0) Fail(core::ShownText(path), kListedAbsent);
    }
  }
}

}  // namespace

ImportPlan PlanImport(const SourceListing& listing, const PlanOptions& options) {
  return Planner(listing, options).Run();
}

}  // namespace recitations
