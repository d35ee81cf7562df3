// Opening a data file for reading without ever blocking on it: only a
// regular file (after following links) is opened. A FIFO would block the
// open until a writer comes, and a device such as /dev/zero never ends, so
// both count as files that cannot be opened.
#pragma once

#include <cstdio>
#include <string>

namespace core {

// The file opened for binary reading, or nullptr with errno set: the
// open's own error, EISDIR for a directory, EINVAL for any other file that
// is not a regular file.
std::FILE* OpenRegularFile(const std::string& path);

}  // namespace core
