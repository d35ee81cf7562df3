#include "core/base/prepared_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <utility>

namespace core {
namespace {

// The header, 72 bytes, each number in the byte order of the machine that
// wrote it (the order mark tells):
//   0  "KLVTABLE"
//   8  the kind's tag, padded with NUL to 8 bytes
//  16  u32 order mark 0x01020304
//  20  u32 the kind's version
//  24  the source's MD5, 32 hex characters
//  56  u64 the payload's length
//  64  u64 the payload's check (PayloadCheck)
//  72  the payload
constexpr std::string_view kMagic = "KLVTABLE";
constexpr std::size_t kTagSize = 8;
constexpr std::size_t kDigestSize = 32;
constexpr std::uint32_t kOrderMark = 0x01020304;
constexpr std::size_t kTagAt = 8, kOrderAt = 16, kVersionAt = 20, kDigestAt = 24, kLengthAt = 56,
                      kCheckAt = 64, kHeaderSize = 72;

template <typename T>
T Read(std::string_view bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

template <typename T>
void Write(std::string& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

std::uint64_t RotateLeft(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

// A check of the payload that catches damage (a changed byte, a block of
// zeros), far quicker than a digest: four lanes of multiply and rotate over
// 8-byte words, then the tail byte by byte. Not a defence against a table
// made to deceive, which only a program's own computation would be.
std::uint64_t PayloadCheck(std::string_view bytes) {
  constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
  constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
  std::array<std::uint64_t, 4> lanes = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      const auto word = Read<std::uint64_t>(bytes, at + lane * 8);
      lanes[lane] = RotateLeft(lanes[lane] + word * kPrime2, 31) * kPrime1;
    }
  }
  std::uint64_t check = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) +
                        RotateLeft(lanes[2], 12) + RotateLeft(lanes[3], 18);
  check += bytes.size();
  for (; at < bytes.size(); ++at) {
    check = RotateLeft(check ^ (static_cast<unsigned char>(bytes[at]) * kPrime1), 11) * kPrime2;
  }
  check ^= check >> 33;
  check *= kPrime2;
  check ^= check >> 29;
  return check;
}

std::array<char, kTagSize> TagBytes(std::string_view tag) {
  std::array<char, kTagSize> bytes{};
  std::memcpy(bytes.data(), tag.data(), std::min(tag.size(), kTagSize));
  return bytes;
}

}  // namespace

std::uint32_t PayloadNumber(std::string_view payload, std::size_t at) {
  return Read<std::uint32_t>(payload, at);
}

std::string MakePreparedTable(const PreparedTableKind& kind, std::string_view source_digest,
                              std::string_view payload) {
  std::string file(kHeaderSize, '\0');
  file.replace(0, kMagic.size(), kMagic);
  const auto tag = TagBytes(kind.tag);
  std::memcpy(file.data() + kTagAt, tag.data(), tag.size());
  Write(file, kOrderAt, kOrderMark);
  Write(file, kVersionAt, kind.version);
  std::memcpy(file.data() + kDigestAt, source_digest.data(),
              std::min(source_digest.size(), kDigestSize));
  Write(file, kLengthAt, static_cast<std::uint64_t>(payload.size()));
  Write(file, kCheckAt, PayloadCheck(payload));
  file.append(payload);
  return file;
}

std::optional<std::string_view> PreparedTablePayload(std::string_view file,
                                                     const PreparedTableKind& kind,
                                                     std::string_view source_digest) {
  if (file.size() < kHeaderSize || file.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const auto tag = TagBytes(kind.tag);
  if (std::memcmp(file.data() + kTagAt, tag.data(), tag.size()) != 0) return std::nullopt;
  if (Read<std::uint32_t>(file, kOrderAt) != kOrderMark) return std::nullopt;
  if (Read<std::uint32_t>(file, kVersionAt) != kind.version) return std::nullopt;
  if (source_digest.size() != kDigestSize || file.substr(kDigestAt, kDigestSize) != source_digest) {
    return std::nullopt;
  }
  if (Read<std::uint64_t>(file, kLengthAt) != file.size() - kHeaderSize) return std::nullopt;
  const std::string_view payload = file.substr(kHeaderSize);
  if (Read<std::uint64_t>(file, kCheckAt) != PayloadCheck(payload)) return std::nullopt;
  return payload;
}

void PreparedTables::Offer(const PreparedTableKind& kind, std::string source_digest,
                           std::vector<std::function<PreparedTableBytes()>> places) {
  kept_[std::string(kind.tag)] = {std::move(source_digest), std::move(places), {}, nullptr};
}

void PreparedTables::KeepPayload(const PreparedTableKind& kind, std::string_view payload,
                                 std::shared_ptr<const void> owner) {
  kept_[std::string(kind.tag)] = {std::string(), {}, payload, std::move(owner)};
}

std::string_view PreparedTables::Payload(const PreparedTableKind& kind) const {
  // The searches ask for their tables as they are first made, which may
  // be on several threads at once; asking is rare, so one lock serves all.
  static std::mutex asking;
  const std::lock_guard<std::mutex> lock(asking);
  const auto it = kept_.find(kind.tag);
  if (it == kept_.end()) return {};
  Kept& kept = it->second;
  for (const auto& place : kept.places) {
    PreparedTableBytes bytes = place();
    if (bytes.owner == nullptr) continue;
    const auto payload = PreparedTablePayload(bytes.file, kind, kept.source_digest);
    if (!payload) continue;
    kept.payload = *payload;
    kept.owner = std::move(bytes.owner);
    break;
  }
  kept.places.clear();
  return kept.payload;
}

}  // namespace core
