// Another program run to its end with its output thrown away, timed: its
// wall and CPU time and its peak resident memory, for the benchmarks that
// set whole processes beside each other.
#pragma once

#include <glib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace test_files {

struct TimedRun {
  bool started = false;
  int status = -1;  // exit status, -1 when it did not exit normally
  double seconds = 0;
  double cpu_seconds = 0;  // user and system
  long peak_kib = 0;       // ru_maxrss, the kernel's VmHWM of the process
};

// Runs `arguments` in `directory` (nullptr: this one's) to its end, with
// standard output and error on /dev/null.
inline TimedRun RunTimed(std::vector<std::string> arguments, const char* directory = nullptr) {
  std::vector<gchar*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  TimedRun run;
  GPid pid = 0;
  const gint64 start = g_get_monotonic_time();
  if (!g_spawn_async(
          directory, argv.data(), nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                   G_SPAWN_STDERR_TO_DEV_NULL),
          nullptr, nullptr, &pid, nullptr)) {
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto seconds_of = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  run.started = true;
  run.seconds = static_cast<double>(g_get_monotonic_time() - start) / G_USEC_PER_SEC;
  run.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  run.peak_kib = usage.ru_maxrss;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace test_files
