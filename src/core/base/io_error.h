// The error raised when a data file cannot be opened, read or closed.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "name: reason" from an errno value, as the system describes it.
IoError MakeIoError(const std::string& name, int errno_value);

}  // namespace core
