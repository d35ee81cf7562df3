#include "core/base/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/temp_folder.h"

using test_support::TempFolder;
using test_support::Watchdog;

namespace {

std::vector<std::string> ReadAll(const std::string& path, int lines) {
  core::LineReader reader(path);
  std::vector<std::string> out;
  std::string line;
  for (int i = 0; i < lines; ++i) {
    reader.ReadLine(line);
    out.push_back(line);
  }
  reader.Close();
  return out;
}

}  // namespace

TEST(LineReader, SplitsAtEveryKindOfLineEndAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;  // the first four lines read
  };
  const std::vector<Case> cases = {
      {"LF", "a\nb\nc\n", {"a", "b", "c", ""}},
      {"CR LF", "a\r\nb\r\nc", {"a", "b", "c", ""}},
      {"lone CR", "a\rb\r\rc", {"a", "b", "", "c"}},
      {"mixed, last line without end", "a\r\n\nb\rlast", {"a", "", "b", "last"}},
      {"spaces and byte-order mark stay",
       "\xEF\xBB\xBF  x \n\t y\t\n",
       {"\xEF\xBB\xBF  x ", "\t y\t", "", ""}},
      {"empty file reads empty lines", "", {"", "", "", ""}},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(folder.Write("f.txt", c.content), 4), c.lines);
  }
}

TEST(LineReader, LongLinesCrossTheBufferWhole) {
  TempFolder folder;
  const std::string long_line(200000, 'x');
  const auto lines = ReadAll(folder.Write("long.txt", long_line + "\r\n" + long_line), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{long_line, long_line}));
}

TEST(LineReader, MissingFileRaisesAnErrorNamingIt) {
  try {
    core::LineReader reader("/nonexistent/verses.txt");
    FAIL() << "no error raised";
  } catch (const core::IoError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/verses.txt: No such file or directory");
  }
}
