// Colours by red, green and blue, and the named colours the windows use.
#pragma once

#include <cstdint>

namespace toolkit {

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Color&) const = default;
};

inline constexpr Color kMoneyGreen{192, 220, 192};
inline constexpr Color kSkyBlue{166, 202, 240};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kBlack{0, 0, 0};
// The light cyan of every second row in the lists.
inline constexpr Color kAlternateRow{225, 250, 250};

}  // namespace toolkit
