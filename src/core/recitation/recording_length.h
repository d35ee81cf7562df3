// What a recording file is, read from its bytes and never from its name.
// Whether it is a recording the reader can play: a WAV whose "fmt " and
// "data" chunks parse (other chunks and bytes after the data allowed; a
// data size of 0 or 0xFFFFFFFF, as a stream is written, runs to the end of
// the file), or an MP3 (MPEG 1, 2 or 2.5, layer II or III) whose frames
// parse after any ID3v2 tag, for a run of a few frames of one kind or
// every frame of a short file; anything else is told by what it is (an
// HTML page, which a failed download leaves, text, a file cut short). And
// how long it plays: a header's length only where the file bears it out
// (a WAV file's data size and byte rate against its size and "fmt "; an
// MP3 file's Xing/Info or VBRI frame count against its frames and size),
// otherwise what the file itself holds: the WAV data there is, or every
// MP3 frame header walked and their samples summed. A file with neither
// gives no length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Bytes of a file or of a text in memory, read at any offset.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to n bytes from `offset` into `out`; fewer (or none) where
  // the source ends.
  virtual std::size_t ReadAt(std::uint64_t offset, unsigned char* out, std::size_t n) = 0;
  virtual std::uint64_t Size() const = 0;
};

// A regular file read through one block kept in memory: a frame walk
// reads four bytes at a time, nearly always from the block already read.
class FileByteSource : public ByteSource {
 public:
  // `block` bytes are read at a time: large for a walk over every frame,
  // small where only the head is looked at.
  FileByteSource(std::FILE* file, std::uint64_t size, std::size_t block = 64 * 1024)
      : file_(file), size_(size), block_size_(block) {}
  std::size_t ReadAt(std::uint64_t offset, unsigned char* out, std::size_t n) override;
  std::uint64_t Size() const override { return size_; }
  bool failed() const { return failed_; }

 private:
  bool Fill(std::uint64_t offset, std::size_t n);
  std::FILE* file_;
  std::uint64_t size_;
  std::size_t block_size_;
  std::vector<unsigned char> block_;
  std::uint64_t block_start_ = 0;
  bool failed_ = false;
};

enum class RecordingKind { kRecording, kEmpty, kHtml, kText, kCut, kOther };

RecordingKind CheckRecording(ByteSource& source);
RecordingKind CheckRecording(std::string_view bytes);
// The same for a file; kOther when it cannot be opened or read.
RecordingKind CheckRecordingFile(const std::string& path);

// What a file that is no recording is, as the reports say it after
// "bukan rekaman: ": "kosong", "HTML", "teks", "terpotong", "bukan WAV
// atau MP3".
std::string_view RecordingKindName(RecordingKind kind);

// Seconds of sound in the recording, when its header or frames say.
std::optional<double> RecordedSeconds(ByteSource& source);
std::optional<double> RecordedSeconds(std::string_view bytes);
// The same for a regular file; nothing when it cannot be opened or read.
std::optional<double> RecordedSecondsOfFile(const std::string& path);

// The length from the head of the file alone, for a look over a whole
// set: a header's length where the file bears it out, else an MP3
// file's bytes at the bit rate of its first frames (exact for a constant
// bit rate).
std::optional<double> EstimatedSeconds(ByteSource& source);
std::optional<double> EstimatedSeconds(std::string_view bytes);

// What a file is and, when it is a recording, its length estimated from
// its head, in one reading of it. kOther and no length when the file
// cannot be opened or read.
struct RecordingInspection {
  RecordingKind kind = RecordingKind::kOther;
  std::optional<double> seconds;
};
RecordingInspection InspectRecordingFile(const std::string& path);

}  // namespace core
