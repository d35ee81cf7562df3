// Another program run to its end from a test, with what it wrote and how it
// ended; and `cmake --install` of a build tree, one such run.
#pragma once

#include <glib.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "file_tree.h"

namespace test_files {

struct Outcome {
  bool started = false;  // false when it could not be started; the reason in `err`
  int status = -1;       // exit status, -1 when it did not exit normally
  std::string out, err;
};

// Runs `arguments` in `directory` with `environment` (nullptr: this
// process's) to its end; `child_setup`, when given, runs in the child
// before the program does.
inline Outcome RunToEnd(const std::string& directory, std::vector<std::string> arguments,
                        gchar** environment = nullptr, GSpawnChildSetupFunc child_setup = nullptr) {
  std::vector<gchar*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint wait_status = 0;
  GError* error = nullptr;
  Outcome run;
  if (!g_spawn_sync(directory.c_str(), argv.data(), environment, G_SPAWN_DEFAULT, child_setup,
                    nullptr, &out, &err, &wait_status, &error)) {
    run.err = error->message;
    g_error_free(error);
    return run;
  }
  run.started = true;
  run.out = Take(out);
  run.err = Take(err);
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  return run;
}

// `cmake --install` of the build tree `build_dir` into `prefix`, given only
// now, with `cmake` run in `directory`; DESTDIR is left out of its
// environment, so that the files land in the prefix itself.
inline Outcome InstallInto(const std::string& cmake, const std::string& build_dir,
                           const std::string& prefix, const std::string& directory) {
  gchar** environment = g_environ_unsetenv(g_get_environ(), "DESTDIR");
  Outcome install =
      RunToEnd(directory, {cmake, "--install", build_dir, "--prefix", prefix}, environment);
  g_strfreev(environment);
  return install;
}

}  // namespace test_files
