// The file of a table prepared at build time: its payload is given back
// only to a reader asking for its kind, its version and its source, and
// only when the file is whole.
#include "core/base/prepared_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {
namespace {

constexpr PreparedTableKind kKind{"testkind", 3};
constexpr std::string_view kDigest = "0123456789abcdef0123456789abcdef";

TEST(PreparedTableTest, ThePayloadComesBackForItsKindVersionAndSource) {
  for (const std::string& payload :
       {std::string(), std::string("x"), std::string(1000, '\0'), std::string(4099, 'q')}) {
    const std::string file = MakePreparedTable(kKind, kDigest, payload);
    const auto read = PreparedTablePayload(file, kKind, kDigest);
    ASSERT_TRUE(read.has_value()) << payload.size();
    EXPECT_EQ(*read, payload);
    EXPECT_EQ(read->data(), file.data() + file.size() - payload.size());  // not copied
  }
}

// Every way a file can differ from what the reader wants leaves it unread.
TEST(PreparedTableTest, AnotherKindVersionOrSourceAndAnyDamageAreRefused) {
  std::string payload;
  for (int i = 0; i < 5000; ++i) payload.push_back(static_cast<char>(i * 7 % 251));
  const std::string file = MakePreparedTable(kKind, kDigest, payload);
  struct Case {
    const char* what;
    std::function<std::string()> file;
    PreparedTableKind kind = kKind;
    std::string_view digest = kDigest;
  };
  const auto changed = [&](std::size_t at) {
    std::string damaged = file;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    return damaged;
  };
  const Case cases[] = {
      {"another kind", [&] { return file; }, {"otherkin", 3}},
      {"a kind that only begins alike", [&] { return file; }, {"test", 3}},
      {"another version", [&] { return file; }, {"testkind", 4}},
      {"another source", [&] { return file; }, kKind, "0123456789abcdef0123456789abcdee"},
      {"a source digest cut short", [&] { return file; }, kKind, "0123456789abcdef"},
      {"empty", [] { return std::string(); }},
      {"the header alone, cut short", [&] { return file.substr(0, 40); }},
      {"the payload cut short", [&] { return file.substr(0, file.size() - 1); }},
      {"a byte too many", [&] { return file + "x"; }},
      {"another magic", [&] { return changed(0); }},
      {"the byte order mark turned", [&] { return changed(16); }},
      {"a byte of the payload changed", [&] { return changed(file.size() - 2500); }},
      {"its last byte changed", [&] { return changed(file.size() - 1); }},
      {"a block zeroed",
       [&] {
         std::string zeroed = file;
         std::memset(zeroed.data() + 1000, 0, 64);
         return zeroed;
       }},
      {"another table's payload under this header",
       [&] {
         const std::string other = MakePreparedTable(kKind, kDigest, std::string(5000, 'z'));
         return file.substr(0, 72) + other.substr(72);
       }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PreparedTablePayload(c.file(), c.kind, c.digest).has_value()) << c.what;
  }
}

// A table offered is looked for only when first asked for, in its places in
// turn, and taken from the first that holds it whole; a payload kept is
// given as it stands.
TEST(PreparedTableTest, TablesAreLookedForWhenFirstAskedFor) {
  PreparedTables tables;
  EXPECT_TRUE(tables.Payload(kKind).empty());
  const auto owner = std::make_shared<const std::string>("payload");
  tables.KeepPayload(kKind, *owner, owner);
  EXPECT_EQ(tables.Payload(kKind), "payload");
  EXPECT_TRUE(tables.Payload(kFoldedArabicTable).empty());

  const auto whole =
      std::make_shared<const std::string>(MakePreparedTable(kKind, kDigest, "whole"));
  const auto damaged = std::make_shared<std::string>(*whole);
  (*damaged)[damaged->size() - 1] = 'E';
  std::vector<std::string> opened;
  const auto place = [&](const char* name, std::shared_ptr<const std::string> file) {
    return [&opened, name, file]() -> PreparedTableBytes {
      opened.push_back(name);
      if (file == nullptr) return {};
      return {*file, file};
    };
  };
  tables.Offer(kKind, std::string(kDigest),
               {place("none", nullptr), place("damaged", damaged), place("whole", whole),
                place("after", whole)});
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(tables.Payload(kKind), "whole");
  EXPECT_EQ(tables.Payload(kKind), "whole");
  EXPECT_EQ(opened, (std::vector<std::string>{"none", "damaged", "whole"}));

  opened.clear();
  tables.Offer(kKind, "0123456789abcdef0123456789abcdee", {place("other source", whole)});
  EXPECT_TRUE(tables.Payload(kKind).empty());
  EXPECT_TRUE(tables.Payload(kKind).empty());
  EXPECT_EQ(opened, (std::vector<std::string>{"other source"}));
}

}  // namespace
}  // namespace core
