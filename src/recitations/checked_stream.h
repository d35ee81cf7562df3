// The outer compression of an archive file (gzip, bzip2, xz), decoded here
// instead of by libarchive so that the import knows which decoded bytes have
// passed their check: libarchive 3.6.2 reads a gzip trailer without checking
// it, and hands on a bzip2 or xz block's bytes before the block's check.
// A stream that is damaged is told apart from one that merely ends early.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace recitations {

enum class Compression { kNone, kGzip, kBzip2, kXz };

// What the first bytes of a file say it is compressed with.
Compression CompressionOf(const unsigned char* head, std::size_t size);

// Reads the compressed bytes that follow: >0 bytes read, 0 at the end,
// -1 on error with errno set.
using RawRead = std::function<long(char* buffer, std::size_t size)>;

class CheckedStream {
 public:
  enum class State {
    kGoing,
    kEnded,       // every member or stream ended and passed its check
    kCut,         // the compressed bytes ended inside a member
    kDamaged,     // a check failed, or the bytes cannot be decoded
    kUnreadable,  // the file could not be read
  };

  CheckedStream(Compression kind, RawRead read);
  ~CheckedStream();
  CheckedStream(const CheckedStream&) = delete;
  CheckedStream& operator=(const CheckedStream&) = delete;

  // Decodes up to `size` bytes: >0 bytes decoded, 0 at the sound end, -1
  // once the stream is cut, damaged or unreadable (fault() says which).
  long Read(char* out, std::size_t size);
  // Decodes and drops the rest, so that every check is made, unless `stop`
  // is set meanwhile; the state afterwards.
  State ReadToEnd(const volatile std::sig_atomic_t* stop = nullptr);

  State state() const { return state_; }
  // Decoded bytes so far, and how many of them every check over them has
  // passed: a gzip member's trailer, a bzip2 block's CRC, an xz block's
  // check.
  std::int64_t decoded() const { return decoded_; }
  std::int64_t checked() const { return checked_; }
  // What went wrong, in Indonesian ("gzip terpotong", "bzip2 tidak lolos
  // pemeriksaan (…)"); empty while the stream is sound.
  const std::string& fault() const { return fault_; }

  class Codec;

 private:
  bool Refill();
  void Fail(State state, std::string_view detail = {});

  Compression kind_;
  RawRead read_;
  std::unique_ptr<Codec> codec_;
  std::unique_ptr<unsigned char[]> input_;
  std::size_t input_size_ = 0;    // bytes in input_
  std::size_t input_offset_ = 0;  // the first not yet given to the codec
  bool input_ended_ = false;
  bool between_members_ = false;  // a member ended; another may follow
  State state_ = State::kGoing;
  std::int64_t decoded_ = 0, checked_ = 0;
  std::string fault_;
};

}  // namespace recitations
