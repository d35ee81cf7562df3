// The import's plan, decided from the source's listing and the options
// alone: which md5 lists apply, which layout names the files (the names,
// checked by the recordings' sizes against the verses' letters), and which
// entries are recitations to write, in the order the source gives them.
// Nothing on disk is looked at, so the plan is tested on listings made in
// memory; the importer tells and counts what the plan found.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/recitation/length_fit.h"
#include "core/scripture/verses.h"
#include "recitations/naming.h"
#include "recitations/source_listing.h"

namespace recitations {

// A recitation to write: entry `ordinal` of the listing.
struct PlannedRecitation {
  std::size_t ordinal = 0;
  core::Verse verse;
  std::string extension;
  std::string digest;  // expected md5, empty when not listed
  // Once it is in place: the verse's file under the other extension goes
  // (an empty one, or any with --ganti). Set when suara/ has been read.
  bool remove_other = false;
};

struct PlanOptions {
  std::string shown_source;  // the source as printed
  // The last part of the source's own path, for a source that is itself
  // one surah's folder.
  std::string source_name;
  bool ignore_digests = false;
  std::optional<LayoutChoice> layout;  // forced; decided from the set when not given
  // False when the listing was stopped early: nothing can be called absent.
  bool listing_complete = true;
  // The letters of every verse, asked for only when the recordings'
  // lengths are to weigh readings of the names; nothing (or no function)
  // when they are not known, and the names decide alone.
  std::function<const core::VerseLetters*()> verse_letters;
};

// Something the plan found, to be told in this order.
struct PlanFinding {
  enum Kind {
    kNote,     // a note that changes no count
    kProblem,  // an entry left out: counted under `reason`
    kLayout,   // the layout is decided (the plan's `layout`)
  } kind = kNote;
  std::string entry;   // as printed
  std::string reason;  // the note, or the reason the report counts
  std::string detail;  // the system's or libarchive's words; may be empty
};

struct ImportPlan {
  std::string refusal;  // not empty: nothing is to be done, and why
  std::optional<LayoutChoice> layout;
  bool layout_by_lengths = false;  // the lengths chose it among readings of the names
  std::vector<PlannedRecitation> recitations;
  // Surahs whose files, read as the names alone read them, do not fit
  // their verses at the set's own pace; imported all the same, and named.
  std::vector<int> out_of_pace;
  std::vector<PlanFinding> findings;
  std::map<std::string, int> skipped;        // reason -> count; not recitations
  std::map<std::string, int> other_formats;  // ".ogg" -> count
};

ImportPlan PlanImport(const SourceListing& listing, const PlanOptions& options);

}  // namespace recitations
