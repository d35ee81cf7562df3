#include "core/base/shown_text.h"

#include <glib.h>

#include <algorithm>

namespace core {

std::string ShownText(std::string_view name) {
  static const char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      ++i;
      if (byte == '\\') {
        shown += "\\\\";
      } else if (byte == '\n') {
        shown += "\\n";
      } else if (byte == '\t') {
        shown += "\\t";
      } else if (byte == '\r') {
        shown += "\\r";
      } else if (byte < 0x20 || byte == 0x7f) {
        shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      } else {
        shown += static_cast<char>(byte);
      }
      continue;
    }
    const char* start = name.data() + i;
    const char* end = nullptr;
    const std::size_t rest = name.size() - i;
    const std::size_t length = std::min<std::size_t>(rest, 4);
    if (!g_utf8_validate(start, static_cast<gssize>(length), &end) && end == start) {
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      ++i;
      continue;
    }
    const gunichar c = g_utf8_get_char(start);
    const std::size_t bytes = static_cast<std::size_t>(g_utf8_next_char(start) - start);
    const bool control = (c >= 0x80 && c <= 0x9f) || c == 0x200e || c == 0x200f ||
                         (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    if (control) {
      char escape[8];
      g_snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      shown += escape;
    } else {
      shown.append(start, bytes);
    }
    i += bytes;
  }
  return shown;
}

}  // namespace core
