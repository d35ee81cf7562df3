#include "recitations/checked_stream.h"

#include <bzlib.h>
#include <errno.h>
#include <glib.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

namespace recitations {

namespace {

constexpr std::size_t kInputBlock = 128 * 1024;
// The most memory an xz stream may ask for, as libarchive allows.
constexpr std::uint64_t kXzMemoryLimit = std::uint64_t{1} << 30;

constexpr unsigned char kGzipMagic[] = {0x1f, 0x8b, 0x08};
constexpr unsigned char kXzMagic[] = {0xfd, '7', 'z', 'X', 'Z', 0x00};

bool StartsWith(const unsigned char* head, std::size_t size, const unsigned char* magic,
                std::size_t magic_size) {
  return size >= magic_size && std::memcmp(head, magic, magic_size) == 0;
}

std::string_view NameOf(Compression kind) {
  switch (kind) {
    case Compression::kGzip:
      return "gzip";
    case Compression::kBzip2:
      return "bzip2";
    case Compression::kXz:
      return "xz";
    case Compression::kNone:
      break;
  }
  return "";
}

// The longest start of a member that must be seen to know one follows.
constexpr std::size_t kLongestMagic = sizeof kXzMagic;

}  // namespace

Compression CompressionOf(const unsigned char* head, std::size_t size) {
  if (StartsWith(head, size, kGzipMagic, sizeof kGzipMagic)) return Compression::kGzip;
  if (size >= 4 && head[0] == 'B' && head[1] == 'Z' && head[2] == 'h' && head[3] >= '1' &&
      head[3] <= '9') {
    return Compression::kBzip2;
  }
  if (StartsWith(head, size, kXzMagic, sizeof kXzMagic)) return Compression::kXz;
  return Compression::kNone;
}

// One member (gzip) or stream (bzip2, xz) at a time.
class CheckedStream::Codec {
 public:
  struct Step {
    std::size_t consumed = 0, produced = 0;
    enum Result { kMore, kMemberEnd, kError } result = kMore;
    bool checked = false;  // everything produced so far has passed its check
    std::string detail;
  };
  virtual ~Codec() = default;
  virtual Step Decode(const unsigned char* in, std::size_t in_size, unsigned char* out,
                      std::size_t out_size, bool input_ended) = 0;
  // Ready for the next member; false when that cannot be.
  virtual bool Restart() = 0;
};

namespace {

using Step = CheckedStream::Codec::Step;

// The step of a codec whose library could not start for want of memory.
Step NoMemory() {
  Step step;
  step.result = Step::kError;
  step.detail = "memori tidak cukup";
  return step;
}

// One call of `decode`, zlib's inflate or libbz2's decompress (whose
// streams name their fields alike), over the input and the room given, at
// most as much of each as the stream's counters hold; notes in `step` how
// much it took and gave, and returns what it returned.
template <typename Stream, typename Decode>
int DecodeOnce(Stream& stream, Decode decode, const unsigned char* in, std::size_t in_size,
               unsigned char* out, std::size_t out_size, Step& step) {
  using InByte = std::remove_pointer_t<decltype(stream.next_in)>;
  using OutByte = std::remove_pointer_t<decltype(stream.next_out)>;
  stream.next_in = reinterpret_cast<InByte*>(const_cast<unsigned char*>(in));
  stream.avail_in =
      static_cast<decltype(stream.avail_in)>(std::min<std::size_t>(in_size, UINT_MAX));
  stream.next_out = reinterpret_cast<OutByte*>(out);
  stream.avail_out =
      static_cast<decltype(stream.avail_out)>(std::min<std::size_t>(out_size, UINT_MAX));
  const int result = decode(&stream);
  step.consumed = in_size - stream.avail_in;
  step.produced = out_size - stream.avail_out;
  return result;
}

class GzipCodec : public CheckedStream::Codec {
 public:
  GzipCodec() { ok_ = inflateInit2(&z_, 15 + 16) == Z_OK; }  // gzip only, trailer checked
  ~GzipCodec() override {
    if (ok_) inflateEnd(&z_);
  }
  Step Decode(const unsigned char* in, std::size_t in_size, unsigned char* out,
              std::size_t out_size, bool) override {
    if (!ok_) return NoMemory();
    Step step;
    const int r = DecodeOnce(
        z_, [](z_stream* z) { return inflate(z, Z_NO_FLUSH); }, in, in_size, out, out_size, step);
    if (r == Z_STREAM_END) {
      step.result = Step::kMemberEnd;
    } else if (r != Z_OK && r != Z_BUF_ERROR) {
      step.result = Step::kError;
      step.detail = z_.msg != nullptr ? z_.msg : "data tidak sah";
    }
    return step;
  }
  bool Restart() override { return ok_ && inflateReset(&z_) == Z_OK; }

