// Line reading and the verse walk on any file content: the lines are the
// bytes between line ends (LF, CR LF, lone CR), and line n lands at the
// n-th verse of the walk, for verse counts taken from the input.
#include <string>
#include <vector>

#include "core/base/line_reader.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verse_store.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> ModelLines(const std::string& content) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  core::VerseCounts counts{};
  // Like the catalogue's, every count is at least 1; the surahs after the
  // fourth take no part in the check.
  for (int s = 1; s <= 4; ++s) counts[s] = 1 + input.Byte() % 8;
  const std::string content = input.Rest();
  const std::string file = fuzz::ScratchFile("verses.txt", content);
  const std::vector<std::string> model = ModelLines(content);

  core::LineReader reader(file);
  std::string line;
  for (std::size_t n = 0; n <= model.size(); ++n) {
    const bool got = reader.ReadLine(line);
    fuzz::Check(got == (n < model.size()), "a line is read exactly while there is one");
    fuzz::Check(line == (n < model.size() ? model[n] : ""), "line as the model splits it");
  }
  reader.Close();

  static core::VerseTable table;  // large: one for the whole run
  for (int s = 1; s <= 4; ++s) {
    for (int v = 1; v <= 8; ++v) table.Set(s, v, "stale");
  }
  core::LoadVerses(file, table, counts);
  std::size_t n = 0;
  for (int s = 1; s <= 4; ++s) {
    for (int v = 1; v <= counts[s]; ++v, ++n) {
      fuzz::Check(table.At(s, v) == (n < model.size() ? model[n] : ""), "verse from its line");
    }
  }
  return 0;
}
