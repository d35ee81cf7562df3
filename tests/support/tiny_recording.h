// A tiny real recording for tests, so that files are told apart by their
// bytes as the program reads them: an ID3v2 tag carrying a mark, then four
// MPEG 2.5 layer III frames of 72 bytes (8 kbit/s, 8 kHz, mono; 0.29 s).
#pragma once

#include <string>

namespace test_files {

inline std::string TinyRecording(const std::string& mark) {
  std::string tag = "ID3\x03";
  tag += std::string(2, '\0');
  const std::size_t body = mark.size();
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((body >> shift) & 0x7f);
  tag += mark;
  std::string frame("\xff\xe3\x18\xc0", 4);
  frame.resize(72, '\0');
  return tag + frame + frame + frame + frame;
}

}  // namespace test_files
