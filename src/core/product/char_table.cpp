#include "core/product/char_table.h"

#include <string_view>

#include "config.h"
#include "core/product/cell_sequences.h"

namespace core {
namespace {
constexpr std::string_view kPunctuation = ".-(),:;!?'\"/&+=_@#%*<>~";
static_assert(kPunctuation.size() == 23);
}  // namespace

void CharTable::Fill() {
  int n = 1;
  for (char c = 'A'; c <= 'Z'; ++c) cells_[n++] = c;
  for (char c = 'a'; c <= 'z'; ++c) cells_[n++] = c;
  cells_[n++] = ' ';
  for (char c : kPunctuation) cells_[n++] = c;
  for (char c = '0'; c <= '9'; ++c) cells_[n++] = c;
}

char CharTable::Cell(int number) const {
  if (number < 1 || number > kCellCount) return '\0';
  return cells_[static_cast<std::size_t>(number)];
}

std::string CharTable::Assemble(std::span<const std::uint8_t> cells) const {
  std::string text;
  AppendCells(text, cells);
  return text;
}

void CharTable::AppendCells(std::string& text, std::span<const std::uint8_t> cells) const {
  for (std::uint8_t cell : cells) text.push_back(Cell(cell));
}

std::string AssembleLinkAddress(const CharTable& table) {
  return table.Assemble(cells::kLinkAddress);
}

std::string AssembleTitleText(const CharTable& table) {
  return table.Assemble(cells::kTitleHead) + KELVANTA_VERSION;
}

std::string AssembleLinkCaption(const CharTable& table) {
  return table.Assemble(cells::kLinkCaption);
}

std::string AssembleHelpLinkAddress(const CharTable& table) {
  return table.Assemble(cells::kHelpLinkAddress);
}

std::array<std::string, kDataFileCount> AssembleCheckFileNames(const CharTable& table) {
  return {table.Assemble(cells::kCheckFileTranslation), table.Assemble(cells::kCheckFileArabic),
          table.Assemble(cells::kCheckFileHeadings)};
}

ReferenceDigests AssembleReferenceDigests(const CharTable& table) {
  ReferenceDigests digests;
  digests.first_pass = {table.Assemble(cells::kFirstPassTranslation),
                        table.Assemble(cells::kFirstPassArabic),
                        table.Assemble(cells::kFirstPassHeadings)};
  digests.second_pass = {table.Assemble(cells::kSecondPassTranslation),
                         table.Assemble(cells::kSecondPassArabic),
                         table.Assemble(cells::kSecondPassHeadings)};
  return digests;
}

HelpClosingTexts AssembleHelpClosingTexts(const CharTable& table) {
  HelpClosingTexts texts;
  texts.author_heading = table.Assemble(cells::kHelpAuthorHeading);
  texts.maker = table.Assemble(cells::kHelpMaker);
  texts.advice = table.Assemble(cells::kHelpAdvice);
  texts.copyright = table.Assemble(cells::kHelpCopyright);
  texts.free_notice = table.Assemble(cells::kHelpFreeNotice);
  // The tail of the last help line goes in one cell at a time.
  table.AppendCells(texts.web_address, cells::kHelpWebTail);
  return texts;
}

}  // namespace core
