// Small file helpers the tests and benchmarks share: a GLib-allocated text
// taken as a string, and a file tree removed.
#pragma once

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <string>

namespace test_files {

// A GLib-allocated text as a string, freed; null reads as empty.
inline std::string Take(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// Removes a file, or a folder with all it holds; links are removed, never
// followed. A folder is made writable first, so that one a test made
// read-only goes too.
inline void RemoveTree(const std::string& path) {
  GStatBuf status;
  if (g_lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    g_chmod(path.c_str(), 0755);
    if (GDir* dir = g_dir_open(path.c_str(), 0, nullptr)) {
      while (const gchar* name = g_dir_read_name(dir)) RemoveTree(path + "/" + name);
      g_dir_close(dir);
    }
  }
  g_remove(path.c_str());
}

}  // namespace test_files
