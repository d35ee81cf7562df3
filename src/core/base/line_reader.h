// Reads a text file line by line. A line ends at LF, CR LF or a lone CR; the
// last line needs no line end. Nothing else is changed (a byte-order mark
// stays part of the first line).
#pragma once

#include <cstdio>
#include <string>

namespace core {

class LineReader {
 public:
  // Raises IoError when the file cannot be opened or is not a regular file
  // (OpenRegularFile).
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line into `line`. At the end of the file the line reads
  // as empty text and false is returned. Raises IoError on a read error.
  bool ReadLine(std::string& line);
  // As ReadLine, but appends the line to `text`, whatever it already holds.
  bool AppendLine(std::string& text);
  // The file's size in bytes as the system reports it, 0 when it reports
  // none; only a hint for reserving room, the file may still change.
  std::size_t SizeHint() const;
  // Closes the file; raises IoError when closing fails.
  void Close();

 private:
  // Refills the buffer; false at the end of the file.
  bool Fill();
  // Next byte, or -1 at the end of the file.
  int Next();
  void PutBack() { --pos_; }

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace core
