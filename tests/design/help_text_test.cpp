#include "design/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

class HelpTextTest : public ::testing::Test {
 protected:
  // Stand-ins of the right lengths; the real ones are assembled elsewhere.
  const HelpClosingTexts closing_{
      std::string(7, 'a'),  std::string(14, 'b'), std::string(83, 'c'),
      std::string(49, 'd'), std::string(47, 'e'), "www.example.test/",
  };
};

TEST_F(HelpTextTest, WithoutHelpRequestedOnlyHeadingAndClosingLines) {
  EXPECT_EQ(
      HelpLines(false, closing_),
      (std::vector<std::string>{"Petunjuk Pemakaian:", "", closing_.author_heading, closing_.maker,
                                closing_.advice, closing_.copyright, closing_.free_notice, "",
                                "Dapatkan software menarik lainnya di www.example.test/"}));
}

TEST_F(HelpTextTest, WithHelpRequestedUsageNotesStandBetween) {
  const std::vector<std::string> lines = HelpLines(true, closing_);
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[0], "Petunjuk Pemakaian:");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Pilih dahulu Surat di tabel Surat dengan cara mengklik pada barisnya. ");
  EXPECT_EQ(lines[26], "");  // the usage notes end in an empty line
  // The closing part is the same as without the usage notes.
  const std::vector<std::string> short_text = HelpLines(false, closing_);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 27, lines.end()),
            std::vector<std::string>(short_text.begin() + 2, short_text.end()));
}

TEST_F(HelpTextTest, UsageLinesKeepTheirExactSpacing) {
  const std::vector<std::string> lines = HelpLines(true, closing_);
  ASSERT_EQ(lines.size(), 34u);
  struct Case {
    int usage_line;  // 1-based within the usage notes
    const char* text;
  };
  const Case cases[] = {
      {1, "Pilih dahulu Surat di tabel Surat dengan cara mengklik pada barisnya. "},
      {7,
       "Jika anda ingin mendengarkan lafal dari suatu surat atau seluruh isi Al Quran gunakan "
       "pemutar lagu (Windows media player) pada komputer anda dan lokasi file ada di folder "
       "\"suara\"."},
      {8, ""},
      {10,
       "  - Untuk merekam suara perhatikan volume microfon pada pengaturan suara di komputer "
       "anda."},
      {15, "  - Untuk mendengarkan hasil rekaman suara klik [Test hasil rekaman]"},
      {16, ""},
      {17,
       "Untuk mencari kata atau kalimat  dalam surat dan ayat klik [Pencarian]. Form baru akan "
       "muncul"},
      {18, "  - [Cari latin] untuk mencari kata kata dalam huruf latin (a,b,c ... dst)."},
      {23,
       "  - Cara lain dengan menekan [ctr]+[c] (untuk copy) pada tulisan arab kemudian "
       "[ctr]+[v] (untuk salin) pada isian pencarian"},
      {24, "  - untuk mengembalikan ke latin dengan cara menutup Aplikasi Kelvanta_DaDovuv ini."},
      {25, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines[1 + c.usage_line], c.text) << "usage line " << c.usage_line;
  }
  // Every dash line is indented by exactly two spaces.
  int dash_lines = 0;
  for (const std::string& line : lines) {
    if (line.find("- ") == std::string::npos || line.find('-') != line.find_first_not_of(' '))
      continue;
    ++dash_lines;
    EXPECT_EQ(line.rfind("  - ", 0), 0u) << line;
  }
  EXPECT_EQ(dash_lines, 13);
}

}  // namespace
}  // namespace core
