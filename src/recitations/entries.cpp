#include "recitations/entries.h"

#include <glib.h>

#include <algorithm>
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
  // Only the file's own name must be UTF-8: a folder named in a legacy
  // codepage is tolerated, as nothing is ever written under its name.
  const std::size_t last_slash = path.find_last_of('/', path.size() >= 2 ? path.size() - 2 : 0);
  const std::string_view own =
      last_slash == std::string_view::npos ? path : path.substr(last_slash + 1);
  if (!g_utf8_validate(own.data(), static_cast<gssize>(own.size()), nullptr)) {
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

std::string ShownName(std::string_view name) {
  static const char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      ++i;
      if (byte == '\\') {
        shown += "\\\\";
      } else if (byte == '\n') {
        shown += "\\n";
      } else if (byte == '\t') {
        shown += "\\t";
      } else if (byte == '\r') {
        shown += "\\r";
      } else if (byte < 0x20 || byte == 0x7f) {
        shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      } else {
        shown += static_cast<char>(byte);
      }
      continue;
    }
    const char* start = name.data() + i;
    const char* end = nullptr;
    const std::size_t rest = name.size() - i;
    const std::size_t length = std::min<std::size_t>(rest, 4);
    if (!g_utf8_validate(start, static_cast<gssize>(length), &end) && end == start) {
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      ++i;
      continue;
    }
    const gunichar c = g_utf8_get_char(start);
    const std::size_t bytes = static_cast<std::size_t>(g_utf8_next_char(start) - start);
    const bool control = (c >= 0x80 && c <= 0x9f) || c == 0x200e || c == 0x200f ||
                         (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    if (control) {
      char escape[8];
      g_snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      shown += escape;
    } else {
      shown.append(start, bytes);
    }
    i += bytes;
  }
  return shown;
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
