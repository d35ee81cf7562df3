// A recording's length read from any bytes, whole or from the head alone:
// the WAV chunk walk and the MP3 frame search, header checks, tag skips
// and frame walk stay inside the input and end, and a length found is a
// number of seconds.
#include <cmath>
#include <string_view>

#include "core/recitation/recording_length.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto seconds =
      core::RecordedSeconds(std::string_view(reinterpret_cast<const char*>(data), size));
  if (seconds) fuzz::Check(std::isfinite(*seconds) && *seconds >= 0, "a length in seconds");
  const auto estimated =
      core::EstimatedSeconds(std::string_view(reinterpret_cast<const char*>(data), size));
  if (estimated) {
    fuzz::Check(std::isfinite(*estimated) && *estimated >= 0, "an estimate in seconds");
  }
  return 0;
}
