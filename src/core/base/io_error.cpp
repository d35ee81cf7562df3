#include "core/base/io_error.h"

#include <glib.h>

namespace core {

IoError MakeIoError(const std::string& name, int errno_value) {
  return IoError(name + ": " + g_strerror(errno_value));
}

}  // namespace core
