// The small text helpers on any bytes: word splitting, whole-number parsing
// and the display text. The first input byte picks the helper.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/text.h"
#include "core/search/exact_search.h"
#include "fuzz_support.h"

namespace {

void SplitWordsHolds(char delimiter, const std::string& text) {
  std::vector<std::string> list = {"stale"};
  core::SplitWords(delimiter, text, list);
  if (text.empty()) {
    fuzz::Check(list.empty(), "an empty text gives no piece");
    return;
  }
  std::string joined;
  for (std::size_t i = 0; i < list.size(); ++i) {
    fuzz::Check(list[i].find(delimiter) == std::string::npos, "no piece holds the delimiter");
    if (i > 0) joined += delimiter;
    joined += list[i];
  }
  fuzz::Check(joined == text, "the pieces joined give the text back");
  fuzz::Check(
      list.size() == static_cast<std::size_t>(std::count(text.begin(), text.end(), delimiter)) + 1,
      "one piece more than delimiters");
}

void WholeNumberHolds(const std::string& text) {
  // The model: spaces around, an optional sign, decimal digits, in range.
  std::size_t begin = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  std::string body = begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
  std::string digits = body;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.erase(0, 1);
  bool valid = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
  long long value = 0;
  if (valid) {
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    valid = digits.size() - first <= 10;
    if (valid) value = first == digits.size() ? 0 : std::stoll(digits.substr(first));
    if (!body.empty() && body[0] == '-') value = -value;
    valid = valid && value >= INT_MIN && value <= INT_MAX;
  }
  const std::optional<int> parsed = core::ParseWholeNumber(text);
  fuzz::Check(parsed.has_value() == valid, "accepted exactly when the model accepts");
  if (valid) fuzz::Check(*parsed == value, "the model's value");
}

void DisplayTextHolds(const std::string& text) {
  const std::string shown = core::DisplayUtf8(text);
  fuzz::Check(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr),
              "shown text is valid UTF-8 without NUL");
  const long count = core::DisplayCharCount(text);
  fuzz::Check(g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size())) == count,
              "as many characters shown as counted");
  fuzz::Check(core::DisplayCharCount(shown) == count, "counting the shown text agrees");
  fuzz::Check(core::DisplayUtf8(shown) == shown, "showing is idempotent");
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    fuzz::Check(shown == text, "valid text is shown unchanged");
  }
  long chars = 0;
  for (std::size_t i = 0; i < text.size(); i += core::DisplayCharLength(text, i)) ++chars;
  fuzz::Check(chars == count, "character lengths add up to the count");
  const std::string ordered = core::CanonicalMarkOrder(text);
  fuzz::Check(ordered == fuzz::CanonicalOrder(text), "canonical mark order as the model's");
  fuzz::Check(core::DisplayCharCount(ordered) == count, "ordering keeps the characters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t which = input.Byte();
  const std::string text = input.Rest();
  switch (which % 3) {
    case 0:
      SplitWordsHolds(which < 128 ? ' ' : static_cast<char>(which), text);
      break;
    case 1:
      WholeNumberHolds(text);
      break;
    default:
      DisplayTextHolds(text);
      break;
  }
  return 0;
}
