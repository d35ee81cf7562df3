// Tables prepared at build time from a data file and shipped beside it (the
// folded Arabic text, say), so that a program need not compute them at each
// start. A table is a small header (its kind, the version of what made it,
// the MD5 of the data file it was made from, its payload's length and
// check) followed by the payload; a program uses it only when all of these
// match what it would compute itself, and computes the table otherwise.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// What a table holds: a tag of up to eight characters, and the version of
// its payload's layout and of the rules that compute it (raised whenever
// either changes, so that a table made by another build is not taken).
struct PreparedTableKind {
  std::string_view tag;
  std::uint32_t version;
};

// The Arabic text folded for the forgiving Arabic search
// (ForgivingArabicSearch), with where each folded letter came from.
inline constexpr PreparedTableKind kFoldedArabicTable{"arabfold", 1};

// The whole table file: the header for `kind` and `source_digest` (32
// lower-case hex characters), then `payload`.
std::string MakePreparedTable(const PreparedTableKind& kind, std::string_view source_digest,
                              std::string_view payload);

// The payload of `file` when it is a whole table of `kind` at its version,
// made from the data file whose MD5 is `source_digest`, its payload intact;
// nothing otherwise (another kind or version, another source, a table cut
// short or damaged, one written on a machine of the other byte order).
std::optional<std::string_view> PreparedTablePayload(std::string_view file,
                                                     const PreparedTableKind& kind,
                                                     std::string_view source_digest);
// The same but for the payload's check: what the header alone tells.
std::optional<std::string_view> PreparedTablePayloadUnchecked(std::string_view file,
                                                              const PreparedTableKind& kind,
                                                              std::string_view source_digest);
// Whether the payload of a whole table file is as it was written.
bool PreparedTablePayloadIntact(std::string_view file);

// The tables a program found beside its data, by kind, each kept alive by
// its owner (a mapping of its file). A table's payload is checked when it
// is first asked for, so that a program that needs none reads none.
class PreparedTables {
 public:
  // A table file whose header fits `kind` and its source
  // (PreparedTablePayloadUnchecked), or a payload known intact.
  void KeepFile(const PreparedTableKind& kind, std::string_view file,
                std::shared_ptr<const void> owner);
  void KeepPayload(const PreparedTableKind& kind, std::string_view payload,
                   std::shared_ptr<const void> owner);
  // The payload of `kind`, empty when none was kept or it is damaged. Not
  // safe to call from two threads at once.
  std::string_view Payload(const PreparedTableKind& kind) const;

 private:
  struct Kept {
    std::string_view file;  // empty once checked
    std::string_view payload;
    std::shared_ptr<const void> owner;
  };
  mutable std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace core
