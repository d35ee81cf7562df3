#include "core/search/arabic_matcher.h"

#include <algorithm>
#include <cstring>

#include "core/search/arabic_folding.h"

namespace core::arabic {

namespace {

void FillKeep(const CodeSet& passable, std::array<std::uint64_t, 256>& keep) {
  for (int c = 0; c < 256; ++c) {
    if (passable.Has(static_cast<unsigned char>(c))) keep[c] = ~std::uint64_t{0};
  }
}

}  // namespace

Matcher::Matcher(const std::vector<Element>& elements, const CodeSet& passable)
    : elements_(elements.size()) {
  FillKeep(passable, keep_);
  if (elements_ <= 64) {
    for (std::size_t j = 0; j < elements_; ++j) {
      const std::uint64_t bit = std::uint64_t{1} << j;
      for (int c = 0; c < 256; ++c) {
        if (elements[j].set.Has(static_cast<unsigned char>(c))) masks_[c] |= bit;
      }
      if (elements[j].optional) optional_ |= bit;
    }
    accept_ = std::uint64_t{1} << (elements_ - 1);
    for (std::size_t j = 0; j < elements_; ++j) {
      start_ |= std::uint64_t{1} << j;
      if (!elements[j].optional) break;
    }
  } else {
    words_ = (elements_ + 63) / 64;
    wide_masks_.assign(256 * words_, 0);
    wide_optional_.assign(words_, 0);
    for (std::size_t j = 0; j < elements_; ++j) {
      const std::uint64_t bit = std::uint64_t{1} << (j % 64);
      for (std::size_t c = 0; c < 256; ++c) {
        if (elements[j].set.Has(static_cast<unsigned char>(c)))
          wide_masks_[c * words_ + j / 64] |= bit;
      }
      if (elements[j].optional) wide_optional_[j / 64] |= bit;
    }
    wide_start_.assign(words_, 0);
    for (std::size_t j = 0; j < elements_; ++j) {
      wide_start_[j / 64] |= std::uint64_t{1} << (j % 64);
      if (!elements[j].optional) break;
    }
  }
}

std::vector<std::ptrdiff_t> Matcher::AllEnds(const unsigned char* text, std::ptrdiff_t size) const {
  constexpr int kStretches = 4;
  std::array<std::ptrdiff_t, kStretches + 1> bounds{};
  bounds[kStretches] = size;
  for (int k = 1; k < kStretches; ++k) {
    std::ptrdiff_t at = std::max(bounds[k - 1], size * k / kStretches);
    const void* separator = at < size ? std::memchr(text + at, kSeparator, size - at) : nullptr;
    bounds[k] = separator != nullptr ? static_cast<const unsigned char*>(separator) - text : size;
  }
  std::array<std::vector<std::ptrdiff_t>, kStretches> ends;
  std::array<std::uint64_t, kStretches> d{};
  std::ptrdiff_t shortest = size;
  for (int k = 0; k < kStretches; ++k) shortest = std::min(shortest, bounds[k + 1] - bounds[k]);
  const auto step = [this, text, &ends, &d](int k, std::ptrdiff_t i) {
    const unsigned char c = text[i];
    // A code the pattern may pass also keeps the states it meets.
    d[k] = (((d[k] << 1) | start_) & masks_[c]) | (d[k] & keep_[c]);
    if (d[k] & accept_) {
      ends[k].push_back(i);
      d[k] = 0;
    }
  };
  for (std::ptrdiff_t n = 0; n < shortest; ++n) {
    for (int k = 0; k < kStretches; ++k) step(k, bounds[k] + n);
  }
  for (int k = 0; k < kStretches; ++k) {
    for (std::ptrdiff_t i = bounds[k] + shortest; i < bounds[k + 1]; ++i) step(k, i);
  }
  for (int k = 1; k < kStretches; ++k)
    ends[0].insert(ends[0].end(), ends[k].begin(), ends[k].end());
  return std::move(ends[0]);
}

std::ptrdiff_t Matcher::Next(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                             int step, bool anchored, bool longest) const {
  if (elements_ <= 64) return NextBits(text, from, to, step, anchored, longest);
  return NextWide(text, from, to, step, anchored, longest);
}

std::ptrdiff_t Matcher::NextBits(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                                 int step, bool anchored, bool longest) const {
  std::uint64_t d = 0;
  std::uint64_t start = start_;
  std::ptrdiff_t end = to;
  for (std::ptrdiff_t i = from; i != to; i += step) {
    const unsigned char c = text[i];
    std::uint64_t next = ((d << 1) | start) & masks_[c];
    if (anchored) start = 0;
    if (optional_ != 0) {
      for (;;) {
        const std::uint64_t add = (next << 1) & optional_ & ~next;
        if (add == 0) break;
        next |= add;
      }
    }
    // A match ends on a code it takes, never on one it steps over.
    if (next & accept_) {
      if (!longest) return i;
      end = i;
    }
    // A code the pattern may pass also keeps the states it meets.
    next |= d & keep_[c];
    if (anchored && next == 0) break;
    d = next;
  }
  return end;
}

std::ptrdiff_t Matcher::NextWide(const unsigned char* text, std::ptrdiff_t from, std::ptrdiff_t to,
                                 int step, bool anchored, bool longest) const {
  const std::size_t n = words_;
  std::vector<std::uint64_t> d(n, 0);
  std::vector<std::uint64_t> next(n, 0);
  const std::size_t last_word = (elements_ - 1) / 64;
  const std::uint64_t last_bit = std::uint64_t{1} << ((elements_ - 1) % 64);
  bool start = true;
  std::ptrdiff_t end = to;
  for (std::ptrdiff_t i = from; i != to; i += step) {
    const unsigned char c = text[i];
    const std::uint64_t* mask = &wide_masks_[c * n];
    std::uint64_t any = 0;
    for (std::size_t w = 0; w < n; ++w) {
      const std::uint64_t carry = (w == 0 ? 0 : d[w - 1] >> 63) | (start ? wide_start_[w] : 0);
      next[w] = ((d[w] << 1) | carry) & mask[w];
    }
    if (anchored) start = false;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t w = 0; w < n; ++w) {
        const std::uint64_t carry = w == 0 ? 0 : next[w - 1] >> 63;
        const std::uint64_t add = ((next[w] << 1) | carry) & wide_optional_[w] & ~next[w];
        if (add != 0) {
          next[w] |= add;
          grew = true;
        }
      }
    }
    if (next[last_word] & last_bit) {
      if (!longest) return i;
      end = i;
    }
    for (std::size_t w = 0; w < n; ++w) {
      next[w] |= d[w] & keep_[c];
      any |= next[w];
    }
    if (anchored && any == 0) break;
    d.swap(next);
  }
  return end;
}

