// How long a recording plays, read from the file itself: a WAV file's
// header (the "fmt " and "data" chunks of its RIFF/WAVE form), or an MP3
// file's frames (after any ID3v2 tag): the frame count of a Xing/Info or
// VBRI header when the first frame carries one, otherwise every frame
// header walked and their samples summed. MPEG 1, 2 and 2.5, layers I, II
// and III. Nothing is guessed: a file that is neither gives no length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// Seconds of sound in the recording, when its header or frames say.
std::optional<double> RecordedSeconds(ByteSource& source);
std::optional<double> RecordedSeconds(std::string_view bytes);
// The same for a regular file; nothing when it cannot be opened or read.
std::optional<double> RecordedSecondsOfFile(const std::string& path);

}  // namespace core
