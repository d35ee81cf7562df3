// A folder of its own for the program started as a whole process: a fresh
// temporary folder holding links to the delivered data files, since the
// program reads them from and makes its audio folder in the folder it is
// started in; the program started there; and the folder removed after.
#pragma once

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/product/data_files.h"

namespace data_links {

// Makes the folder, named after `pattern` (as for g_dir_make_tmp), with a
// link to each data file in `data_dir`; its path in `*folder`. Called
// through ASSERT_NO_FATAL_FAILURE.
inline void MakeFolder(const char* pattern, const std::string& data_dir, std::string* folder) {
  gchar* made = g_dir_make_tmp(pattern, nullptr);
  ASSERT_NE(made, nullptr);
  *folder = made;
  g_free(made);
  for (const core::DataFile& file : core::kDataFiles) {
    const std::string from = data_dir + "/" + file.name;
    ASSERT_EQ(symlink(from.c_str(), (*folder + "/" + file.name).c_str()), 0) << file.name;
  }
}

// Starts `program` in `folder` with `environment` (nullptr: this
// process's) and `arguments`, left for the caller to reap, its standard
// error readable from `*error_fd`. Called through ASSERT_NO_FATAL_FAILURE.
inline void StartIn(const std::string& folder, const char* program, gchar** environment, GPid* pid,
                    gint* error_fd, const std::vector<std::string>& arguments = {}) {
  std::vector<gchar*> argv{const_cast<gchar*>(program)};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);
  GError* error = nullptr;
  ASSERT_TRUE(g_spawn_async_with_pipes(folder.c_str(), argv.data(), environment,
                                       G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, pid, nullptr,
                                       nullptr, error_fd, &error))
      << (error != nullptr ? error->message : "");
}

// Removes the links, the audio folder the program made (while empty) and
// the folder; anything else the program left there stays, and so does the
// folder.
inline void RemoveFolder(const std::string& folder) {
  for (const core::DataFile& file : core::kDataFiles) g_remove((folder + "/" + file.name).c_str());
  g_rmdir((folder + "/suara").c_str());
  g_rmdir(folder.c_str());
}

}  // namespace data_links
