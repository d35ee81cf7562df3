// The phonetic key that lets Arabic typed in Latin letters meet the stored
// Arabic: both sides become one string of sounds, a code per consonant and
// a, i, u for the vowels, folded the same way, so that the many ways of
// spelling a verse in Latin letters come out alike.
//
// The stored Arabic gives each letter its code (ain and hamza none), its
// vowel marks a, i, u, tanwin a vowel and n, a dagger alef or a small waw
// or yeh a long vowel; alef wasla, silent letters and the marks of pause
// give nothing, and the opening letters of a surah (الٓمٓ) are read by their
// names (alif lam mim). A Latin query gives each letter or letter group a
// set of codes it may stand for (th: ث ط ذ ظ; s: س ص ث; k: ك ق; o: a or u;
// e: i or a ...), after capitals, accents and every sign that is not a
// letter ('ain and hamza written as ' ` ‘) are dropped, and words are run
// together. Both sides are then folded alike: y and w before no vowel are
// i and u, a letter written twice counts once (shadda, long vowels), n
// before r l y w m is dropped and before b is m (nun sakinah and tanwin
// assimilated or not), l before a sun letter is dropped (ar-rahman,
// alrrahmani), and a run of vowels counts as its first (the vowel a
// dropped ain or hamza leaves, the wasla written as a vowel).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The codes of the stored side, as indices 0..kPhoneticCodes-1.
inline constexpr int kPhoneticCodes = 30;

// One sound of a verse's key and the stored bytes it was read from.
struct PhoneticSound {
  std::uint8_t code = 0;     // 0..kPhoneticCodes-1
  bool starts_word = false;  // a match may begin here
  std::uint16_t begin = 0;   // its letter's bytes in the verse's stored text
  std::uint16_t end = 0;
  std::uint16_t verse = 0;  // which of the verses keyed together
};

// The key of one verse's stored Arabic text. With `opening_letters`, the
// verse's first word is read letter by letter by the letters' names. A
// verse longer than 65,535 bytes gets no key.
std::vector<PhoneticSound> ArabicPhoneticKey(std::string_view arabic, bool opening_letters);

// The key of verses read one after another, folded as one text (the
// sounds of a verse's end and the next one's start meet as a query that
// runs on over them has them). At most 65,536 verses.
struct StoredVerseText {
  std::string_view arabic;
  bool opening_letters = false;
};
std::vector<PhoneticSound> ArabicPhoneticKey(const std::vector<StoredVerseText>& verses);

// Whether the first word of verse `verse` of surah `surah` is made of the
// opening letters that are read by their names.
bool OpensWithLetterNames(int surah, int verse);

// A Latin query as the sets of stored codes each of its sounds may stand
// for (bit c for code c), its leading vowel dropped (a verse's alef wasla
// has no sound in the key). Empty when the query holds no Latin letter, or
// a character of another script.
std::vector<std::uint32_t> LatinPhoneticPattern(std::string_view query);

// A closer reading of both sides, for telling apart the verses a query
// matches equally well in the key: the same sounds, but a leading vowel
// stays, and ain and hamza are the sound kGlottalCode where the Arabic has
// them and where the Latin writes them (' ` ‘), so that 'alaa is closer
// to على than to إلى. The Latin side as sets, as in the pattern; the stored
// side one code a sound, the pieces (consecutive stretches of verses,
// whole words) folded as one text.
inline constexpr int kGlottalCode = kPhoneticCodes;
std::vector<std::uint32_t> LatinCloseSpelling(std::string_view query);
std::vector<std::uint8_t> ArabicCloseSpelling(const std::vector<StoredVerseText>& pieces);
// Whether a stored sound may be left unsaid where a reader pauses, at the
// end of a verse or of what was typed: a vowel, tanwin's n, ain or hamza.
bool MayGoUnreadAtPause(std::uint8_t code);

// The codes of a key as letters, for tests and diagnostics.
std::string PhoneticSpelling(const std::vector<PhoneticSound>& key);
// The sets of a pattern the same way: one letter per set, or the set's
// letters in brackets.
std::string PhoneticSpelling(const std::vector<std::uint32_t>& pattern);

}  // namespace core
