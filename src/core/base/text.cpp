#include "core/base/text.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace core {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  std::string_view body = text.substr(begin, end - begin);

  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;

  long long value = 0;
  for (char c : body) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::string Decimal(long n) { return std::to_string(n); }

std::string TakeString(char* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

namespace {

// Length in bytes of the valid UTF-8 sequence starting at text[i], or 0.
std::size_t ValidSequenceLength(std::string_view text, std::size_t i) {
  const auto* p = reinterpret_cast<const gchar*>(text.data() + i);
  const gssize available = static_cast<gssize>(text.size() - i);
  const gunichar c = g_utf8_get_char_validated(p, available);
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return 0;
  // A NUL byte is valid UTF-8 but GTK's text widgets stop at it.
  if (c == 0) return 0;
  return static_cast<std::size_t>(g_utf8_skip[static_cast<guchar>(text[i])]);
}

}  // namespace

std::string DisplayUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80 && byte != 0) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    const std::size_t n = ValidSequenceLength(text, i);
    if (n == 0) {
      out.append("\xEF\xBF\xBD");
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

bool IsDisplayUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80 && byte != 0) {
      ++i;
      continue;
    }
    const std::size_t n = ValidSequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::size_t DisplayCharLength(std::string_view text, std::size_t i) {
  const unsigned char byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80 && byte != 0) return 1;
  const std::size_t n = ValidSequenceLength(text, i);
  return n == 0 ? 1 : n;
}

int CombiningClassAt(std::string_view text, std::size_t i, std::size_t* length) {
  const unsigned char byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) {
    *length = 1;
    return 0;
  }
  const std::size_t n = ValidSequenceLength(text, i);
  if (n == 0) {
    *length = 1;
    return 0;
  }
  *length = n;
  return g_unichar_combining_class(g_utf8_get_char(text.data() + i));
}

bool CanonicalMarkOrder(std::string_view text, std::string& out) {
  struct Mark {
    int combining_class;
    std::size_t at;
    std::size_t length;
  };
  std::vector<Mark> run;
  bool changed = false;
  std::size_t i = 0;
  // Walks the text; at the end of each run of two or more marks that is out
  // of order, the run is written back sorted.
  while (i < text.size()) {
    std::size_t length = 0;
    const int cc = CombiningClassAt(text, i, &length);
    if (cc != 0) {
      run.push_back({cc, i, length});
      i += length;
      if (i < text.size()) continue;
    }
    if (run.size() > 1) {
      const bool sorted = std::is_sorted(run.begin(), run.end(), [](const Mark& a, const Mark& b) {
        return a.combining_class < b.combining_class;
      });
      if (!sorted) {
        if (!changed) {
          out.assign(text);
          changed = true;
        }
        std::size_t to = run.front().at;
        std::stable_sort(run.begin(), run.end(), [](const Mark& a, const Mark& b) {
          return a.combining_class < b.combining_class;
        });
        for (const Mark& m : run) {
          out.replace(to, m.length, text.substr(m.at, m.length));
          to += m.length;
        }
      }
    }
    run.clear();
    if (cc == 0) i += length;
  }
  return changed;
}

std::string CanonicalMarkOrder(std::string_view text) {
  std::string out;
  if (!CanonicalMarkOrder(text, out)) out.assign(text);
  return out;
}

long CharacterOffset(std::string_view text, std::size_t byte) {
  return DisplayCharCount(text.substr(0, byte));
}

long DisplayCharCount(std::string_view text) {
  long count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80 && byte != 0) {
      ++i;
    } else {
      const std::size_t n = ValidSequenceLength(text, i);
      i += (n == 0) ? 1 : n;
    }
    ++count;
  }
  return count;
}

}  // namespace core
