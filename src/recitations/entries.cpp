#include "recitations/entries.h"

#include <glib.h>

#include <algorithm>
#include <vector>

#include "core/base/text.h"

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
  // codepage is tolerated, as nothing is ever written under its name. The
  // own name is the last part that names something ("a/b/." names b).
  const std::string normal = NormalisePath(path);
  const std::string_view own = std::string_view(normal).substr(normal.rfind('/') + 1);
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

namespace {

bool IsDigest(std::string_view text) {
  return text.size() == 32 &&
         text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace

ParsedDigestList ParseDigestList(std::string_view text, std::string_view list_path) {
  ParsedDigestList parsed;
  // A sidecar is named after its file: "001001.mp3.md5".
  const std::size_t slash = list_path.rfind('/');
  std::string_view own = slash == std::string_view::npos ? list_path : list_path.substr(slash + 1);
  own.remove_suffix(std::min<std::size_t>(own.size(), 4));
  const bool sidecar = own.find('.') != std::string_view::npos;
  // A byte order mark before the first line is no part of it.
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view bare = Trimmed(line);
    if (bare.empty() || bare.front() == '#') continue;
    DigestLine entry;
    entry.number = number;
    if (sidecar && bare.size() >= 32 && IsDigest(bare.substr(0, 32)) &&
        (bare.size() == 32 || bare[32] == ' ' || bare[32] == '\t')) {
      // The digest alone, or followed by whatever name the file had where
      // it was summed: a sidecar speaks of the file it is named after.
      entry.digest = core::LowerAscii(bare.substr(0, 32));
      entry.name = std::string(own);
    } else if (line.size() > 34 && IsDigest(line.substr(0, 32)) && line[32] == ' ' &&
               (line[33] == ' ' || line[33] == '*')) {
      entry.digest = core::LowerAscii(line.substr(0, 32));
      entry.name = std::string(line.substr(34));
    } else if (bare.substr(0, 5) == "MD5 (" && bare.size() > 5 + 1 + 4 + 32 &&
               bare.substr(bare.size() - 36, 4) == ") = " &&
               IsDigest(bare.substr(bare.size() - 32))) {
      entry.digest = core::LowerAscii(bare.substr(bare.size() - 32));
      entry.name = std::string(bare.substr(5, bare.size() - 36 - 5));
    }
    if (entry.digest.empty() || entry.name.empty()) {
      parsed.not_understood.push_back(number);
    } else {
      parsed.lines.push_back(std::move(entry));
    }
  }
  return parsed;
}

std::optional<std::string> ResolveListedName(std::string_view folder, std::string_view name) {
  if (name.empty() || name.front() == '/') return std::nullopt;
  std::vector<std::string_view> parts;
  for (const std::string_view whole : {folder, name}) {
    std::size_t start = 0;
    while (start <= whole.size()) {
      std::size_t end = whole.find('/', start);
      if (end == std::string_view::npos) end = whole.size();
      const std::string_view part = whole.substr(start, end - start);
      start = end + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (parts.empty()) return std::nullopt;
        parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
  }
  if (parts.empty()) return std::nullopt;
  std::string path;
  for (const std::string_view part : parts) {
    if (!path.empty()) path += '/';
    path += part;
  }
  return path;
}

}  // namespace recitations