 private:
  z_stream z_{};
  bool ok_ = false;
};

class Bzip2Codec : public CheckedStream::Codec {
 public:
  Bzip2Codec() { ok_ = BZ2_bzDecompressInit(&b_, 0, 0) == BZ_OK; }
  ~Bzip2Codec() override {
    if (ok_) BZ2_bzDecompressEnd(&b_);
  }
  Step Decode(const unsigned char* in, std::size_t in_size, unsigned char* out,
              std::size_t out_size, bool) override {
    if (!ok_) return NoMemory();
    Step step;
    const int r = DecodeOnce(b_, BZ2_bzDecompress, in, in_size, out, out_size, step);
    switch (r) {
      case BZ_STREAM_END:
        step.result = Step::kMemberEnd;
        break;
      case BZ_OK:
        // libbz2 writes out a block before checking its CRC, and checks it
        // as soon as the block is all written out. So when it stops with
        // room left over, no block is half written: everything so far has
        // passed.
        step.checked = b_.avail_out > 0;
        break;
      case BZ_DATA_ERROR:
        step.result = Step::kError;
        step.detail = "CRC tidak cocok atau data tidak sah";
        break;
      case BZ_DATA_ERROR_MAGIC:
        step.result = Step::kError;
        step.detail = "bukan data bzip2";
        break;
      case BZ_MEM_ERROR:
        step.result = Step::kError;
        step.detail = "memori tidak cukup";
        break;
      default:
        step.result = Step::kError;
        step.detail = "data tidak sah";
        break;
    }
    return step;
  }
  bool Restart() override {
    if (ok_) BZ2_bzDecompressEnd(&b_);
    b_ = bz_stream{};
    ok_ = BZ2_bzDecompressInit(&b_, 0, 0) == BZ_OK;
    return ok_;
  }

