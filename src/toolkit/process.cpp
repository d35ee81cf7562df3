#include "toolkit/process.h"

#include <glib.h>

#include <stdexcept>

namespace toolkit {

void StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::runtime_error("Tidak ada program untuk dijalankan");
  if (!g_path_is_absolute(argv[0].c_str())) {
    // A bare name is never searched for, so a file of that name in the
    // working directory can never be run by accident.
    throw std::runtime_error("Failed to execute child process \u201c" + argv[0] +
                             "\u201d (No such file or directory)");
  }
  std::vector<gchar*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<gchar*>(arg.c_str()));
  args.push_back(nullptr);

  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib starts the program through an
  // intermediate child that it reaps itself: nothing is left to wait for.
  const gboolean started = g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_DEFAULT, nullptr,
                                         nullptr, nullptr, &error);
  if (!started) {
    std::string message = error != nullptr ? error->message : "Failed to execute " + argv[0];
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
}

}  // namespace toolkit
