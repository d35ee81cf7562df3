#include "core/scripture/verse_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/base/line_reader.h"
#include "core/base/text.h"
#include "core/scripture/citation.h"

namespace core {
namespace {

// Where row s begins among the kept slots: rows 1..s-1 hold count + 1 each.
struct RowStarts {
  std::array<int, kSurahCount + 2> first{};
  RowStarts() {
    const VerseCounts& counts = CatalogueVerseCounts();
    for (int s = 1; s <= kSurahCount; ++s) first[s + 1] = first[s] + counts[s] + 1;
  }
  int total() const { return first[kSurahCount + 1]; }
};

const RowStarts& Rows() {
  static const RowStarts rows;
  return rows;
}

bool InTable(int surah, int slot) {
  return surah >= 1 && surah <= kSurahCount && slot >= 0 && slot < kSlotsPerSurah;
}

// Key of a slot above its surah's verse count.
int BeyondKey(int surah, int slot) { return surah * kSlotsPerSurah + slot; }

// A file larger than this is not taken as a measure of what will be kept.
constexpr std::size_t kLargestReserve = 64u << 20;

}  // namespace

VerseTable::VerseTable() : slots_(static_cast<std::size_t>(Rows().total())) {}

std::string_view VerseTable::At(int surah, int slot) const {
  if (!InTable(surah, slot)) return {};
  const RowStarts& rows = Rows();
  const auto index = static_cast<std::size_t>(rows.first[surah] + slot);
  if (index < static_cast<std::size_t>(rows.first[surah + 1])) {
    return index < slots_.size() ? slots_[index] : std::string_view();  // empty once moved from
  }
  if (beyond_.empty()) return {};
  const auto found = beyond_.find(BeyondKey(surah, slot));
  return found != beyond_.end() ? found->second : std::string_view();
}

void VerseTable::SetView(int surah, int slot, std::string_view text) {
  if (!InTable(surah, slot)) return;
  canonical_.clear();
  canonical_beyond_.clear();
  const RowStarts& rows = Rows();
  const int index = rows.first[surah] + slot;
  if (index < rows.first[surah + 1]) {
    if (slots_.empty()) slots_.resize(static_cast<std::size_t>(rows.total()));  // moved from
    slots_[static_cast<std::size_t>(index)] = text;
  } else {
    beyond_[BeyondKey(surah, slot)] = text;
  }
}

std::string_view VerseTable::Keep(std::string text) { return texts_.emplace_back(std::move(text)); }

void VerseTable::Set(int surah, int slot, std::string text) {
  if (!InTable(surah, slot)) return;
  SetView(surah, slot, Keep(std::move(text)));
}

void VerseTable::LoadLines(const std::string& path, const std::vector<Place>& places) {
  LineReader reader(path);
  // The lines go back to back into one text; a line end is never kept, so
  // the file's size is room enough.
  std::string text;
  text.reserve(std::min(reader.SizeHint(), kLargestReserve));
  std::vector<std::size_t> ends;
  ends.reserve(places.size());
  const auto place_read_lines = [&] {
    if (text.capacity() - text.size() > text.size() / 8 + 4096) text.shrink_to_fit();
    const std::string_view kept = Keep(std::move(text));
    std::size_t start = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      SetView(places[i].surah, places[i].slot, kept.substr(start, ends[i] - start));
      start = ends[i];
    }
  };
  try {
    for (std::size_t i = 0; i < places.size(); ++i) {
      reader.AppendLine(text);
      ends.push_back(text.size());
    }
  } catch (...) {
    place_read_lines();
    throw;
  }
  place_read_lines();
  reader.Close();
}

void VerseTable::LoadLinesFrom(std::string_view text, std::shared_ptr<const void> owner,
                               const std::vector<Place>& places) {
  owners_.push_back(std::move(owner));
  std::size_t at = 0;
  for (const Place& place : places) {
    // The next LF, then any CR before it, as LineReader finds them.
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (const void* cr = std::memchr(text.data() + at, '\r', end - at)) {
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
    }
    SetView(place.surah, place.slot, text.substr(at, end - at));
    at = end;
    if (at < text.size()) {
      // CR LF is one line end; a lone CR is one too.
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
      ++at;
    }
  }
}

std::string_view VerseTable::CanonicalAt(int surah, int slot) const {
  if (!InTable(surah, slot)) return {};
  const RowStarts& rows = Rows();
  const int index = rows.first[surah] + slot;
  if (index >= rows.first[surah + 1] || static_cast<std::size_t>(index) >= slots_.size()) {
    // A slot above its surah's count: rare, ordered on its own.
    const int key = BeyondKey(surah, slot);
    auto found = canonical_beyond_.find(key);
    if (found == canonical_beyond_.end()) {
      found = canonical_beyond_.emplace(key, CanonicalMarkOrder(At(surah, slot))).first;
    }
    return found->second;
  }
  if (canonical_.empty()) {
    canonical_.resize(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) CanonicalMarkOrder(slots_[i], canonical_[i]);
  }
  const auto i = static_cast<std::size_t>(index);
  return canonical_[i].empty() ? slots_[i] : std::string_view(canonical_[i]);
}

std::string TranslationLine(const VerseStore& store, Verse verse) {
  std::string line = PaneCitation(verse);
  line += ' ';
  line += store.translation.At(verse.surah, verse.verse);
  return line;
}

void SetLatinNames(VerseStore& store) {
  // The names are constants of the program; the table points at them.
  for (int s = 1; s <= kSurahCount; ++s) store.translation.SetView(s, 0, LatinName(s));
}

namespace {

std::vector<VerseTable::Place> HeadingPlaces() {
  std::vector<VerseTable::Place> places;
  places.reserve(kSurahCount);
  for (int s = 1; s <= kSurahCount; ++s) places.push_back({s, 0});
  return places;
}

}  // namespace

void LoadSurahHeadings(const std::string& path, VerseStore& store) {
  store.arabic.LoadLines(path, HeadingPlaces());
}

void LoadSurahHeadingsFrom(std::string_view contents, std::shared_ptr<const void> owner,
                           VerseStore& store) {
  store.arabic.LoadLinesFrom(contents, std::move(owner), HeadingPlaces());
}

namespace {

std::vector<VerseTable::Place> VersePlaces(const VerseCounts& counts) {
  std::vector<VerseTable::Place> places;
  places.reserve(kTotalVerses);
  int surah = 1;
  int verse = 1;
  int taken = 0;
  while (surah <= kSurahCount && static_cast<int>(places.size()) < kTotalVerses) {
    places.push_back({surah, verse});
    ++verse;
    ++taken;
    if (taken >= counts[surah]) {
      ++surah;
      verse = 1;
      taken = 0;
    }
  }
  return places;
}

}  // namespace

void LoadVerses(const std::string& path, VerseTable& table, const VerseCounts& counts) {
  table.LoadLines(path, VersePlaces(counts));
}

void LoadVersesFrom(std::string_view contents, std::shared_ptr<const void> owner, VerseTable& table,
                    const VerseCounts& counts) {
  table.LoadLinesFrom(contents, std::move(owner), VersePlaces(counts));
}

}  // namespace core
