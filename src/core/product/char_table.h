// The texts that make the program what it is (its title, web address,
// data-file names, reference digests and the maker's lines in the help) are
// kept as cell numbers so that none of them stands in the program file as a
// readable string that a byte edit could quietly change.
// The character table and the texts assembled from it at run time: each
// text is a fixed sequence of cell numbers, joined from the table when used.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/product/data_files.h"

namespace core {

inline constexpr int kCellCount = 86;

// The closing lines of the help window's text, assembled from the table.
struct HelpClosingTexts {
  std::string author_heading;  // 7 characters
  std::string maker;           // 14
  std::string advice;          // 83
  std::string copyright;       // 49
  std::string free_notice;     // 47
  std::string web_address;     // 17, appended to "Dapatkan software menarik lainnya di "
};

class CharTable {
 public:
  // Cells 1-26: A-Z, 27-52: a-z, 53: space, 54-76: 23 punctuation marks,
  // 77-86: the digits.
  void Fill();
  char Cell(int number) const;
  std::string Assemble(std::span<const std::uint8_t> cells) const;
  // Appends the cells' characters one at a time.
  void AppendCells(std::string& text, std::span<const std::uint8_t> cells) const;

 private:
  std::array<char, kCellCount + 1> cells_{};
};

// Each data file's digests, in check order (kDataFiles).
struct ReferenceDigests {
  std::array<std::string, kDataFileCount> first_pass;
  std::array<std::string, kDataFileCount> second_pass;
};

std::string AssembleLinkAddress(const CharTable& table);
// 19 cells assembled, then the build's version: "Al Quran Kelvanta v<version>".
std::string AssembleTitleText(const CharTable& table);
// Caption of the reader's and the search window's link label.
std::string AssembleLinkCaption(const CharTable& table);
// Address opened by the help window's link label.
std::string AssembleHelpLinkAddress(const CharTable& table);
// Names under which the checks open the data files, in check order: the
// names of kDataFiles, kept apart as cell numbers.
std::array<std::string, kDataFileCount> AssembleCheckFileNames(const CharTable& table);
ReferenceDigests AssembleReferenceDigests(const CharTable& table);
HelpClosingTexts AssembleHelpClosingTexts(const CharTable& table);

}  // namespace core
