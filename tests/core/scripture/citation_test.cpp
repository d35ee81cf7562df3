// Each way of writing a verse, for verses at the ends of the catalogue and
// for a surah's entry 0 (a search window row).
#include "core/scripture/citation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scripture/catalogue.h"

namespace core {
namespace {

TEST(CitationTest, EachFormOfAVerse) {
  struct Case {
    Verse verse;
    const char* label;
    const char* qs;
    const char* pane;
    const char* listing;
  };
  const Case cases[] = {
      {{1, 1}, "1:1", "QS. Al Faatihah [1]: 1", "(1/1)", "1:1  Al Faatihah"},
      {{2, 255}, "2:255", "QS. Al Baqarah [2]: 255", "(2/255)", "2:255  Al Baqarah"},
      {{114, 6}, "114:6", "QS. An Naas [114]: 6", "(114/6)", "114:6  An Naas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(VerseLabel(c.verse), c.label);
    EXPECT_EQ(QsCitation(c.verse), c.qs);
    EXPECT_EQ(PaneCitation(c.verse), c.pane);
    EXPECT_EQ(ListingHeading(c.verse), c.listing);
  }
  // The row label takes the name the table searched gives its surah.
  EXPECT_EQ(SearchRowLabel("Al Baqarah", {2, 62}), "Al Baqarah (2)/62");
  EXPECT_EQ(SearchRowLabel("An Naas", {114, 0}), "An Naas (114)/0");
  EXPECT_EQ(SearchRowLabel("", {114, 0}), " (114)/0");
}

}  // namespace
}  // namespace core
