#include "core/search/latin_arabic_search.h"

#include <algorithm>
#include <climits>
#include <map>

#include "core/search/phonetic_key.h"

namespace core {

int LatinEditBudget::EditsFor(int sounds) const {
  if (sounds < exact_below) return 0;
  return static_cast<int>(sounds * edits_per_sound);
}

LatinEditBudget CommandLatinBudget() { return {}; }

LatinEditBudget DesktopLatinBudget() {
  LatinEditBudget budget;
  budget.edits_per_sound = 0.15;
  return budget;
}

LatinArabicSearch::LatinArabicSearch(const VerseStore& store, const VerseCounts& counts)
    : store_(store) {
  const std::string_view prepared = store.prepared.Payload(kLatinKeyTable);
  if (!prepared.empty() && TakePrepared(prepared, counts)) return;
  ReadKeys(counts);
}

void LatinArabicSearch::ReadKeys(const VerseCounts& counts) {
  std::vector<StoredVerseText> texts;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[surah]; ++verse) {
      verses_.push_back({surah, verse, 0});
      texts.push_back({store_.arabic.At(surah, verse), OpensWithLetterNames(surah, verse)});
    }
  }
  const std::vector<PhoneticSound> key = ArabicPhoneticKey(texts);
  codes_kept_.reserve(key.size());
  starts_kept_.reserve(key.size());
  begins_kept_.reserve(key.size());
  ends_kept_.reserve(key.size());
  // A verse whose sounds all went into its neighbour's starts where the
  // next one does.
  std::size_t next_verse = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    while (next_verse <= key[i].verse && next_verse < verses_.size()) {
      verses_[next_verse++].first = static_cast<std::uint32_t>(i);
    }
    codes_kept_.push_back(key[i].code);
    starts_kept_.push_back(key[i].starts_word ? 1 : 0);
    begins_kept_.push_back(key[i].begin);
    ends_kept_.push_back(key[i].end);
  }
  while (next_verse < verses_.size()) {
    verses_[next_verse++].first = static_cast<std::uint32_t>(key.size());
  }
  codes_ = codes_kept_;
  starts_ = starts_kept_;
  begins_ = begins_kept_;
  ends_ = ends_kept_;
}

namespace {

// The prepared table's payload, each number in the byte order of the
// machine (the table's header has checked that it is this one's):
//   u32 the number of verses V, u32 the number of sounds N,
//   u32 V times: each verse's first sound,
//   u16 N times: where each sound begins in its verse's stored bytes,
//   u16 N times: where it ends there,
//   N bytes: each sound's code,
//   N bytes: 1 where a match may begin, else 0.
constexpr std::size_t kCountsSize = 2 * sizeof(std::uint32_t);

}  // namespace

std::string LatinArabicSearch::PreparedPayload() const {
  std::string payload;
  AppendToPayload(payload, static_cast<std::uint32_t>(verses_.size()));
  AppendToPayload(payload, static_cast<std::uint32_t>(codes_.size()));
  for (const VerseKey& verse : verses_) AppendToPayload(payload, verse.first);
  AppendToPayload(payload, begins_);
  AppendToPayload(payload, ends_);
  AppendToPayload(payload, codes_);
  AppendToPayload(payload, starts_);
  return payload;
}

