// kelvanta-search-provider: verses in the desktop's own search box. A small
// D-Bus service, started by the bus when the desktop first asks and ending
// after a minute without a question, that serves GNOME Shell's search
// provider interface and KRunner's runner interface from one object. It
// reads the reader's data files (checked as the reader checks them) once,
// answers through the same core search as kelvanta-cari, and opens the
// reader at a chosen verse with `kelvanta S:V`.
#include <gio/gio.h>
#include <glib-unix.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/data/data_folder.h"
#include "core/data/work_folder.h"
#include "core/scripture/citation.h"
#include "core/scripture/verse_store.h"
#include "core/search/desktop_search.h"

namespace {

constexpr const char* kProgram = "kelvanta-search-provider";
constexpr const char* kVersion = "kelvanta-search-provider 1.02";
constexpr const char* kBusName = "id.co.dadovuv.Kelvanta.SearchProvider";
constexpr const char* kObjectPath = "/id/co/dadovuv/Kelvanta/SearchProvider";
constexpr const char* kIconName = "kelvanta";
constexpr guint kInactivityMs = 60 * 1000;
// For tests only: the reader started for a chosen verse, and a shorter
// time without questions before the service ends.
constexpr const char* kReaderOverride = "KELVANTA_SEARCH_PROVIDER_READER";
constexpr const char* kTimeoutOverride = "KELVANTA_SEARCH_PROVIDER_TIMEOUT_MS";

// KRunner's match types.
constexpr gint32 kExactMatch = 100;
constexpr gint32 kPossibleMatch = 30;

constexpr const char* kHelp =
    "Pemakaian: kelvanta-search-provider [--help | --version]\n"
    "\n"
    "Layanan D-Bus yang menjawab pencarian desktop (ringkasan GNOME Shell dan\n"
    "KRunner) dengan ayat Al Quran. Dijalankan oleh D-Bus saat desktop pertama\n"
    "kali bertanya dan berhenti sendiri setelah satu menit tanpa pertanyaan.\n"
    "Yang dijawab: rujukan (2:255, yasin 1, surat yusuf 54, juz 30), kata dalam\n"
    "huruf Arab (dua huruf atau lebih), atau kata Latin setelah ayat, quran,\n"
    "alquran atau qs (ayat kursi).\n";

constexpr const char* kInterfaces = R"XML(
<node>
  <interface name="org.gnome.Shell.SearchProvider2">
    <method name="GetInitialResultSet">
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetSubsearchResultSet">
      <arg type="as" name="previous_results" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetResultMetas">
      <arg type="as" name="identifiers" direction="in"/>
      <arg type="aa{sv}" name="metas" direction="out"/>
    </method>
    <method name="ActivateResult">
      <arg type="s" name="identifier" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="LaunchSearch">
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
  </interface>
  <interface name="org.kde.krunner1">
    <method name="Actions">
      <arg type="a(sss)" name="matches" direction="out"/>
    </method>
    <method name="Run">
      <arg type="s" name="matchId" direction="in"/>
      <arg type="s" name="actionId" direction="in"/>
    </method>
    <method name="Match">
      <arg type="s" name="query" direction="in"/>
      <arg type="a(sssida{sv})" name="matches" direction="out"/>
    </method>
  </interface>
</node>
)XML";

