// What a source may hold and what an import refuses before anything touches
// the disk: unsafe names, links, special files, oversized entries; and the
// md5sum lists that come beside many sets.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recitations {

// Larger entries are never written: no verse's recitation comes near it.
inline constexpr std::int64_t kLargestEntry = 64 * 1024 * 1024;
// The md5 lists of a source are read up to this many bytes in all.
inline constexpr std::int64_t kLargestDigestList = 1024 * 1024;

enum class EntryType { kFile, kFolder, kSymlink, kHardlink, kDevice, kFifo, kSocket, kOther };

struct EntryFacts {
  std::string_view path;  // as the source gives it
  EntryType type = EntryType::kFile;
  std::int64_t size = -1;  // -1: not known
};

enum class EntryProblem {
  kNone,
  kAbsolutePath,
  kParentStep,
  kNotUtf8,
  kLink,
  kSpecialFile,
  kTooLarge,
  kBadName,  // empty, or a control character
};

// Why an entry must not be imported; kNone when it may. Folders give kNone
// (they are walked, never written).
EntryProblem CheckEntry(const EntryFacts& entry);
// The reason as the report prints it, in Indonesian.
std::string_view ProblemText(EntryProblem problem);

// An entry's path with "./" parts and doubled slashes dropped and no trailing
// slash. Only meaningful for an entry CheckEntry accepts.
std::string NormalisePath(std::string_view path);

// md5 lists: md5sum lines ("<32 hex digits><space><space or *><name>"), BSD
// tags ("MD5 (<name>) = <32 hex digits>"), and sidecars ("001001.mp3.md5")
// that may hold the bare digest of the file they are named after. Blank
// lines and "#" comments are passed over.
struct DigestLine {
  int number = 0;      // the line's number in the list, from 1
  std::string name;    // as listed
  std::string digest;  // lower case
};
struct ParsedDigestList {
  std::vector<DigestLine> lines;
  std::vector<int> not_understood;  // numbers of the lines of another shape
};
// `list_path` is the list's own path in the source (for a sidecar's name).
ParsedDigestList ParseDigestList(std::string_view text, std::string_view list_path);
// The path a name listed in `folder` (the list's folder inside the source,
// "" at its top) stands for: "./" parts dropped and ".." steps taken;
// nothing when it leaves the source or is absolute.
std::optional<std::string> ResolveListedName(std::string_view folder, std::string_view name);
bool IsDigestListName(std::string_view path);  // "*.md5", any case

}  // namespace recitations
