#include "recitations/entries.h"

#include <glib.h>

#include <vector>

#include "core/text.h"

namespace recitations {

EntryProblem CheckEntry(const EntryFacts& entry) {
  switch (entry.type) {
    case EntryType::kSymlink:
    case EntryType::kHardlink:
      return EntryProblem::kLink;
    case EntryType::kDevice:
    case EntryType::kFifo:
    case EntryType::kSocket:
    case EntryType::kOther:
      return EntryProblem::kSpecialFile;
    case EntryType::kFile:
    case EntryType::kFolder:
      break;
  }
  const std::string_view path = entry.path;
  if (path.empty()) return EntryProblem::kBadName;
  if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) {
    return EntryProblem::kNotUtf8;
  }
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f || c == '\\') return EntryProblem::kBadName;
  }
  if (path.front() == '/') return EntryProblem::kAbsolutePath;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return EntryProblem::kParentStep;
    start = end + 1;
  }
  if (NormalisePath(path).empty()) return EntryProblem::kBadName;
  if (entry.type == EntryType::kFile && entry.size > kLargestEntry) return EntryProblem::kTooLarge;
  return EntryProblem::kNone;
}

std::string_view ProblemText(EntryProblem problem) {
  switch (problem) {
    case EntryProblem::kNone:
      return "";
    case EntryProblem::kAbsolutePath:
      return "jalur mutlak";
    case EntryProblem::kParentStep:
      return "jalur dengan ..";
    case EntryProblem::kNotUtf8:
      return "nama bukan UTF-8";
    case EntryProblem::kLink:
      return "tautan";
    case EntryProblem::kSpecialFile:
      return "bukan berkas biasa";
    case EntryProblem::kTooLarge:
      return "lebih dari 64 MiB";
    case EntryProblem::kBadName:
      return "nama tidak layak";
  }
  return "";
}

std::string NormalisePath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    start = end + 1;
  }
  return out;
}

bool IsDigestListName(std::string_view path) {
  return path.size() > 4 && core::LowerAscii(path.substr(path.size() - 4)) == ".md5";
}

void ReadDigestList(std::string_view text, std::string_view folder, DigestList* list) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 35 || line[32] != ' ' || (line[33] != ' ' && line[33] != '*')) continue;
    std::string digest = core::LowerAscii(line.substr(0, 32));
    if (digest.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    const std::string listed = NormalisePath(line.substr(34));
    if (listed.empty()) continue;
    std::string key(folder);
    if (!key.empty()) key += '/';
    key += listed;
    (*list)[key] = digest;
  }
}

}  // namespace recitations