 private:
  bz_stream b_{};
  bool ok_ = false;
};

// An xz stream decoded block by block, so that each block's end, where
// liblzma has checked it, is seen: liblzma's stream decoder hides it. The
// index is checked against the blocks, and the footer against the header,
// as that decoder would.
class XzCodec : public CheckedStream::Codec {
 public:
  XzCodec() { Restart(); }
  ~XzCodec() override {
    lzma_end(&s_);
    lzma_index_hash_end(hash_, nullptr);
  }
  Step Decode(const unsigned char* in, std::size_t in_size, unsigned char* out,
              std::size_t out_size, bool) override {
    Step step;
    std::size_t in_pos = 0;
    const auto fail = [&](const char* detail) {
      step.result = Step::kError;
      step.detail = detail;
      step.consumed = in_pos;
      return step;
    };
    for (;;) {
      switch (part_) {
        case Part::kStreamHeader:
        case Part::kBlockHeader:
        case Part::kFooter: {
          const std::size_t n = std::min(head_need_ - head_have_, in_size - in_pos);
          std::memcpy(head_ + head_have_, in + in_pos, n);
          in_pos += n;
          head_have_ += n;
          if (head_have_ < head_need_) {
            step.consumed = in_pos;
            return step;
          }
          if (part_ == Part::kStreamHeader) {
            if (lzma_stream_header_decode(&flags_, head_) != LZMA_OK) return fail("bukan data xz");
            hash_ = lzma_index_hash_init(hash_, nullptr);
            if (hash_ == nullptr) return fail("memori tidak cukup");
            part_ = Part::kBlockStart;
            break;
          }
          if (part_ == Part::kFooter) {
            lzma_stream_flags footer;
            if (lzma_stream_footer_decode(&footer, head_) != LZMA_OK ||
                lzma_stream_flags_compare(&flags_, &footer) != LZMA_OK ||
                footer.backward_size != lzma_index_hash_size(hash_)) {
              return fail("data rusak");
            }
            step.result = Step::kMemberEnd;
            step.consumed = in_pos;
            return step;
          }
          if (!StartBlock()) return fail(block_failure_);
          part_ = Part::kBlock;
          break;
        }
        case Part::kBlockStart:
          if (in_pos == in_size) {
            step.consumed = in_pos;
            return step;
          }
          if (in[in_pos] == 0) {  // the index, read from this byte on
            part_ = Part::kIndex;
          } else {
            head_need_ = lzma_block_header_size_decode(in[in_pos]);
            head_have_ = 0;
            part_ = Part::kBlockHeader;
          }
          break;
        case Part::kBlock: {
          s_.next_in = in + in_pos;
          s_.avail_in = in_size - in_pos;
          s_.next_out = out + step.produced;
          s_.avail_out = out_size - step.produced;
          const lzma_ret r = lzma_code(&s_, LZMA_RUN);
          in_pos = in_size - s_.avail_in;
          step.produced = out_size - s_.avail_out;
          step.consumed = in_pos;
          if (r == LZMA_STREAM_END) {
            // The block's check has passed, and all that was produced in
            // this call is the block's own.
            if (lzma_index_hash_append(hash_, lzma_block_unpadded_size(&block_),
                                       block_.uncompressed_size) != LZMA_OK) {
              return fail("data rusak");
            }
            step.checked = true;
            part_ = Part::kBlockStart;
            return step;
          }
          if (r == LZMA_OK || r == LZMA_BUF_ERROR) return step;
          return fail(r == LZMA_MEM_ERROR ? "memori tidak cukup" : "data rusak");
        }
        case Part::kIndex: {
          const lzma_ret r = lzma_index_hash_decode(hash_, in, &in_pos, in_size);
          if (r == LZMA_STREAM_END) {
            part_ = Part::kFooter;
            head_need_ = LZMA_STREAM_HEADER_SIZE;
            head_have_ = 0;
            break;
          }
          if (r == LZMA_OK || r == LZMA_BUF_ERROR) {
            step.consumed = in_pos;
            return step;
          }
          return fail("data rusak");
        }
      }
    }
  }
  bool Restart() override {
    part_ = Part::kStreamHeader;
    head_need_ = LZMA_STREAM_HEADER_SIZE;
    head_have_ = 0;
    return true;
  }

 private:
  enum class Part { kStreamHeader, kBlockStart, kBlockHeader, kBlock, kIndex, kFooter };

  // Reads the block header in head_ and readies the block's decoder.
  bool StartBlock() {
    lzma_filter filters[LZMA_FILTERS_MAX + 1];
    block_ = lzma_block{};
    block_.version = 1;
    block_.check = flags_.check;
    block_.filters = filters;
    block_.header_size = static_cast<std::uint32_t>(head_need_);
    if (lzma_block_header_decode(&block_, nullptr, head_) != LZMA_OK) {
      block_failure_ = "data rusak";
      return false;
    }
    bool started = false;
    if (lzma_raw_decoder_memusage(filters) > kXzMemoryLimit) {
      block_failure_ = "memori tidak cukup";
    } else if (lzma_block_decoder(&s_, &block_) != LZMA_OK) {
      block_failure_ = "pilihan tidak didukung";
    } else {
      started = true;
    }
    // The filters' options are needed only to start the decoder.
    lzma_filters_free(filters, nullptr);
    block_.filters = nullptr;
    return started;
  }

