// A D-Bus session bus of its own for a test or a benchmark: dbus-daemon on
// a socket of its own, with one service it starts on demand from a service
// file written here, and a connection of this process to it. Services the
// bus starts get the environment the bus was started with, and share its
// log of standard error.
#pragma once

#include <fcntl.h>
#include <gio/gio.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace private_bus {

class Bus {
 public:
  // `folder` (existing) receives the bus's configuration and service
  // folder; `name` is started by running `program`.
  Bus(const std::string& folder, const std::string& name, const std::string& program,
      gchar** environment) {
    const std::string services = folder + "/services";
    g_mkdir_with_parents(services.c_str(), 0755);
    const std::string service = "[D-BUS Service]\nName=" + name + "\nExec=" + program + "\n";
    g_file_set_contents((services + "/" + name + ".service").c_str(), service.c_str(), -1, nullptr);
    const std::string config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:dir=" +
        folder +
        "</listen>\n"
        "  <servicedir>" +
        services +
        "</servicedir>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    const std::string config_file = folder + "/bus.conf";
    g_file_set_contents(config_file.c_str(), config.c_str(), -1, nullptr);

    const std::string config_argument = "--config-file=" + config_file;
    gchar* argv[] = {const_cast<gchar*>("dbus-daemon"), const_cast<gchar*>(config_argument.c_str()),
                     const_cast<gchar*>("--nofork"), const_cast<gchar*>("--print-address=1"),
                     nullptr};
    // Its own and its services' standard error go to a log.
    log_ = folder + "/bus.log";
    const int log = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    gint out = -1;
    GError* error = nullptr;
    const bool started = g_spawn_async_with_pipes_and_fds(
        folder.c_str(), argv, environment,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
        -1, -1, log, nullptr, nullptr, 0, &daemon_, nullptr, &out, nullptr, &error);
    if (log >= 0) close(log);
    if (!started) {
      problem_ = error->message;
      g_error_free(error);
      return;
    }
    char c = 0;
    while (read(out, &c, 1) == 1 && c != '\n') address_ += c;
    close(out);
    if (address_.empty()) {
      problem_ = "dbus-daemon printed no address";
      return;
    }
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection_ == nullptr) {
      problem_ = error->message;
      g_error_free(error);
    }
  }

  ~Bus() {
    if (connection_ != nullptr) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    if (daemon_ != 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
      g_spawn_close_pid(daemon_);
    }
  }
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  // Empty when the bus is up and connected.
  const std::string& problem() const { return problem_; }
  const std::string& address() const { return address_; }
  // What the bus and the services it started wrote to standard error.
  std::string Log() const {
    gchar* text = nullptr;
    if (!g_file_get_contents(log_.c_str(), &text, nullptr, nullptr)) return "";
    std::string log = text;
    g_free(text);
    return log;
  }
  GDBusConnection* connection() const { return connection_; }

  // The process that owns `name` now, 0 when none does.
  GPid Owner(const std::string& name) const {
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetConnectionUnixProcessID", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply == nullptr) return 0;
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return static_cast<GPid>(pid);
  }

 private:
  GPid daemon_ = 0;
  std::string address_;
  std::string log_;
  std::string problem_;
  GDBusConnection* connection_ = nullptr;
};

}  // namespace private_bus