void Say(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

std::string Take(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// GNOME's terms, one word each, as one line.
std::string Typed(GVariant* terms) {
  std::string typed;
  GVariantIter iter;
  g_variant_iter_init(&iter, terms);
  const gchar* term = nullptr;
  while (g_variant_iter_next(&iter, "&s", &term))
    typed += (typed.empty() ? "" : " ") + std::string(term);
  return typed;
}

class Provider {
 public:
  Provider(GApplication* application, std::string reader)
      : application_(application), reader_(std::move(reader)), search_(store_) {}

  core::VerseStore& store() { return store_; }

  void Call(const gchar* interface, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation) {
    // Each question keeps the service up for the whole timeout after it.
    g_application_hold(application_);
    const std::string name = std::string(interface) + "." + method;
    if (name == "org.gnome.Shell.SearchProvider2.GetInitialResultSet") {
      GVariant* terms = g_variant_get_child_value(parameters, 0);
      Remember(search_.Answer(Typed(terms)));
      g_variant_unref(terms);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(@as)", Ids()));
    } else if (name == "org.gnome.Shell.SearchProvider2.GetSubsearchResultSet") {
      GVariant* previous_ids = g_variant_get_child_value(parameters, 0);
      GVariant* terms = g_variant_get_child_value(parameters, 1);
      std::vector<core::Verse> previous;
      GVariantIter iter;
      g_variant_iter_init(&iter, previous_ids);
      const gchar* id = nullptr;
      while (g_variant_iter_next(&iter, "&s", &id)) {
        if (auto verse = core::VerseOfResultId(id)) previous.push_back(*verse);
      }
      Remember(search_.Narrow(previous, Typed(terms)));
      g_variant_unref(previous_ids);
      g_variant_unref(terms);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(@as)", Ids()));
    } else if (name == "org.gnome.Shell.SearchProvider2.GetResultMetas") {
      GVariant* ids = g_variant_get_child_value(parameters, 0);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(@aa{sv})", Metas(ids)));
      g_variant_unref(ids);
    } else if (name == "org.gnome.Shell.SearchProvider2.ActivateResult") {
      const gchar* id = nullptr;
      guint32 timestamp = 0;
      g_variant_get(parameters, "(&sasu)", &id, nullptr, &timestamp);
      StartReader(core::VerseOfResultId(id), timestamp);
      g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "org.gnome.Shell.SearchProvider2.LaunchSearch") {
      GVariant* terms = g_variant_get_child_value(parameters, 0);
      guint32 timestamp = 0;
      g_variant_get_child(parameters, 1, "u", &timestamp);
      const core::DesktopAnswer answer = search_.Answer(Typed(terms));
      g_variant_unref(terms);
      StartReader(answer.verses.empty() ? std::nullopt : std::optional(answer.verses.front().verse),
                  timestamp);
      g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "org.kde.krunner1.Match") {
      const gchar* query = nullptr;
      g_variant_get(parameters, "(&s)", &query);
      Remember(search_.Answer(query));
      g_dbus_method_invocation_return_value(invocation,
                                            g_variant_new("(@a(sssida{sv}))", Matches()));
    } else if (name == "org.kde.krunner1.Actions") {
      g_dbus_method_invocation_return_value(
          invocation,
          g_variant_new("(@a(sss))", g_variant_new_array(G_VARIANT_TYPE("(sss)"), nullptr, 0)));
    } else if (name == "org.kde.krunner1.Run") {
      const gchar* id = nullptr;
      g_variant_get(parameters, "(&s&s)", &id, nullptr);
      StartReader(core::VerseOfResultId(id), 0);
      g_dbus_method_invocation_return_value(invocation, nullptr);
    } else {
      g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                            "no method %s", name.c_str());
    }
    g_application_release(application_);
  }

 private:
  // The last answer, kept for the metadata the desktop asks for next.
  void Remember(core::DesktopAnswer answer) { answer_ = std::move(answer); }

  GVariant* Ids() const {
    GVariantBuilder ids;
    g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
    for (const core::FoundVerse& found : answer_.verses) {
      g_variant_builder_add(&ids, "s", core::ResultId(found.verse).c_str());
    }
    return g_variant_builder_end(&ids);
  }

  GVariant* Metas(GVariant* ids) const {
    GVariantBuilder metas;
    g_variant_builder_init(&metas, G_VARIANT_TYPE("aa{sv}"));
    GIcon* themed = g_themed_icon_new(kIconName);
    GVariant* icon = g_icon_serialize(themed);
    g_object_unref(themed);
    GVariantIter iter;
    g_variant_iter_init(&iter, ids);
    const gchar* id = nullptr;
    while (g_variant_iter_next(&iter, "&s", &id)) {
      const auto verse = core::VerseOfResultId(id);
      if (!verse) continue;
      GVariantBuilder meta;
      g_variant_builder_init(&meta, G_VARIANT_TYPE("a{sv}"));
      g_variant_builder_add(&meta, "{sv}", "id", g_variant_new_string(id));
      g_variant_builder_add(&meta, "{sv}", "name",
                            g_variant_new_string(core::QsCitation(*verse).c_str()));
      g_variant_builder_add(&meta, "{sv}", "description",
                            g_variant_new_string(search_.Description(answer_, *verse).c_str()));
      g_variant_builder_add(&meta, "{sv}", "icon", icon);
      g_variant_builder_add(&meta, "{sv}", "clipboardText",
                            g_variant_new_string(search_.ClipboardText(*verse).c_str()));
      g_variant_builder_add_value(&metas, g_variant_builder_end(&meta));
    }
    g_variant_unref(icon);
    return g_variant_builder_end(&metas);
  }

  // KRunner's matches: verses named by reference as exact matches, found
  // ones after them in reading order.
  GVariant* Matches() const {
    GVariantBuilder matches;
    g_variant_builder_init(&matches, G_VARIANT_TYPE("a(sssida{sv})"));
    double relevance = 1.0;
    for (std::size_t i = 0; i < answer_.verses.size(); ++i) {
      const core::Verse verse = answer_.verses[i].verse;
      GVariantBuilder properties;
      g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
      g_variant_builder_add(&properties, "{sv}", "subtext",
                            g_variant_new_string(search_.Description(answer_, verse).c_str()));
      g_variant_builder_add(
          &matches, "(sssida{sv})", core::ResultId(verse).c_str(), core::QsCitation(verse).c_str(),
          kIconName, i < answer_.named ? kExactMatch : kPossibleMatch, relevance, &properties);
      relevance -= 0.01;
    }
    return g_variant_builder_end(&matches);
  }

  // `kelvanta S:V` (or the reader as it opens, without a verse), in the
  // home folder as a menu starts it; a timestamp from the desktop goes with
  // it for the new window's focus.
  void StartReader(std::optional<core::Verse> verse, guint32 timestamp) const {
    std::vector<std::string> arguments{reader_};
    if (verse) arguments.push_back(core::ResultId(*verse));
    std::vector<gchar*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    gchar** environment = g_get_environ();
    if (timestamp != 0) {
      static int started = 0;
      const std::string id = std::string(kProgram) + "-" + std::to_string(getpid()) + "-" +
                             std::to_string(++started) + "_TIME" + std::to_string(timestamp);
      environment = g_environ_setenv(environment, "DESKTOP_STARTUP_ID", id.c_str(), TRUE);
    }
    GError* error = nullptr;
    if (!g_spawn_async(g_get_home_dir(), argv.data(), environment, G_SPAWN_DEFAULT, nullptr,
                       nullptr, nullptr, &error)) {
      Say("tidak dapat menjalankan " + reader_ + ": " + error->message);
      g_error_free(error);
    }
    g_strfreev(environment);
  }

  GApplication* application_;
  std::string reader_;
  core::VerseStore store_;
  core::DesktopSearch search_;
  core::DesktopAnswer answer_;
};

void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                  const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                  gpointer provider) {
  static_cast<Provider*>(provider)->Call(interface, method, parameters, invocation);
}