bool LatinArabicSearch::TakePrepared(std::string_view payload, const VerseCounts& counts) {
  if (payload.size() < kCountsSize) return false;
  const std::uint32_t verse_count = PayloadNumber(payload, 0);
  const std::uint32_t sound_count = PayloadNumber(payload, sizeof(std::uint32_t));
  const std::size_t counted = TotalVerses(counts);
  const std::size_t begins_at = kCountsSize + std::size_t{verse_count} * sizeof(std::uint32_t);
  const std::size_t ends_at = begins_at + std::size_t{sound_count} * sizeof(std::uint16_t);
  const std::size_t codes_at = ends_at + std::size_t{sound_count} * sizeof(std::uint16_t);
  const std::size_t starts_at = codes_at + sound_count;
  if (verse_count != counted || payload.size() != starts_at + sound_count) return false;
  // The 16-bit places must lie on even addresses: the mapping starts on a
  // page and the payload 72 bytes after it.
  if (reinterpret_cast<std::uintptr_t>(payload.data() + begins_at) % alignof(std::uint16_t) != 0) {
    return false;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
  const std::span<const std::uint8_t> codes(bytes + codes_at, sound_count);
  // A code indexes the filter's table of kPhoneticCodes entries (the
  // highest taken over all, which is quicker than stopping at the first).
  std::uint8_t highest = 0;
  for (const std::uint8_t code : codes) highest = std::max(highest, code);
  if (highest >= kPhoneticCodes) return false;
  // Every verse counted, in reading order, the first at the first sound.
  verses_.reserve(counted);
  std::size_t next = 0;
  std::uint32_t last = 0;
  for (int surah = 1; surah <= kSurahCount; ++surah) {
    for (int verse = 1; verse <= counts[static_cast<std::size_t>(surah)]; ++verse) {
      const std::uint32_t first =
          PayloadNumber(payload, kCountsSize + next * sizeof(std::uint32_t));
      if (first < last || first > sound_count || (next == 0 && first != 0)) {
        verses_.clear();
        return false;
      }
      verses_.push_back({surah, verse, first});
      last = first;
      ++next;
    }
  }
  const auto* places = reinterpret_cast<const std::uint16_t*>(bytes + begins_at);
  begins_ = {places, sound_count};
  ends_ = {places + sound_count, sound_count};
  codes_ = codes;
  starts_ = {bytes + starts_at, sound_count};
  prepared_ = true;
  return true;
}

int LatinArabicSearch::KeyLength(std::string_view query) {
  return static_cast<int>(LatinPhoneticPattern(query).size());
}

std::size_t LatinArabicSearch::VerseAt(std::uint32_t position) const {
  const auto after =
      std::upper_bound(verses_.begin(), verses_.end(), position,
                       [](std::uint32_t p, const VerseKey& verse) { return p < verse.first; });
  return static_cast<std::size_t>(after - verses_.begin()) - 1;
}

std::uint32_t LatinArabicSearch::VerseEnd(std::size_t index) const {
  return index + 1 < verses_.size() ? verses_[index + 1].first
                                    : static_cast<std::uint32_t>(codes_.size());
}

namespace {

// Bytes [begin, end) of a text widened to whole words.
void WidenToWords(std::string_view text, std::size_t& begin, std::size_t& end) {
  while (begin > 0 && text[begin - 1] != ' ') --begin;
  while (end < text.size() && text[end] != ' ') ++end;
}

// The differences between the query's close spelling and a stored one:
// edits, where an ain or hamza the query leaves out, the stored vowels
// and tanwin left unsaid after its end, and a leading vowel typed for a
// silent alef wasla cost nothing.
int CloseDifferences(const std::vector<std::uint32_t>& typed,
                     const std::vector<std::uint8_t>& stored) {
  constexpr std::uint32_t kVowels = 0b111;  // a, i, u
  const std::size_t n = typed.size();
  const std::size_t k = stored.size();
  std::vector<int> row(k + 1), next(k + 1);
  auto stored_extra = [&](std::size_t j) { return stored[j] == kGlottalCode ? 0 : 1; };
  row[0] = 0;
  for (std::size_t j = 1; j <= k; ++j) row[j] = row[j - 1] + stored_extra(j - 1);
  for (std::size_t i = 1; i <= n; ++i) {
    const std::uint32_t set = typed[i - 1];
    const bool wasla_vowel = i == 1 && (set & ~kVowels) == 0;
    next[0] = row[0] + (wasla_vowel ? 0 : 1);
    for (std::size_t j = 1; j <= k; ++j) {
      int best = row[j - 1] + (((set >> stored[j - 1]) & 1u) != 0 ? 0 : 1);
      best = std::min(best, row[j] + 1);
      best = std::min(best, next[j - 1] + stored_extra(j - 1));
      next[j] = best;
    }
    row.swap(next);
  }
  int best = row[k];
  for (std::size_t j = k; j > 0 && MayGoUnreadAtPause(stored[j - 1]); --j) {
    best = std::min(best, row[j - 1]);
  }
  return best;
}

}  // namespace

std::vector<StoredVerseText> LatinArabicSearch::MatchedText(const Candidate& candidate) const {
  const std::size_t first = VerseAt(candidate.start);
  const std::size_t last = std::max(first, VerseAt(candidate.end - 1));
  std::vector<StoredVerseText> pieces;
  for (std::size_t index = first; index <= last; ++index) {
    const VerseKey& verse = verses_[index];
    const std::string_view text = store_.arabic.At(verse.surah, verse.verse);
    std::size_t begin = index == first ? begins_[candidate.start] : 0;
    std::size_t end = index == last ? ends_[candidate.end - 1] : text.size();
    if (begin > end || end > text.size()) continue;  // sounds shared over a verse's end
    WidenToWords(text, begin, end);
    pieces.push_back({text.substr(begin, end - begin),
                      begin == 0 && OpensWithLetterNames(verse.surah, verse.verse)});
  }
  return pieces;
}

bool LatinArabicSearch::CoversWholeVerses(const Candidate& candidate) const {
  const std::size_t first = VerseAt(candidate.start);
  const std::uint32_t verse_start = verses_[first].first;
  // A match may begin after a word's first vowel.
  const bool from_start = candidate.start == verse_start ||
                          (candidate.start == verse_start + 1 && codes_[verse_start] <= 2);
  if (!from_start) return false;
  const std::uint32_t verse_end = VerseEnd(VerseAt(candidate.end - 1));
  for (std::uint32_t at = candidate.end; at < verse_end; ++at) {
    if (!MayGoUnreadAtPause(codes_[at])) return false;
  }
  return true;
}

void LatinArabicSearch::Verify(const std::vector<std::uint32_t>& pattern, int edits,
                               std::uint32_t from, std::uint32_t to,
                               std::vector<Candidate>* found) const {
  struct Cell {
    int cost;
    std::uint32_t start;
  };
  constexpr int kNone = INT_MAX / 2;
  const std::size_t m = pattern.size();
  auto better = [](const Cell& a, const Cell& b) {
    return a.cost < b.cost || (a.cost == b.cost && a.start > b.start);
  };
  std::vector<Cell> column(m + 1), next(m + 1);
  column[0] = {starts_[from] != 0 ? 0 : kNone, from};
  for (std::size_t i = 1; i <= m; ++i) column[i] = {column[i - 1].cost + 1, from};
  for (std::uint32_t at = from; at < to; ++at) {
    const std::uint32_t code_bit = 1u << codes_[at];
    next[0] = {at + 1 < codes_.size() && starts_[at + 1] != 0 ? 0 : kNone, at + 1};
    for (std::size_t i = 1; i <= m; ++i) {
      Cell best{column[i - 1].cost + ((pattern[i - 1] & code_bit) != 0 ? 0 : 1),
                column[i - 1].start};
      const Cell extra{column[i].cost + 1, column[i].start};
      const Cell skipped{next[i - 1].cost + 1, next[i - 1].start};
      if (better(extra, best)) best = extra;
      if (better(skipped, best)) best = skipped;
      next[i] = best;
    }
    if (next[m].cost <= edits) found->push_back({next[m].start, at + 1, next[m].cost});
    column.swap(next);
  }
}

std::vector<LatinArabicHit> LatinArabicSearch::Find(std::string_view query,
                                                    const LatinEditBudget& budget) const {
  std::vector<LatinArabicHit> hits;
  const std::vector<std::uint32_t> pattern = LatinPhoneticPattern(query);
  const int m = static_cast<int>(pattern.size());
  if (m == 0 || m < budget.shortest || codes_.empty()) return hits;
  const int edits = budget.EditsFor(m);

  // A filter over the whole key, one pass per piece of at most 64 sounds
  // (Myers' bit-parallel edit distance): a match with `edits` edits has a
  // piece with at most its share of them. Each piece's ends give a window
  // where the whole pattern is then matched from word starts.
  const int pieces = (m + 63) / 64;
  const int piece_edits = edits / pieces;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> windows;
  const auto total = static_cast<std::uint32_t>(codes_.size());
  for (int piece = 0; piece < pieces; ++piece) {
    const int first = piece * m / pieces;
    const int last = (piece + 1) * m / pieces;  // one past
    const int length = last - first;
    std::uint64_t peq[kPhoneticCodes] = {};
    for (int i = 0; i < length; ++i) {
      for (int code = 0; code < kPhoneticCodes; ++code) {
        // The piece in the word's top bits: its last sound's is then the
        // top one, read by a shift alone, and the bits below it stay as
        // they start (pv ones, mv zero), so that a zero is shifted in.
        if ((pattern[first + i] >> code) & 1u) peq[code] |= std::uint64_t{1} << (64 - length + i);
      }
    }
    // Four stretches of the key scanned side by side, so that the steps of
    // one fill the others' waits; each starts early enough to see every
    // match that ends in its own stretch.
    struct Lane {
      std::uint64_t pv = ~std::uint64_t{0};
      std::uint64_t mv = 0;
      int score = 0;
      std::uint32_t at = 0;
      std::uint32_t end = 0;
      std::uint32_t reports_from = 0;
    };
    constexpr int kLanes = 4;
    const auto warm_up = static_cast<std::uint32_t>(length + piece_edits);
    Lane lanes[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
      const auto begin = static_cast<std::uint32_t>(std::uint64_t{total} * lane / kLanes);
      lanes[lane].score = length;
      lanes[lane].at = begin > warm_up ? begin - warm_up : 0;
      lanes[lane].end = static_cast<std::uint32_t>(std::uint64_t{total} * (lane + 1) / kLanes);
      lanes[lane].reports_from = begin;
    }
    const std::uint8_t* const codes = codes_.data();
    // A piece's match ending before `after`: a window of the key where the
    // whole pattern may match. Rare, so kept out of the scan's way; a lane
    // still warming up reports nothing.
    const auto report = [&](std::uint32_t after, std::uint32_t reports_from)
        __attribute__((noinline)) {
      if (after <= reports_from) return;
      const std::int64_t end = after;
      const std::int64_t from = std::max<std::int64_t>(0, end - last - edits);
      const std::int64_t to = std::min<std::int64_t>(total, end + (m - last) + edits);
      if (!windows.empty() && windows.back().second >= from && windows.back().first <= from) {
        windows.back().second =
            std::max<std::uint32_t>(windows.back().second, static_cast<std::uint32_t>(to));
      } else {
        windows.emplace_back(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
      }
    };
    // The lane's step over the sound at `at`.
    const auto step = [&](Lane& lane, std::uint32_t at) {
      const std::uint64_t eq = peq[codes[at]];
      const std::uint64_t xv = eq | lane.mv;
      const std::uint64_t xh = (((eq & lane.pv) + lane.pv) ^ lane.pv) | eq;
      std::uint64_t ph = lane.mv | ~(xh | lane.pv);
      std::uint64_t mh = lane.pv & xh;
      lane.score += static_cast<int>(ph >> 63) - static_cast<int>(mh >> 63);
      ph <<= 1;
      mh <<= 1;
      lane.pv = mh | ~(xv | ph);
      lane.mv = ph & xv;
      if (lane.score <= piece_edits) [[unlikely]] {
        report(at + 1, lane.reports_from);
      }
    };
    std::uint32_t together = total;
    for (const Lane& lane : lanes) together = std::min(together, lane.end - lane.at);
    {
      // The lanes by name, so that they stay in registers.
      static_assert(kLanes == 4);
      Lane a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
      for (std::uint32_t i = 0; i < together; ++i) {
        step(a, a.at + i);
        step(b, b.at + i);
        step(c, c.at + i);
        step(d, d.at + i);
      }
      lanes[0] = a;
      lanes[1] = b;
      lanes[2] = c;
      lanes[3] = d;
    }
    for (Lane& lane : lanes) {
      for (lane.at += together; lane.at < lane.end; ++lane.at) step(lane, lane.at);
    }
  }
  std::sort(windows.begin(), windows.end());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> merged;
  for (const auto& window : windows) {
    if (!merged.empty() && window.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, window.second);
    } else {
      merged.push_back(window);
    }
  }
  std::vector<Candidate> candidates;
  for (const auto& window : merged)
    Verify(pattern, edits, window.first, window.second, &candidates);

  // The best match of each verse a match begins in.
  std::map<std::size_t, Candidate> best;
  for (const Candidate& candidate : candidates) {
    const std::size_t verse = VerseAt(candidate.start);
    const auto known = best.find(verse);
    if (known == best.end() || candidate.edits < known->second.edits) best[verse] = candidate;
  }
  const std::vector<std::uint32_t> typed = LatinCloseSpelling(query);
  for (const auto& [index, candidate] : best) {
    const VerseKey& verse = verses_[index];
    const std::uint32_t last = std::min(candidate.end, VerseEnd(index)) - 1;
    const std::string_view text = store_.arabic.At(verse.surah, verse.verse);
    // A prepared table's places are known to lie in the verse only when
    // it was made from this text: held there all the same.
    std::size_t end = std::min<std::size_t>(ends_[last], text.size());
    std::size_t begin = std::min<std::size_t>(begins_[candidate.start], end);
    WidenToWords(text, begin, end);
    hits.push_back({{verse.surah, verse.verse},
                    candidate.edits,
                    {{begin, end}},
                    CloseDifferences(typed, ArabicCloseSpelling(MatchedText(candidate))),
                    CoversWholeVerses(candidate)});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const LatinArabicHit& a, const LatinArabicHit& b) {
    if (a.edits != b.edits) return a.edits < b.edits;
    if (a.differences != b.differences) return a.differences < b.differences;
    return a.whole_verses && !b.whole_verses;
  });
  return hits;
}

}  // namespace core
