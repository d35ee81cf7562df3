#include "core/verse_store.h"

#include <utility>

#include "core/line_reader.h"
#include "core/text.h"

namespace core {
namespace {

std::size_t SlotIndex(int surah, int slot) {
  return static_cast<std::size_t>(surah - 1) * kSlotsPerSurah + static_cast<std::size_t>(slot);
}

bool InTable(int surah, int slot) {
  return surah >= 1 && surah <= kSurahCount && slot >= 0 && slot < kSlotsPerSurah;
}

const std::string kEmpty;

}  // namespace

VerseTable::VerseTable() : slots_(static_cast<std::size_t>(kSurahCount) * kSlotsPerSurah) {}

const std::string& VerseTable::At(int surah, int slot) const {
  if (!InTable(surah, slot)) return kEmpty;
  return slots_[SlotIndex(surah, slot)];
}

void VerseTable::Set(int surah, int slot, std::string text) {
  if (!InTable(surah, slot)) return;
  slots_[SlotIndex(surah, slot)] = std::move(text);
  canonical_.clear();
}

const std::string& VerseTable::CanonicalAt(int surah, int slot) const {
  if (!InTable(surah, slot)) return kEmpty;
  if (canonical_.empty()) {
    canonical_.resize(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) CanonicalMarkOrder(slots_[i], canonical_[i]);
  }
  const std::size_t i = SlotIndex(surah, slot);
  return canonical_[i].empty() ? slots_[i] : canonical_[i];
}

std::string TranslationLine(const VerseStore& store, int surah, int verse) {
  std::string line = "(";
  line += std::to_string(surah);
  line += '/';
  line += std::to_string(verse);
  line += ") ";
  line += store.translation.At(surah, verse);
  return line;
}

void SetLatinNames(VerseStore& store) {
  for (int s = 1; s <= kSurahCount; ++s) store.translation.Set(s, 0, std::string(LatinName(s)));
}

void LoadSurahHeadings(const std::string& path, VerseStore& store) {
  LineReader reader(path);
  std::string line;
  for (int s = 1; s <= kSurahCount; ++s) {
    reader.ReadLine(line);
    store.arabic.Set(s, 0, std::move(line));
  }
  reader.Close();
}

void LoadVerses(const std::string& path, VerseTable& table, const VerseCounts& counts) {
  LineReader reader(path);
  std::string line;
  int surah = 1;
  int verse = 1;
  int taken = 0;
  int lines_read = 0;
  while (surah <= kSurahCount && lines_read < kTotalVerses) {
    reader.ReadLine(line);
    table.Set(surah, verse, std::move(line));
    ++verse;
    ++taken;
    ++lines_read;
    if (taken >= counts[surah]) {
      ++surah;
      verse = 1;
      taken = 0;
    }
  }
  reader.Close();
}

}  // namespace core
