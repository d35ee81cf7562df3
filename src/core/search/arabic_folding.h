// The letter folding of the forgiving Arabic search: a text, stored or
// typed, becomes one byte per letter in a small alphabet, marks dropped,
// each byte able to say which stored characters it came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core::arabic {

// The folded alphabet. A letter's code is its code point less U+0600
// (0x21..0x4A); kOptional on top marks a letter the text writes small (waw,
// yeh, noon) or marks as silent, which a query may match or step over.
constexpr unsigned char kSeparator = '\n';  // between verses; nothing matches it
constexpr unsigned char kSpace = ' ';
constexpr unsigned char kOther = 0x01;           // any character that is not Arabic
constexpr unsigned char kHamza = 0x21;           // ء
constexpr unsigned char kHamzaAboveAlef = 0x23;  // أ
constexpr unsigned char kHamzaBelowAlef = 0x25;  // إ
constexpr unsigned char kHamzaOnWaw = 0x24;      // ؤ
constexpr unsigned char kHamzaOnYeh = 0x26;      // ئ
constexpr unsigned char kAlef = 0x27;            // ا ٱ
constexpr unsigned char kKaf = 0x43;
constexpr unsigned char kNoon = 0x46;
constexpr unsigned char kHeh = 0x47;  // ه ة
constexpr unsigned char kWaw = 0x48;
constexpr unsigned char kYeh = 0x4A;  // ي ى
// The superscript alef where it does not stand for a waw or yeh: an alef
// ordinary spelling writes, which the text's own skeleton leaves out.
constexpr unsigned char kSmallAlef = 0x60;
// A waw or yeh with a superscript alef read as alef: the alef of ordinary
// spelling (الصلاة, التوراة) on the letter of the text's skeleton (الصلوة).
constexpr unsigned char kWawAsAlef = 0x61;  // وٰ
constexpr unsigned char kYehAsAlef = 0x62;  // ىٰ inside a word
// The hamza above a tatweel: where ordinary spelling seats it on a letter
// (يسـٔلون, يسألون).
constexpr unsigned char kHamzaOnTatweel = 0x63;
// An alef right after a hamza on no letter (ءا, آ, ـٔا): the long vowel of a
// madda, which ordinary spelling writes آ and many write أ.
constexpr unsigned char kMaddaAlef = 0x64;
constexpr unsigned char kOptional = 0x80;

// A character of a text with the marks that follow it: the stretch of
// the text each folded code remembers. A byte that starts no valid
// sequence is a character of its own.
struct Cluster {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// Folds `text` and appends its codes to `codes`.
void AppendFolded(std::string_view text, std::string& codes);
// The same, appending for each code where its cluster begins in `text`,
// which must be shorter than 64 KiB.
void AppendFolded(std::string_view text, std::string& codes,
                  std::vector<std::uint16_t>& cluster_starts);
// The same, appending each code's whole cluster.
void AppendFolded(std::string_view text, std::string& codes, std::vector<Cluster>& clusters);

// Where the cluster that begins at text[begin] ends: after its base and
// the marks that follow it, as the folding reads them.
std::uint32_t ClusterEnd(std::string_view text, std::uint32_t begin);

}  // namespace core::arabic
