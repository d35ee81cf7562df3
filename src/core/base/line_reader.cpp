#include "core/base/line_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/base/io_error.h"
#include "core/base/regular_file.h"

namespace core {
namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

LineReader::LineReader(const std::string& path) : path_(path) {
  file_ = OpenRegularFile(path);
  if (file_ == nullptr) throw MakeIoError(path_, errno);
  buffer_.resize(kBufferSize);
}

LineReader::~LineReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Fill() {
  if (file_ == nullptr) return false;
  errno = 0;
  const std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (n == 0 && std::ferror(file_)) throw MakeIoError(path_, errno != 0 ? errno : EIO);
  pos_ = 0;
  end_ = n;
  return n > 0;
}

int LineReader::Next() {
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  return AppendLine(line);
}

bool LineReader::AppendLine(std::string& line) {
  bool got_any = false;
  for (;;) {
    if (pos_ == end_ && !Fill()) return got_any;
    got_any = true;
    // Take the run of ordinary bytes up to the next line end in one go.
    const char* start = buffer_.data() + pos_;
    const std::size_t available = end_ - pos_;
    const void* lf = std::memchr(start, '\n', available);
    std::size_t run = lf != nullptr ? static_cast<const char*>(lf) - start : available;
    if (const void* cr = std::memchr(start, '\r', run)) run = static_cast<const char*>(cr) - start;
    line.append(start, run);
    pos_ += run;
    if (pos_ == end_) continue;
    const char end_char = buffer_[pos_++];
    if (end_char == '\r') {
      // CR LF is one line end; a lone CR is one too.
      const int next = Next();
      if (next != '\n' && next != -1) PutBack();
    }
    return true;
  }
}

std::size_t LineReader::SizeHint() const {
  struct stat info;
  if (file_ == nullptr || fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

void LineReader::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) throw MakeIoError(path_, errno);
}

}  // namespace core
