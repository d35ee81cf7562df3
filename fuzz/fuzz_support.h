// Shared by the fuzz targets: taking the input apart, a scratch file for
// the targets that read files, and the plain models the program's results
// are checked against.
#pragma once

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Reports a broken property and stops the run, so the input is kept.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// Reads the input front to back; past the end every read gives zeros.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}
  std::uint8_t Byte() { return pos_ < text_.size() ? static_cast<std::uint8_t>(text_[pos_++]) : 0; }
  // Bytes up to the next 0xFF separator (or the end).
  std::string Piece() {
    const std::size_t end = std::min(text_.find('\xff', pos_), text_.size());
    std::string piece(text_.substr(pos_, end - pos_));
    pos_ = end < text_.size() ? end + 1 : end;
    return piece;
  }
  std::string Rest() {
    std::string rest(text_.substr(pos_));
    pos_ = text_.size();
    return rest;
  }
  bool Done() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A file in a folder of its own, made once per process, rewritten by each
// input and removed with the folder when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    gchar* made = g_dir_make_tmp("kelvanta-fuzz-XXXXXX", nullptr);
    if (made == nullptr) Fail("no scratch folder");
    path_ = made;
    g_free(made);
  }
  ~ScratchFolder() {
    for (const std::string& file : files_) g_remove(file.c_str());
    g_rmdir(path_.c_str());
  }
  std::string Write(const char* name, const std::string& content) {
    const std::string file = path_ + "/" + name;
    if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(file);
    // Written in place: no need for the safe replacement (and its sync)
    // that g_file_set_contents does.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) Fail("cannot write a scratch file");
    const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    if (std::fclose(out) != 0 || !written) Fail("cannot write a scratch file");
    return file;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

inline std::string ScratchFile(const char* name, const std::string& content) {
  static ScratchFolder folder;
  return folder.Write(name, content);
}

inline std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// One character as the screen counts them: a valid UTF-8 sequence other
// than NUL, or else a single byte.
struct Char {
  std::size_t at, length;
  int combining_class;  // 0 for a single byte
};
inline std::vector<Char> Chars(std::string_view text) {
  std::vector<Char> chars;
  std::size_t i = 0;
  while (i < text.size()) {
    const gunichar c =
        g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(text.size() - i));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || c == 0) {
      chars.push_back({i, 1, 0});
      ++i;
      continue;
    }
    const std::size_t n = static_cast<std::size_t>(g_unichar_to_utf8(c, nullptr));
    chars.push_back({i, n, g_unichar_combining_class(c)});
    i += n;
  }
  return chars;
}

// Every run of characters of combining class other than 0, stably sorted
// by class.
inline std::string CanonicalOrder(std::string_view text) {
  std::vector<Char> chars = Chars(text);
  std::size_t i = 0;
  while (i < chars.size()) {
    std::size_t j = i;
    while (j < chars.size() && chars[j].combining_class != 0) ++j;
    std::stable_sort(
        chars.begin() + static_cast<std::ptrdiff_t>(i),
        chars.begin() + static_cast<std::ptrdiff_t>(j),
        [](const Char& a, const Char& b) { return a.combining_class < b.combining_class; });
    i = j == i ? i + 1 : j;
  }
  std::string out;
  for (const Char& c : chars) out.append(text.substr(c.at, c.length));
  return out;
}

}  // namespace fuzz