WindowScan::WindowScan(const std::vector<Element>& elements, const CodeSet& passable)
    : count_(elements.size()) {
  FillKeep(passable, keep_);
  for (std::size_t j = 0; j < count_; ++j) {
    const std::uint64_t bit = std::uint64_t{1} << j;
    for (int c = 0; c < 256; ++c) {
      if (elements[j].set.Has(static_cast<unsigned char>(c))) masks_[c] |= bit;
    }
    if (elements[j].optional) {
      optional_ |= bit;
    } else {
      ++window_;
    }
  }
  all_ = count_ >= 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count_ + 1)) - 1;
}

template <bool kOptionalElements>
std::ptrdiff_t WindowScan::Scan(const unsigned char* text, std::ptrdiff_t from,
                                std::ptrdiff_t to) const {
  const auto window = static_cast<std::ptrdiff_t>(window_);
  std::ptrdiff_t pos = from;
  while (pos + window <= to) {
    // Bit j: what was read matches elements j.. of the pattern.
    std::uint64_t state = all_;
    std::ptrdiff_t i = pos + window - 1;
    std::ptrdiff_t shift = window;
    for (;;) {
      const unsigned char c = text[i];
      // A code the pattern may pass may also be read as skipped.
      const std::uint64_t keep = keep_[c];
      std::uint64_t next = ((state >> 1) & masks_[c]) | (state & keep);
      if constexpr (kOptionalElements) {
        for (;;) {
          const std::uint64_t add = (next >> 1) & optional_ & ~next;
          if (add == 0) break;
          next |= add;
        }
      }
      state = next;
      if (state == 0) break;
      if (state & 1) {
        if (i == pos) return pos;
        shift = i - pos;
      }
      if (i == pos) break;
      --i;
    }
    pos += shift;
  }
  return to;
}

std::ptrdiff_t WindowScan::Next(const unsigned char* text, std::ptrdiff_t from,
                                std::ptrdiff_t to) const {
  return optional_ != 0 ? Scan<true>(text, from, to) : Scan<false>(text, from, to);
}

}  // namespace core::arabic