gboolean OnStopSignal(gpointer application) {
  g_application_quit(G_APPLICATION(application));
  return G_SOURCE_CONTINUE;
}

std::optional<std::string> OwnFolder() {
  const auto own = core::OwnProgramFolder();
  if (!own) Say("tidak dapat menemukan berkas program ini sendiri");
  return own;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("%s\n", kVersion);
      return 0;
    }
    Say("pilihan tidak dikenal: " + argument);
    std::fprintf(stderr, "Coba '%s --help'.\n", kProgram);
    return 2;
  }

  const auto own = OwnFolder();
  if (!own) return 2;
  const char* reader_override = g_getenv(kReaderOverride);
  const std::string reader =
      reader_override != nullptr && *reader_override != '\0'
          ? reader_override
          : Take(g_canonicalize_filename(KELVANTA_BINDIR_FROM_READER "/kelvanta", own->c_str()));
  const std::string installed =
      Take(g_canonicalize_filename(KELVANTA_DATA_FROM_READER, own->c_str()));
  const std::string folder = core::ChooseDataFolder(core::UserWorkFolder(), installed);

  GApplication* application = g_application_new(kBusName, G_APPLICATION_IS_SERVICE);
  guint timeout = kInactivityMs;
  if (const char* shorter = g_getenv(kTimeoutOverride)) timeout = std::atoi(shorter);
  g_application_set_inactivity_timeout(application, timeout);
  g_signal_connect(application, "activate", G_CALLBACK(+[](GApplication*, gpointer) {}), nullptr);

  auto provider = std::make_unique<Provider>(application, reader);
  try {
    const std::vector<std::string> problems =
        core::CheckAndLoadDataFolder(folder, provider->store());
    for (const std::string& problem : problems) Say(problem);
    if (!problems.empty()) return 2;
  } catch (const core::IoError& error) {
    Say(error.what());
    return 2;
  }

  // The object is on the bus before the name is taken, so the first
  // question, sent as the bus starts the service, finds it.
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    Say(std::string("tidak dapat terhubung ke bus sesi: ") + error->message);
    g_error_free(error);
    return 2;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
  const GDBusInterfaceVTable vtable{OnMethodCall, nullptr, nullptr, {}};
  std::vector<guint> registrations;
  for (GDBusInterfaceInfo** info = node->interfaces; *info != nullptr; ++info) {
    const guint id = g_dbus_connection_register_object(bus, kObjectPath, *info, &vtable,
                                                       provider.get(), nullptr, &error);
    if (id == 0) {
      Say(std::string("tidak dapat memasang objek D-Bus: ") + error->message);
      g_error_free(error);
      return 2;
    }
    registrations.push_back(id);
  }
  g_unix_signal_add(SIGINT, OnStopSignal, application);
  g_unix_signal_add(SIGTERM, OnStopSignal, application);

  char* run_argv[] = {argv[0], nullptr};
  const int status = g_application_run(application, 1, run_argv);
  for (guint id : registrations) g_dbus_connection_unregister_object(bus, id);
  g_dbus_node_info_unref(node);
  g_object_unref(application);
  g_object_unref(bus);
  return status;
}