  Part part_ = Part::kStreamHeader;
  unsigned char head_[LZMA_BLOCK_HEADER_SIZE_MAX];  // a header or footer being read
  std::size_t head_need_ = LZMA_STREAM_HEADER_SIZE, head_have_ = 0;
  lzma_stream_flags flags_{};
  lzma_block block_{};
  const char* block_failure_ = "";
  lzma_stream s_ = LZMA_STREAM_INIT;
  lzma_index_hash* hash_ = nullptr;
};

}  // namespace

CheckedStream::CheckedStream(Compression kind, RawRead read)
    : kind_(kind), read_(std::move(read)), input_(new unsigned char[kInputBlock]) {
  switch (kind) {
    case Compression::kGzip:
      codec_ = std::make_unique<GzipCodec>();
      break;
    case Compression::kBzip2:
      codec_ = std::make_unique<Bzip2Codec>();
      break;
    case Compression::kXz:
      codec_ = std::make_unique<XzCodec>();
      break;
    case Compression::kNone:
      break;
  }
}

CheckedStream::~CheckedStream() = default;

void CheckedStream::Fail(State state, std::string_view detail) {
  state_ = state;
  const std::string name(NameOf(kind_));
  switch (state) {
    case State::kCut:
      fault_ = name + " terpotong";
      break;
    case State::kDamaged:
      fault_ = name + " tidak lolos pemeriksaan (" + std::string(detail) + ")";
      break;
    default:
      fault_ = std::string(detail);
      break;
  }
}

// Moves what is left to the front and reads more after it.
bool CheckedStream::Refill() {
  const std::size_t left = input_size_ - input_offset_;
  if (left > 0 && input_offset_ > 0) std::memmove(input_.get(), input_.get() + input_offset_, left);
  input_offset_ = 0;
  input_size_ = left;
  while (!input_ended_ && input_size_ < kInputBlock) {
    const long n =
        read_(reinterpret_cast<char*>(input_.get()) + input_size_, kInputBlock - input_size_);
    if (n < 0) {
      Fail(State::kUnreadable, g_strerror(errno));
      return false;
    }
    if (n == 0) {
      input_ended_ = true;
      break;
    }
    input_size_ += static_cast<std::size_t>(n);
    // One read at a time, unless a member's start must be seen whole.
    if (input_size_ >= kLongestMagic) break;
  }
  return true;
}

long CheckedStream::Read(char* out, std::size_t size) {
  if (state_ == State::kEnded) return 0;
  if (state_ != State::kGoing || codec_ == nullptr) return -1;
  for (;;) {
    if (between_members_) {
      if (input_size_ - input_offset_ < kLongestMagic && !input_ended_ && !Refill()) return -1;
      // xz streams may be followed by zero padding.
      if (kind_ == Compression::kXz) {
        while (input_offset_ < input_size_ && input_[input_offset_] == 0) {
          ++input_offset_;
          if (input_offset_ == input_size_ && !input_ended_ && !Refill()) return -1;
        }
        if (input_size_ - input_offset_ < kLongestMagic && !input_ended_ && !Refill()) return -1;
      }
      const unsigned char* next = input_.get() + input_offset_;
      const std::size_t left = input_size_ - input_offset_;
      // Bytes after the last member that start no other are not read, as
      // gzip, bzip2 and xz themselves leave them.
      if (CompressionOf(next, left) != kind_ || !codec_->Restart()) {
        state_ = State::kEnded;
        return 0;
      }
      between_members_ = false;
    }
    if (input_offset_ == input_size_ && !input_ended_ && !Refill()) return -1;
    const Codec::Step step =
        codec_->Decode(input_.get() + input_offset_, input_size_ - input_offset_,
                       reinterpret_cast<unsigned char*>(out), size, input_ended_);
    input_offset_ += step.consumed;
    decoded_ += static_cast<std::int64_t>(step.produced);
    if (step.result == Codec::Step::kError) {
      Fail(State::kDamaged, step.detail);
      return -1;
    }
    if (step.checked) checked_ = decoded_;
    if (step.result == Codec::Step::kMemberEnd) {
      checked_ = decoded_;
      between_members_ = true;
    }
    if (step.produced > 0) return static_cast<long>(step.produced);
    if (step.result == Codec::Step::kMemberEnd || step.consumed > 0) continue;
    // No progress: the member needs bytes that are not there.
    if (input_ended_ && input_offset_ == input_size_) {
      Fail(State::kCut);
      return -1;
    }
    if (input_ended_ || input_size_ - input_offset_ == kInputBlock) {
      Fail(State::kDamaged, "data tidak sah");
      return -1;
    }
    if (!Refill()) return -1;
  }
}

CheckedStream::State CheckedStream::ReadToEnd(const volatile std::sig_atomic_t* stop) {
  std::vector<char> sink(kInputBlock);
  while ((stop == nullptr || *stop == 0) && Read(sink.data(), sink.size()) > 0) {
  }
  return state_;
}

}  // namespace recitations
