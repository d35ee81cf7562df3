#include "core/product/char_table.h"

#include <gtest/gtest.h>

#include <string>

TEST(AssembledTexts, HaveTheirContentsAndLengths) {
  core::CharTable table;
  table.Fill();
  EXPECT_EQ(table.Cell(1), 'A');
  EXPECT_EQ(table.Cell(52), 'z');
  EXPECT_EQ(table.Cell(53), ' ');
  EXPECT_EQ(table.Cell(77), '0');
  EXPECT_EQ(table.Cell(86), '9');

  EXPECT_EQ(core::AssembleTitleText(table), "Al Quran Kelvanta v1.02");
  EXPECT_EQ(core::AssembleLinkAddress(table), "www.dadovuv.co.id");
  EXPECT_EQ(core::AssembleLinkCaption(table), "www.dadovuv.co.id");
  EXPECT_EQ(core::AssembleHelpLinkAddress(table), "www.dadovuv.co.id");
  const core::HelpClosingTexts help = core::AssembleHelpClosingTexts(table);
  EXPECT_EQ((std::vector<std::size_t>{help.author_heading.size(), help.maker.size(),
                                      help.advice.size(), help.copyright.size(),
                                      help.free_notice.size(), help.web_address.size()}),
            (std::vector<std::size_t>{7, 14, 83, 49, 47, 17}));
  const core::ReferenceDigests digests = core::AssembleReferenceDigests(table);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(digests.first_pass[i], "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(digests.second_pass[i].size(), 32u);
  }
}
