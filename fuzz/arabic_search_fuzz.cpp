// The forgiving Arabic search on a small store of fuzzed verses. For any
// bytes, in both orders: each verse comes once, in reading order (the
// verses holding a close form, then the others), each with its
// stretches in order and apart, inside the verse on whole characters (never
// between a letter and its marks), and the stored forms are the words
// around them. For verses written in Arabic letters and marks: a word of a
// verse, or the whole verse, pasted as the query finds that verse.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/search/arabic_search.h"
#include "fuzz_support.h"

namespace {

constexpr int kSurahs = 2;
constexpr int kVerses = 3;

// Letters, marks and signs the text uses (and the Persian keyboard's),
// and a space; the first entries are the letters a word may begin with.
constexpr const char* kLetters[] = {
    "ا", "أ", "إ", "آ", "ء", "ؤ", "ئ", "ب", "ت", "ة", "ث", "ج", "ح", "خ",
    "د", "ذ", "ر", "ز", "س", "ش", "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق",
    "ك", "ل", "م", "ن", "ه", "و", "ى", "ي", "ٱ", "ک", "ی", "ۥ", "ۦ", "ـ",
};
constexpr const char* kMarks[] = {
    "\u064B", "\u064C", "\u064D", "\u064E", "\u064F", "\u0650", "\u0651", "\u0652",
    "\u0653", "\u0654", "\u0655", "\u0670", "\u06DF", "\u06E0", "\u06E2", "\u06E8",
};

// A verse of Arabic words built from the bytes: a mark never starts a word.
std::string ArabicVerse(std::string_view bytes) {
  std::string out;
  bool word_started = false;
  for (unsigned char b : bytes) {
    const std::size_t pick = b % (std::size(kLetters) + std::size(kMarks) + 1);
    if (pick < std::size(kLetters)) {
      out += kLetters[pick];
      word_started = true;
    } else if (pick < std::size(kLetters) + std::size(kMarks)) {
      if (word_started) out += kMarks[pick - std::size(kLetters)];
    } else {
      out += ' ';
      word_started = false;
    }
  }
  return out;
}

void CheckMatches(const core::ForgivingArabicSearch& search, const core::VerseStore& store,
                  const std::vector<core::FoundVerse>& matches) {
  int last_surah = 0;
  int last_verse = 0;
  int runs = 1;
  std::vector<std::pair<int, int>> seen;
  for (const core::FoundVerse& m : matches) {
    if (m.verse.surah < last_surah || (m.verse.surah == last_surah && m.verse.verse <= last_verse))
      ++runs;
    fuzz::Check(runs <= 2, "verses in reading order, the close ones and then the others");
    for (const auto& [surah, verse] : seen) {
      fuzz::Check(surah != m.verse.surah || verse != m.verse.verse, "each verse once");
    }
    seen.emplace_back(m.verse.surah, m.verse.verse);
    fuzz::Check(m.verse.surah >= 1 && m.verse.surah <= kSurahs && m.verse.verse >= 1 &&
                    m.verse.verse <= kVerses,
                "a verse of the store");
    last_surah = m.verse.surah;
    last_verse = m.verse.verse;
    const std::string_view text = store.arabic.At(m.verse.surah, m.verse.verse);
    fuzz::Check(!m.arabic.empty(), "a found verse has a stretch");
    fuzz::Check(m.translation.empty(), "nothing marked in the translation");
    std::vector<std::size_t> starts;  // where characters start, and the end
    std::vector<bool> base;           // whether that character is no mark
    for (const fuzz::Char& c : fuzz::Chars(text)) {
      starts.push_back(c.at);
      base.push_back(c.combining_class == 0);
    }
    starts.push_back(text.size());
    base.push_back(true);
    auto on_boundary = [&](std::size_t at) {
      for (std::size_t k = 0; k < starts.size(); ++k) {
        if (starts[k] == at) return at == 0 || base[k];
      }
      return false;
    };
    std::size_t after = 0;
    for (const core::ByteRange& r : m.arabic) {
      fuzz::Check(after <= r.begin && r.begin < r.end && r.end <= text.size(),
                  "stretches inside the verse, in order and apart");
      fuzz::Check(on_boundary(r.begin) && on_boundary(r.end), "stretches on whole characters");
      after = r.end;
    }
  }
  int total = 0;
  for (const core::StoredForm& form : search.StoredForms(matches)) {
    fuzz::Check(form.verses >= 1 && form.verses <= static_cast<int>(matches.size()),
                "a form's verse count");
    total += form.verses;
  }
  fuzz::Check(total >= static_cast<int>(matches.size()), "every found verse has a form");
}

bool Finds(const std::vector<core::FoundVerse>& matches, core::Verse verse) {
  for (const core::FoundVerse& m : matches) {
    if (m.verse == verse) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t flags = input.Byte();
  const bool arabic = flags & 1;
  const std::uint8_t pick = input.Byte();
  const std::string query = input.Piece();

  core::VerseStore store;
  core::VerseCounts counts{};
  for (int s = 1; s <= kSurahs; ++s) {
    counts[static_cast<std::size_t>(s)] = kVerses;
    for (int v = 0; v <= kVerses; ++v) {
      const std::string piece = input.Piece();
      store.arabic.Set(s, v, arabic ? ArabicVerse(piece) : piece);
    }
  }
  const core::ForgivingArabicSearch search(store, counts);
  for (const core::WordOrder order : {core::WordOrder::kPhrase, core::WordOrder::kAnyOrder}) {
    CheckMatches(search, store, search.Find(query, order));
  }
  if (!arabic) return 0;

  // A word of verse 1:1 (or the whole verse) as the query finds it.
  const std::string verse(store.arabic.At(1, 1));
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t end; (end = verse.find(' ', start)) != std::string::npos; start = end + 1) {
    words.push_back(verse.substr(start, end - start));
  }
  words.push_back(verse.substr(start));
  const std::string pasted = pick == 0 ? verse : words[pick % words.size()];
  if (core::ForgivingArabicSearch::Fold(pasted).empty()) return 0;
  for (const core::WordOrder order : {core::WordOrder::kPhrase, core::WordOrder::kAnyOrder}) {
    const std::vector<core::FoundVerse> found = search.Find(pasted, order);
    CheckMatches(search, store, found);
    fuzz::Check(Finds(found, {1, 1}), "a stretch of a verse pasted as the query finds the verse");
  }
  return 0;
}
