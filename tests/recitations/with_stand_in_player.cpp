// with_stand_in_player STAND_IN PROGRAM [ARGS...]
//
// Runs PROGRAM with STAND_IN in place of the player the reader starts
// (/usr/bin/mplayer, a path the reader never takes from anywhere else): in
// a mount namespace of its own, where STAND_IN is bind-mounted over that
// path, so nothing outside sees the change and it goes with the program.
// Without the right to make the namespace as it is, it makes a user
// namespace too, mapping this user and group onto themselves.
//
// Exit status 77, with the reason on standard error, when the namespace or
// the mount cannot be made here; 127 when PROGRAM cannot be run; otherwise
// PROGRAM's own, as it replaces this one.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kPlayer = "/usr/bin/mplayer";
constexpr int kCannotHere = 77;

[[noreturn]] void Fail(int status, const std::string& what, int error) {
  std::fprintf(stderr, "with_stand_in_player: %s: %s\n", what.c_str(), std::strerror(error));
  _exit(status);
}

bool WriteProc(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

void EnterMountNamespace() {
  if (unshare(CLONE_NEWNS) == 0) return;
  if (errno != EPERM) Fail(kCannotHere, "cannot make a mount namespace", errno);
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
    Fail(kCannotHere, "cannot make a user and mount namespace", errno);
  }
  if (!WriteProc("/proc/self/setgroups", "deny") ||
      !WriteProc("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
      !WriteProc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
    Fail(kCannotHere, "cannot map this user into the user namespace", errno);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: with_stand_in_player STAND_IN PROGRAM [ARGS...]\n");
    return 2;
  }
  if (access(kPlayer, F_OK) != 0)
    Fail(kCannotHere, std::string("no ") + kPlayer + " to cover", errno);
  EnterMountNamespace();
  // Private, so the bind below stays inside this namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    Fail(kCannotHere, "cannot make / private", errno);
  }
  if (mount(argv[1], kPlayer, nullptr, MS_BIND, nullptr) != 0) {
    Fail(kCannotHere, std::string("cannot bind ") + argv[1] + " over " + kPlayer, errno);
  }
  execv(argv[2], argv + 2);
  Fail(127, std::string("cannot run ") + argv[2], errno);
}
