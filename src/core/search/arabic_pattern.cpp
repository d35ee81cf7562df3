#include "core/search/arabic_pattern.h"

#include <set>
#include <string>
#include <utility>

#include "core/search/arabic_folding.h"

namespace core::arabic {

namespace {

// A query word: its letters folded as the text is, so that any stretch
// of the text pasted as a query finds itself.
using Word = std::string;

std::vector<Word> ReadQuery(std::string_view query) {
  std::string codes;
  AppendFolded(query, codes);
  std::vector<Word> words(1);
  for (const char code : codes) {
    if (static_cast<unsigned char>(code) == kSpace) {
      words.emplace_back();
    } else {
      words.back().push_back(code);
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

unsigned char CodeAt(const Word& word, std::size_t i) {
  return static_cast<unsigned char>(word[i]);
}

// A letter as the table of common words spells it: any alef as a plain
// one, no letter marked optional.
unsigned char Key(unsigned char code) {
  if (code == kHamzaAboveAlef || code == kHamzaBelowAlef || code == kSmallAlef ||
      code == kWawAsAlef || code == kYehAsAlef || code == kMaddaAlef) {
    return kAlef;
  }
  return static_cast<unsigned char>(code & ~kOptional);
}

// The codes of the text a typed letter matches.
CodeSet SetFor(unsigned char code, Reach reach) {
  const bool far = reach == Reach::kFar;
  CodeSet set;
  auto both = [&set](unsigned char c) {
    set.Add(c);
    set.Add(static_cast<unsigned char>(c | kOptional));
  };
  const auto key = static_cast<unsigned char>(code & ~kOptional);
  switch (key) {
    case kAlef:
    case kSmallAlef:
    case kWawAsAlef:
    case kYehAsAlef:
    case kMaddaAlef:
      both(kAlef);
      both(kMaddaAlef);
      both(kHamzaAboveAlef);
      both(kHamzaBelowAlef);
      both(kWawAsAlef);
      both(kYehAsAlef);
      set.Add(kSmallAlef);
      if (far) both(kHamzaOnTatweel);  // يسالون: يَسْـَٔلُونَ
      break;
    case kWaw:
      both(kWaw);
      if (far) {
        both(kHamzaOnWaw);      // المومنين
        both(kHamzaOnTatweel);  // مسوولا: مَسْـُٔولًا
        both(kWawAsAlef);       // الصلوة
      }
      break;
    case kYeh:
      both(kYeh);
      if (far) {
        both(kHamzaOnYeh);      // الملايكة
        both(kHamzaOnTatweel);  // الافيدة: ٱلْأَفْـِٔدَةَ
        both(kYehAsAlef);       // التورية
      }
      break;
    case kHamza:
    case kHamzaOnTatweel:
    case kHamzaAboveAlef:
    case kHamzaBelowAlef:
    case kHamzaOnWaw:
    case kHamzaOnYeh:
      // Any seat, but hamza above and below an alef are different vowels
      // rather than different spellings: أن is not إن.
      both(kHamza);
      both(kHamzaOnTatweel);
      both(kHamzaOnWaw);
      both(kHamzaOnYeh);
      if (key != kHamzaBelowAlef) both(kHamzaAboveAlef);
      if (key != kHamzaAboveAlef) both(kHamzaBelowAlef);
      // القرأن, أمنوا: أ typed for a madda, the hamza before the alef
      // stepped over as one on no letter.
      if (far && key == kHamzaAboveAlef) both(kMaddaAlef);
      break;
    case kOther:
      break;  // matches nothing
    default:
      both(key);
      break;
  }
  return set;
}

// Words that ordinary spelling writes without an alef where the text has a
// superscript one; U+0670 marks the place. A query word holding one of
// them may leave that alef out.
constexpr const char* kWordsWithoutAlef[] = {
    "الرحمٰن", "هٰذا", "هٰذه", "هٰذان", "هٰذين", "هٰؤلاء", "ذٰلك", "أولٰئك", "لٰكن", "إلٰه",
};

struct KeyWithGap {
  std::string key;
  std::size_t gap;  // the optional alef goes before key[gap]
};

const std::vector<KeyWithGap> kNoWords;

const std::vector<KeyWithGap>& WordsWithoutAlef() {
  static const std::vector<KeyWithGap> table = [] {
    std::vector<KeyWithGap> out;
    for (const char* entry : kWordsWithoutAlef) {
      const Word word = ReadQuery(entry).front();
      const std::size_t gap = word.find(static_cast<char>(kSmallAlef));
      KeyWithGap item{{}, gap};
      for (std::size_t i = 0; i < word.size(); ++i) {
        if (i != gap) item.key.push_back(static_cast<char>(Key(CodeAt(word, i))));
      }
      out.push_back(item);
    }
    return out;
  }();
  return table;
}

// The pattern of one query word. The table of common words is for close
// patterns only: a far one steps over every superscript alef.
std::vector<Element> WordPattern(const Word& word, Reach reach) {
  std::string key;
  for (std::size_t i = 0; i < word.size(); ++i)
    key.push_back(static_cast<char>(Key(CodeAt(word, i))));
  std::vector<bool> alef_before(word.size() + 1, false);
  for (const KeyWithGap& entry : reach == Reach::kClose ? WordsWithoutAlef() : kNoWords) {
    for (std::size_t at = key.find(entry.key); at != std::string::npos;
         at = key.find(entry.key, at + 1)) {
      alef_before[at + entry.gap] = true;
    }
  }
  std::vector<Element> pattern;
  for (std::size_t i = 0; i <= word.size(); ++i) {
    const bool typed_alef = i < word.size() && Key(CodeAt(word, i)) == kAlef;
    if (alef_before[i] && !typed_alef) pattern.push_back({SetFor(kAlef, reach), true});
    if (i == word.size()) break;
    // آ, ءا: the hamza may be left out of the text (ا with a maddah).
    const bool madda =
        CodeAt(word, i) == kHamza && i + 1 < word.size() && CodeAt(word, i + 1) == kMaddaAlef;
    pattern.push_back({SetFor(CodeAt(word, i), reach), madda});
  }
  return pattern;
}

bool IsVocative(const Word& word) {
  return word.size() == 2 && (Key(CodeAt(word, 0)) == kYeh || Key(CodeAt(word, 0)) == kHeh) &&
         Key(CodeAt(word, 1)) == kAlef;
}

Pattern Trimmed(std::vector<Element> elements, Reach reach) {
  while (!elements.empty() && elements.back().optional) elements.pop_back();
  Pattern pattern{std::move(elements), {}};
  for (int c = kOptional; c < 256; ++c) pattern.passable.Add(static_cast<unsigned char>(c));
  if (reach == Reach::kFar) {
    pattern.passable.Add(kSmallAlef);
    pattern.passable.Add(kHamza);
    pattern.passable.Add(kHamzaOnTatweel);
  }
  return pattern;
}

}  // namespace

std::vector<Pattern> Compile(std::string_view query, WordOrder order, Reach reach) {
  const std::vector<Word> words = ReadQuery(query);
  std::vector<Pattern> patterns;
  if (order == WordOrder::kAnyOrder) {
    // A word that folds as one before it (typed again, or with other
    // marks) would only find the same stretches again.
    std::set<Word> seen;
    for (const Word& word : words) {
      if (seen.insert(word).second) patterns.push_back(Trimmed(WordPattern(word, reach), reach));
    }
  } else if (!words.empty()) {
    std::vector<Element> all;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i > 0) {
        CodeSet space;
        space.Add(kSpace);
        // يا أيها: the text joins a vocative to the word after it.
        all.push_back({space, IsVocative(words[i - 1])});
      }
      const std::vector<Element> word = WordPattern(words[i], reach);
      all.insert(all.end(), word.begin(), word.end());
    }
    patterns.push_back(Trimmed(std::move(all), reach));
  }
  return patterns;
}

}  // namespace core::arabic
