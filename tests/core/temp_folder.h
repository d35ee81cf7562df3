// A throwaway folder for the core's tests, with the special files (FIFO,
// link to /dev/zero, directory) that the readers must refuse, and a
// watchdog that ends a test that blocks.
#pragma once

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace test_support {

class TempFolder {
 public:
  TempFolder() {
    gchar* made = g_dir_make_tmp("kelvanta-core-XXXXXX", nullptr);
    path_ = made;
    g_free(made);
  }
  ~TempFolder() {
    for (const std::string& file : files_) g_remove(file.c_str());
    for (const std::string& dir : dirs_) g_rmdir(dir.c_str());
    g_rmdir(path_.c_str());
  }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << content;
    files_.push_back(file);
    return file;
  }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  // A FIFO, a link to /dev/zero or a directory under that name.
  std::string MakeFifo(const std::string& name) {
    return Made(name, mkfifo(Path(name).c_str(), 0600));
  }
  std::string LinkToZero(const std::string& name) {
    return Made(name, symlink("/dev/zero", Path(name).c_str()));
  }
  // A symbolic link under that name to `target`.
  std::string Link(const std::string& name, const std::string& target) {
    return Made(name, symlink(target.c_str(), Path(name).c_str()));
  }
  std::string MakeDir(const std::string& name) {
    const std::string dir = Path(name);
    dirs_.push_back(dir);
    EXPECT_EQ(g_mkdir(dir.c_str(), 0700), 0);
    return dir;
  }

 private:
  std::string Made(const std::string& name, int result) {
    EXPECT_EQ(result, 0) << name;
    files_.push_back(Path(name));
    return Path(name);
  }

  std::string path_;
  std::vector<std::string> files_;
  std::vector<std::string> dirs_;
};

// Ends the test program if a test blocks for longer than it may: a FIFO
// opened the blocking way waits for ever, /dev/zero never ends.
class Watchdog {
 public:
  Watchdog() { alarm(20); }
  ~Watchdog() { alarm(0); }
};

}  // namespace test_support
