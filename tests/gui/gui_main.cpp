// Entry of the GUI tests: GTK must start on the virtual display with its
// accessibility module, and any GTK or GLib warning or critical message
// fails the run.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "toolkit/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The windows are also tested as a screen reader sees them, which needs
  // GTK's accessibility module; a desktop with a screen reader loads it the
  // same way.
  g_setenv("GTK_MODULES", "gail", TRUE);
  if (!toolkit::Application::Instance().Initialize(&argc, &argv)) {
    std::fprintf(stderr, "gui_tests: no X display; run them under xvfb-run\n");
    return 1;
  }
  g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
  return RUN_ALL_TESTS();
}
