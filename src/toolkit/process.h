// Starting another program: an argument vector, no shell, not waited for.
// The started program is detached at once, so it never lingers as a zombie.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

// argv[0] must be an absolute file name; nothing is looked up in PATH or the
// working directory. Raises std::runtime_error naming the program when it
// cannot be started.
void StartDetached(const std::vector<std::string>& argv);

}  // namespace toolkit
