// Tables prepared at build time from a data file and shipped beside it (the
// folded Arabic text, say), so that a program need not compute them at each
// start. A table is a small header (its kind, the version of what made it,
// the MD5 of the data file it was made from, its payload's length and
// check) followed by the payload; a program uses it only when all of these
// match what it would compute itself, and computes the table otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
inline constexpr PreparedTableKind kFoldedArabicTable{"arabfold", 2};

// The phonetic key of every verse for the search of Arabic typed in Latin
// letters (LatinArabicSearch), with where each sound came from. Its
// version follows the rules of phonetic_key.cpp as well as the layout.
inline constexpr PreparedTableKind kLatinKeyTable{"latinkey", 1};

// Every distinct word of the translation as the Indonesian search
// (IndonesianSearch) folds it, which tells that a query can find nothing
// there before that search is made.
inline constexpr PreparedTableKind kTranslationWordsTable{"idwords", 1};

// Numbers in a payload, as the machine holds them (a table's header tells
// that it was written in this machine's byte order): the one at byte `at`
// of `payload`, which must hold it, and appending some to a payload.
std::uint32_t PayloadNumber(std::string_view payload, std::size_t at);
template <typename T>
void AppendToPayload(std::string& payload, std::span<const T> values) {
  payload.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
}
inline void AppendToPayload(std::string& payload, std::uint32_t value) {
  AppendToPayload(payload, std::span<const std::uint32_t>(&value, 1));
}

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

// A table file's bytes, kept valid by `owner` (a mapping of the file); no
// owner: there is no such file.
struct PreparedTableBytes {
  std::string_view file;
  std::shared_ptr<const void> owner;
};

// The tables a program may take instead of computing them, by kind. A table
// is looked for when it is first asked for, so that a program that needs
// none opens none and reads none.
class PreparedTables {
 public:
  // Where the table of `kind` made from the data file whose MD5 is
  // `source_digest` may be: each of `places` in turn, until one gives a
  // whole table of that kind, version and source.
  void Offer(const PreparedTableKind& kind, std::string source_digest,
             std::vector<std::function<PreparedTableBytes()>> places);
  // A payload known to be right, as it stands.
  void KeepPayload(const PreparedTableKind& kind, std::string_view payload,
                   std::shared_ptr<const void> owner);
  // The payload of `kind`, empty when there is none, or none whole and
  // made from its source by this version. Safe to call from several
  // threads at once, but not beside Offer or KeepPayload.
  std::string_view Payload(const PreparedTableKind& kind) const;

 private:
  struct Kept {
    std::string source_digest;
    std::vector<std::function<PreparedTableBytes()>> places;  // emptied once looked at
    std::string_view payload;
    std::shared_ptr<const void> owner;
  };
  mutable std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace core
