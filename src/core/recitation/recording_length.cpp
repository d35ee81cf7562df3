#include "core/recitation/recording_length.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/regular_file.h"

namespace core {
namespace {

std::uint32_t Little32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
std::uint16_t Little16(const unsigned char* b) {
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}
std::uint32_t Big32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
         static_cast<std::uint32_t>(b[2]) << 8 | static_cast<std::uint32_t>(b[3]);
}

bool ReadExactly(ByteSource& source, std::uint64_t offset, unsigned char* out, std::size_t n) {
  return source.ReadAt(offset, out, n) == n;
}

// --- WAV ---------------------------------------------------------------

bool IsChunkId(const unsigned char* id) {
  return std::all_of(id, id + 4, [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

// Formats whose byte rate follows from the sample rate and the block: PCM,
// floating point, A-law, mu-law, and the extensible header around them.
bool IsSampleFormat(std::uint16_t tag) {
  return tag == 1 || tag == 3 || tag == 6 || tag == 7 || tag == 0xfffe;
}

// A RIFF/WAVE file: the chunks walked (each padded to an even size) until
// both "fmt " and "data" are found. Each header field is taken only where
// the file agrees with it: the byte rate of samples is the sample rate
// times the block, whatever the header says; a data size of 0 or
// 0xFFFFFFFF (a stream's writer knows none), one past the end of the file
// (a file cut short), or one followed by bytes that are no chunk (a size
// written short) gives way to the bytes that are there.
std::optional<double> WavSeconds(ByteSource& source) {
  unsigned char head[12];
  if (!ReadExactly(source, 0, head, sizeof head)) return std::nullopt;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  const std::uint64_t size = source.Size();
  std::optional<std::uint64_t> byte_rate;
  std::optional<std::uint64_t> data_bytes;
  std::uint64_t offset = 12;
  while (offset + 8 <= size && (!byte_rate || !data_bytes)) {
    unsigned char chunk[8];
    if (!ReadExactly(source, offset, chunk, sizeof chunk)) break;
    const std::uint64_t length = Little32(chunk + 4);
    const std::uint64_t body = offset + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
      unsigned char format[16];
      if (!ReadExactly(source, body, format, sizeof format)) return std::nullopt;
      const std::uint16_t tag = Little16(format);
      const std::uint16_t channels = Little16(format + 2);
      const std::uint32_t rate = Little32(format + 4);
      const std::uint32_t stated = Little32(format + 8);
      const std::uint16_t bits = Little16(format + 14);
      if (IsSampleFormat(tag) && channels > 0 && bits > 0) {
        byte_rate = static_cast<std::uint64_t>(rate) * channels * ((bits + 7u) / 8u);
      } else {
        // A coded format's rate is its own to say.
        byte_rate = stated;
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      std::uint64_t bytes = size - body;
      if (length != 0 && length != 0xffffffffu && body + length <= size) {
        const std::uint64_t after = body + length + (length & 1);
        unsigned char next[4];
        // What follows the data is another chunk, a tag some tools append
        // as it is, padding, or a few stray bytes; anything else is more
        // sound than the size says.
        if (after + 8 > size ||
            (ReadExactly(source, after, next, sizeof next) &&
             (IsChunkId(next) || std::memcmp(next, "ID3", 3) == 0 ||
              std::all_of(next, next + 4, [](unsigned char c) { return c == 0; })))) {
          bytes = length;
        }
      }
      data_bytes = bytes;
    }
    offset = body + length + (length & 1);
  }
  if (!byte_rate || *byte_rate == 0 || !data_bytes) return std::nullopt;
  return static_cast<double>(*data_bytes) / static_cast<double>(*byte_rate);
}

// --- MP3 ---------------------------------------------------------------

struct FrameHeader {
  bool mpeg1 = false;
  int layer = 0;
  int sample_rate = 0;
  bool protected_by_crc = false;
  bool mono = false;
  int length = 0;   // bytes, header included
  int samples = 0;  // per channel
};

constexpr int kBitrates[2][3][15] = {
    // MPEG 1: layers I, II, III
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG 2 and 2.5: layer I, then II and III alike
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};  // MPEG 1; halved for 2, quartered for 2.5

// A frame header in four bytes; free-format bit rates and reserved values
// are not frames.
std::optional<FrameHeader> ParseFrameHeader(const unsigned char* h) {
  if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return std::nullopt;
  const int version = (h[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const int layer_bits = (h[1] >> 1) & 3;
  const int bitrate_index = h[2] >> 4;
  const int rate_index = (h[2] >> 2) & 3;
  if (version == 1 || layer_bits == 0 || bitrate_index == 0 || bitrate_index == 15 ||
      rate_index == 3 || (h[3] & 3) == 2) {
    return std::nullopt;
  }
  FrameHeader frame;
  frame.mpeg1 = version == 3;
  frame.layer = 4 - layer_bits;
  frame.sample_rate = kSampleRates[rate_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  frame.protected_by_crc = (h[1] & 1) == 0;
  frame.mono = (h[3] >> 6) == 3;
  const int padding = (h[2] >> 1) & 1;
  const long bits_per_second =
      1000L * kBitrates[frame.mpeg1 ? 0 : 1][frame.layer - 1][bitrate_index];
  if (frame.layer == 1) {
    frame.samples = 384;
    frame.length = static_cast<int>((12 * bits_per_second / frame.sample_rate + padding) * 4);
  } else if (frame.layer == 2 || frame.mpeg1) {
    frame.samples = 1152;
    frame.length = static_cast<int>(144 * bits_per_second / frame.sample_rate + padding);
  } else {
    frame.samples = 576;
    frame.length = static_cast<int>(72 * bits_per_second / frame.sample_rate + padding);
  }
  return frame;
}

std::optional<FrameHeader> FrameAt(ByteSource& source, std::uint64_t offset) {
  unsigned char h[4];
  if (!ReadExactly(source, offset, h, sizeof h)) return std::nullopt;
  return ParseFrameHeader(h);
}

// Where the sound starts: past every ID3v2 tag at the front.
std::uint64_t SkipId3v2(ByteSource& source) {
  std::uint64_t offset = 0;
  unsigned char tag[10];
  while (ReadExactly(source, offset, tag, sizeof tag) && std::memcmp(tag, "ID3", 3) == 0) {
    if (((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) != 0) break;  // not a synchsafe size
    const std::uint64_t body =
        static_cast<std::uint64_t>(tag[6]) << 21 | tag[7] << 14 | tag[8] << 7 | tag[9];
    offset += 10 + body + ((tag[5] & 0x10) != 0 ? 10 : 0);  // a footer when flagged
  }
  return offset;
}

// A frame is believed where the next frame follows it, or the file ends.
bool ConfirmedFrame(ByteSource& source, std::uint64_t offset, const FrameHeader& frame) {
  const std::uint64_t next = offset + static_cast<std::uint64_t>(frame.length);
  if (next >= source.Size()) return true;
  unsigned char tail[3];
  if (ReadExactly(source, next, tail, sizeof tail) && std::memcmp(tail, "TAG", 3) == 0) return true;
  return FrameAt(source, next).has_value();
}

constexpr std::uint64_t kLongestSearch = 1 << 20;

std::optional<std::uint64_t> FindFrame(ByteSource& source, std::uint64_t from) {
  const std::uint64_t end = std::min(source.Size(), from + kLongestSearch);
  std::vector<unsigned char> block(4096 + 3);
  for (std::uint64_t start = from; start < end; start += 4096) {
    const std::size_t got = source.ReadAt(start, block.data(), block.size());
    for (std::size_t i = 0; i + 4 <= got && i < 4096; ++i) {
      if (block[i] != 0xff) continue;
      const auto frame = ParseFrameHeader(&block[i]);
      if (frame && ConfirmedFrame(source, start + i, *frame)) return start + i;
    }
  }
  return std::nullopt;
}

// What a Xing/Info or VBRI header in the first frame says of the stream.
struct CountingHeader {
  bool present = false;      // the first frame is a header, not sound
  std::uint32_t frames = 0;  // 0: no count in it
  std::optional<std::uint32_t> bytes;
  bool constant_rate = false;  // "Info": every frame of one bit rate
};

CountingHeader ReadCountingHeader(ByteSource& source, std::uint64_t offset,
                                  const FrameHeader& frame) {
  CountingHeader header;
  if (frame.layer != 3) return header;
  const int side_information = frame.mpeg1 ? (frame.mono ? 17 : 32) : (frame.mono ? 9 : 17);
  unsigned char xing[16];
  for (const int crc : {frame.protected_by_crc ? 2 : 0, 0}) {
    if (!ReadExactly(source, offset + 4 + crc + side_information, xing, sizeof xing)) continue;
    const bool info = std::memcmp(xing, "Info", 4) == 0;
    if (!info && std::memcmp(xing, "Xing", 4) != 0) continue;
    const std::uint32_t flags = Big32(xing + 4);
    header.present = true;
    if ((flags & 1) == 0) return header;
    header.frames = Big32(xing + 8);
    if ((flags & 2) != 0) header.bytes = Big32(xing + 12);
    header.constant_rate = info;
    return header;
  }
  unsigned char vbri[18];
  if (ReadExactly(source, offset + 36, vbri, sizeof vbri) && std::memcmp(vbri, "VBRI", 4) == 0) {
    header.present = true;
    header.bytes = Big32(vbri + 10);
    header.frames = Big32(vbri + 14);
  }
  return header;
}

// The bytes of sound from `first`: the file less any ID3v1 tag at its end.
std::uint64_t SoundBytes(ByteSource& source, std::uint64_t first) {
  std::uint64_t end = source.Size();
  unsigned char tag[3];
  if (end >= first + 128 && ReadExactly(source, end - 128, tag, sizeof tag) &&
      std::memcmp(tag, "TAG", 3) == 0) {
    end -= 128;
  }
  return end - first;
}

// Frames read at the head of a file for its bit rate.
constexpr int kFramesForEstimate = 32;

// The mean length of the frames from `offset`, up to kFramesForEstimate
// of them; nothing where no frame is there.
std::optional<double> MeanFrameLength(ByteSource& source, std::uint64_t offset) {
  double bytes = 0;
  int frames = 0;
  for (; frames < kFramesForEstimate && offset < source.Size(); ++frames) {
    const auto frame = FrameAt(source, offset);
    if (!frame) break;
    bytes += frame->length;
    offset += static_cast<std::uint64_t>(frame->length);
  }
  if (frames == 0) return std::nullopt;
  return bytes / frames;
}

// Whether a header's frame count can be the file's: that many frames as
// long as the first ones fill the bytes there are (to within a third for a
// varying bit rate; to a frame or two for "Info", one bit rate
// throughout), and the bytes it counts are those. A damaged count, or
// files joined end to end after the first one's header was written, fail
// one of these. Some slack is left for tags and stray bytes at the end; a
// header refused wrongly costs only a walk over the frames.
bool HeaderAgrees(ByteSource& source, std::uint64_t first, const FrameHeader& head,
                  const CountingHeader& header) {
  const std::uint64_t sound = SoundBytes(source, first);
  if (sound < static_cast<std::uint64_t>(head.length)) return false;
  const std::uint64_t body = first + static_cast<std::uint64_t>(head.length);
  const double after = static_cast<double>(sound - static_cast<std::uint64_t>(head.length));
  const auto each = MeanFrameLength(source, body);
  if (!each) return header.frames <= 1 && after < head.length;
  const double frames = header.frames;
  const double slack = 2 * (*each + 1) + after / 100;
  const double expected = frames * *each;
  if (header.constant_rate) {
    if (std::abs(after - expected) > slack) return false;
  } else if (after * 3 + slack < expected || after > expected * 3 + slack) {
    return false;
  }
  if (header.bytes) {
    // Counted with the header's own frame or without it, and by some
    // writers with the tag before it.
    const double counted = *header.bytes;
    const bool matches = std::abs(counted - static_cast<double>(sound)) <= slack ||
                         std::abs(counted - after) <= slack ||
                         std::abs(counted - static_cast<double>(source.Size())) <= slack;
    if (!matches) return false;
  }
  return true;
}

// The header's length, when it has one that the file bears out.
std::optional<double> HeaderSeconds(ByteSource& source, std::uint64_t first,
                                    const FrameHeader& head) {
  const CountingHeader header = ReadCountingHeader(source, first, head);
  if (header.frames == 0 || !HeaderAgrees(source, first, head, header)) return std::nullopt;
  return static_cast<double>(header.frames) * head.samples / head.sample_rate;
}

// The next frame at or after `offset`: past an ID3v2 tag (files joined end
// to end carry one each), or at the next frame that is followed by
// another.
std::optional<std::uint64_t> NextFrame(ByteSource& source, std::uint64_t offset) {
  unsigned char tag[10];
  if (ReadExactly(source, offset, tag, sizeof tag) && std::memcmp(tag, "ID3", 3) == 0 &&
      ((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) == 0) {
    const std::uint64_t body =
        static_cast<std::uint64_t>(tag[6]) << 21 | tag[7] << 14 | tag[8] << 7 | tag[9];
    const std::uint64_t after = offset + 10 + body + ((tag[5] & 0x10) != 0 ? 10 : 0);
    if (FrameAt(source, after)) return after;
  }
  return FindFrame(source, offset + 1);
}

// Where the sound of a stream starts: past its first frame when that is a
// counting header.
std::uint64_t SoundStart(ByteSource& source, std::uint64_t first, const FrameHeader& head) {
  return ReadCountingHeader(source, first, head).present
             ? first + static_cast<std::uint64_t>(head.length)
             : first;
}

// Every frame from `first` walked and its samples summed; a counting
// header's frame (the first of each file joined into this one) holds none.
double WalkedSeconds(ByteSource& source, std::uint64_t first) {
  double seconds = 0;
  std::uint64_t offset = first;
  while (offset < source.Size()) {
    auto frame = FrameAt(source, offset);
    if (!frame) {
      // A tag at the end, another file's tag, or damage: the sound goes
      // on at the next frame, if any.
      const auto next = NextFrame(source, offset);
      if (!next) break;
      offset = *next;
      frame = FrameAt(source, offset);
    }
    if (!ReadCountingHeader(source, offset, *frame).present) {
      seconds += static_cast<double>(frame->samples) / frame->sample_rate;
    }
    offset += static_cast<std::uint64_t>(frame->length);
  }
  return seconds;
}

std::optional<double> Mp3Seconds(ByteSource& source) {
  const auto first = FindFrame(source, SkipId3v2(source));
  if (!first) return std::nullopt;
  const FrameHeader head = *FrameAt(source, *first);
  if (const auto seconds = HeaderSeconds(source, *first, head)) return seconds;
  return WalkedSeconds(source, *first);
}

// From the head alone: the header's length when the file bears it out,
// else the sound's bytes at the bit rate of the first frames.
std::optional<double> Mp3SecondsFromHead(ByteSource& source) {
  const auto first = FindFrame(source, SkipId3v2(source));
  if (!first) return std::nullopt;
  const FrameHeader head = *FrameAt(source, *first);
  if (const auto seconds = HeaderSeconds(source, *first, head)) return seconds;
  const std::uint64_t from = SoundStart(source, *first, head);
  const auto frame = FrameAt(source, from);
  const auto each = MeanFrameLength(source, from);
  if (!frame || !each) return std::nullopt;
  const double frames = static_cast<double>(SoundBytes(source, from)) / *each;
  return frames * frame->samples / frame->sample_rate;
}

class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t ReadAt(std::uint64_t offset, unsigned char* out, std::size_t n) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - offset);
    std::memcpy(out, bytes_.data() + offset, count);
    return count;
  }
  std::uint64_t Size() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

// --- Whether it is a recording ----------------------------------------

// A run this long of frames of one kind is sound, not chance.
constexpr int kFramesInARun = 4;

RecordingKind CheckWav(ByteSource& source) {
  const std::uint64_t size = source.Size();
  if (size < 12) return RecordingKind::kCut;
  bool format = false;
  std::uint64_t offset = 12;
  while (offset + 8 <= size) {
    unsigned char chunk[8];
    if (!ReadExactly(source, offset, chunk, sizeof chunk)) return RecordingKind::kOther;
    const std::uint64_t length = Little32(chunk + 4);
    const std::uint64_t body = offset + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fields[16];
      if (length < 16) return RecordingKind::kOther;
      if (!ReadExactly(source, body, fields, sizeof fields)) return RecordingKind::kCut;
      const std::uint16_t channels = Little16(fields + 2);
      const std::uint32_t rate = Little32(fields + 4);
      const std::uint16_t block_align = Little16(fields + 12);
      if (channels == 0 || rate == 0 || block_align == 0) return RecordingKind::kOther;
      format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format) return RecordingKind::kOther;
      // A stream's writer knows no size: the data runs to the end.
      if (length == 0 || length == 0xffffffffu) {
        return body < size ? RecordingKind::kRecording : RecordingKind::kCut;
      }
      return body + length <= size ? RecordingKind::kRecording : RecordingKind::kCut;
    }
    offset = body + length + (length & 1);
  }
  return RecordingKind::kCut;
}

bool SameKind(const FrameHeader& a, const FrameHeader& b) {
  return a.mpeg1 == b.mpeg1 && a.layer == b.layer && a.sample_rate == b.sample_rate;
}

// Frames of layer II or III from `offset`, one after another: a run of
// kFramesInARun, or every frame of a short file.
RecordingKind CheckFrames(ByteSource& source, std::uint64_t offset) {
  const auto first = FrameAt(source, offset);
  if (!first || first->layer == 1) return RecordingKind::kOther;
  for (int frames = 0; frames < kFramesInARun; ++frames) {
    if (offset == source.Size()) return RecordingKind::kRecording;
    const auto frame = FrameAt(source, offset);
    if (!frame || !SameKind(*frame, *first)) {
      // A short file's frames may be followed by a tag or a few stray
      // bytes; more than a frame's worth of something else is no sound.
      unsigned char tag[3];
      const bool id3v1 =
          ReadExactly(source, offset, tag, sizeof tag) && std::memcmp(tag, "TAG", 3) == 0;
      const bool few = source.Size() - offset < static_cast<std::uint64_t>(first->length);
      return frames > 0 && (id3v1 || few) ? RecordingKind::kRecording : RecordingKind::kOther;
    }
    if (offset + static_cast<std::uint64_t>(frame->length) > source.Size()) {
      return RecordingKind::kCut;
    }
    offset += static_cast<std::uint64_t>(frame->length);
  }
  return RecordingKind::kRecording;
}

// What text is: an HTML page starts with "<" after any spaces and byte
// order mark; text is printable throughout its first kilobyte.
RecordingKind CheckText(ByteSource& source) {
  unsigned char head[1024];
  const std::size_t got = source.ReadAt(0, head, sizeof head);
  std::size_t at = got >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  while (at < got &&
         (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n')) {
    ++at;
  }
  if (at < got && head[at] == '<') return RecordingKind::kHtml;
  for (std::size_t i = 0; i < got; ++i) {
    const unsigned char c = head[i];
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return RecordingKind::kOther;
    if (c == 0x7f || c == 0xff) return RecordingKind::kOther;
  }
  return got > 0 ? RecordingKind::kText : RecordingKind::kOther;
}

}  // namespace

std::optional<double> RecordedSeconds(ByteSource& source) {
  unsigned char riff[4];
  // A RIFF file is read by its header alone: its samples could pass for
  // MP3 frames.
  if (ReadExactly(source, 0, riff, sizeof riff) && std::memcmp(riff, "RIFF", 4) == 0) {
    return WavSeconds(source);
  }
  return Mp3Seconds(source);
}

std::optional<double> EstimatedSeconds(ByteSource& source) {
  unsigned char riff[4];
  if (ReadExactly(source, 0, riff, sizeof riff) && std::memcmp(riff, "RIFF", 4) == 0) {
    return WavSeconds(source);
  }
  return Mp3SecondsFromHead(source);
}

std::size_t FileByteSource::ReadAt(std::uint64_t offset, unsigned char* out, std::size_t n) {
  if (offset >= size_) return 0;
  if (offset < block_start_ || offset + n > block_start_ + block_.size()) {
    if (!Fill(offset, std::max(n, block_size_))) return 0;
  }
  const std::size_t count = std::min<std::uint64_t>(n, block_start_ + block_.size() - offset);
  std::memcpy(out, block_.data() + (offset - block_start_), count);
  return count;
}

bool FileByteSource::Fill(std::uint64_t offset, std::size_t n) {
  block_.resize(n);
  block_start_ = offset;
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
    failed_ = true;
    block_.clear();
    return false;
  }
  block_.resize(std::fread(block_.data(), 1, n, file_));
  if (std::ferror(file_) != 0) failed_ = true;
  return true;
}

RecordingKind CheckRecording(ByteSource& source) {
  const std::uint64_t size = source.Size();
  if (size == 0) return RecordingKind::kEmpty;
  unsigned char head[12] = {};
  const std::size_t got = source.ReadAt(0, head, sizeof head);
  if (got >= 4 && std::memcmp(head, "RIFF", 4) == 0) {
    if (got < 12) return RecordingKind::kCut;
    return std::memcmp(head + 8, "WAVE", 4) == 0 ? CheckWav(source) : RecordingKind::kOther;
  }
  const std::uint64_t sound = SkipId3v2(source);
  if (sound > size || (sound == 0 && got >= 3 && std::memcmp(head, "ID3", 3) == 0)) {
    return RecordingKind::kCut;
  }
  if (sound == size) return sound > 0 ? RecordingKind::kCut : RecordingKind::kEmpty;
  // Encoders may leave padding between the tag and the first frame.
  const auto first = FindFrame(source, sound);
  if (first) {
    const RecordingKind frames = CheckFrames(source, *first);
    if (frames != RecordingKind::kOther) return frames;
  } else if (sound > 0) {
    // A tag, then no frame: the sound was cut off, or never came.
    unsigned char next[4] = {};
    const std::size_t left = source.ReadAt(sound, next, sizeof next);
    if (left < sizeof next && next[0] == 0xff) return RecordingKind::kCut;
  }
  if (sound == 0) return CheckText(source);
  return RecordingKind::kOther;
}

RecordingKind CheckRecording(std::string_view bytes) {
  TextSource source(bytes);
  return CheckRecording(source);
}

RecordingKind CheckRecordingFile(const std::string& path) {
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) return RecordingKind::kOther;
  RecordingKind kind = RecordingKind::kOther;
  if (fseeko(file, 0, SEEK_END) == 0) {
    const off_t size = ftello(file);
    if (size >= 0) {
      // The check reads the head: a tag and a few frames.
      FileByteSource source(file, static_cast<std::uint64_t>(size), 4096);
      kind = CheckRecording(source);
      if (source.failed()) kind = RecordingKind::kOther;
    }
  }
  std::fclose(file);
  return kind;
}

std::string_view RecordingKindName(RecordingKind kind) {
  switch (kind) {
    case RecordingKind::kRecording:
      return "rekaman";
    case RecordingKind::kEmpty:
      return "kosong";
    case RecordingKind::kHtml:
      return "HTML";
    case RecordingKind::kText:
      return "teks";
    case RecordingKind::kCut:
      return "terpotong";
    case RecordingKind::kOther:
      break;
  }
  return "bukan WAV atau MP3";
}

std::optional<double> RecordedSeconds(std::string_view bytes) {
  TextSource source(bytes);
  return RecordedSeconds(source);
}

std::optional<double> EstimatedSeconds(std::string_view bytes) {
  TextSource source(bytes);
  return EstimatedSeconds(source);
}

RecordingInspection InspectRecordingFile(const std::string& path) {
  RecordingInspection inspection;
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) return inspection;
  if (fseeko(file, 0, SEEK_END) == 0) {
    const off_t size = ftello(file);
    if (size >= 0) {
      FileByteSource source(file, static_cast<std::uint64_t>(size), 4096);
      inspection.kind = CheckRecording(source);
      if (inspection.kind == RecordingKind::kRecording)
        inspection.seconds = EstimatedSeconds(source);
      if (source.failed()) inspection = {};
    }
  }
  std::fclose(file);
  return inspection;
}

std::optional<double> RecordedSecondsOfFile(const std::string& path) {
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) return std::nullopt;
  std::optional<double> seconds;
  if (fseeko(file, 0, SEEK_END) == 0) {
    const off_t size = ftello(file);
    if (size > 0) {
      FileByteSource source(file, static_cast<std::uint64_t>(size));
      seconds = RecordedSeconds(source);
      if (source.failed()) seconds.reset();
    }
  }
  std::fclose(file);
  return seconds;
}

}  // namespace core
