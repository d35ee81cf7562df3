// kelvanta-search-provider: verses in the desktop's own search box. A small
// D-Bus service, started by the bus when the desktop first asks and ending
// after a minute without a question, that serves GNOME Shell's search
// provider interface and KRunner's runner interface from one object. It
// reads the reader's data files (checked as the reader checks them) once,
// answers through the same core search as kelvanta-cari, and opens the
// reader at a chosen verse with `kelvanta S:V`. Searches run on worker
// threads, so the main loop answers every other call, and SIGTERM or
// SIGINT, while one runs.
#include <gio/gio.h>
#include <glib-unix.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/installed_places.h"
#include "command_line/options.h"
#include "command_line/program.h"
#include "core/base/io_error.h"
#include "core/data/data_folder.h"
#include "core/data/work_folder.h"
#include "core/scripture/citation.h"
#include "core/scripture/verse_store.h"
#include "core/search/desktop_search.h"
#include "core/search/query_bounds.h"

namespace {

constexpr const char* kProgram = "kelvanta-search-provider";
constexpr const char* kBusName = "id.co.dadovuv.Kelvanta.SearchProvider";
constexpr const char* kObjectPath = "/id/co/dadovuv/Kelvanta/SearchProvider";
constexpr const char* kIconName = "kelvanta";
// The introspection of the interfaces served, built into the program.
constexpr const char* kInterfacesResource =
    "/id/co/dadovuv/Kelvanta/SearchProvider/dbus_interfaces.xml";
constexpr const char* kGnomeInterface = "org.gnome.Shell.SearchProvider2";
constexpr const char* kKRunnerInterface = "org.kde.krunner1";
// In milliseconds, as GApplication counts it: 60 * 1000 is one minute.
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

using command_line::Say;

// GNOME's terms, one word each, as one line.
std::string Typed(GVariant* terms) {
  // The terms "yasin" and "1" become "yasin 1"; no terms give "". The "&s" format lends the string
  // from inside the variant, so nothing is freed here, and each term is copied before the next one
  // is fetched.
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
  // search_ is built on store_ while the store is still empty; main fills it through store()
  // before the object is put on the bus, so no question meets an empty store.
  Provider(GApplication* application, std::string reader)
      : application_(application), reader_(std::move(reader)), search_(store_) {}

  core::VerseStore& store() { return store_; }

  // Answers one method call from the table of methods; the bus has
  // checked its arguments against the interfaces' introspection. Searches
  // are answered later, from a worker thread's results.
  void Call(const gchar* sender, const gchar* interface, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation);

  // Whether a search is still on a worker thread (which reads the store).
  bool Searching() const { return searching_ > 0; }

 private:
  // How a search's call is answered.
  enum class Reply { kIds, kMatches, kReader };
  // A search that a call asks for: read from the call on the main loop,
  // worked on a thread of GLib's pool (the searches are safe to run side by
  // side), and answered on the main loop again, so that no search ever
  // holds up the bus.
  struct Search {
    Reply reply = Reply::kIds;
    std::string typed;
    std::optional<std::vector<core::Verse>> previous;  // a subsearch's earlier results
    guint32 timestamp = 0;                             // for the reader's window
    // Filled when it is asked.
    std::string sender;
    GDBusMethodInvocation* invocation = nullptr;
    const core::DesktopSearch* search = nullptr;
    // Filled on the worker thread.
    core::DesktopAnswer results;
  };
  // Each client has at most one search on a thread and one waiting: a
  // newer one takes the waiting one's place, which gets an empty answer at
  // once (the desktop asks again as the user types, and wants only the
  // newest), unless the waiting one is a LaunchSearch, which the newer
  // one never replaces. A client flooding the provider so holds one
  // thread at most, and every other client's questions are answered
  // meanwhile.
  struct Client {
    bool searching = false;
    std::unique_ptr<Search> waiting;
    core::DesktopAnswer answer;  // its last, for the metadata it asks next
  };
  // Clients remembered at most; one with nothing running goes first.
  static constexpr std::size_t kMostClients = 16;
  // GNOME Shell shows at most a few results of a provider; metadata is
  // given for this many ids of one call.
  static constexpr std::size_t kMostMetas = 100;

  // The member that answers a method on the main loop at once: the reply's
  // values, or nullptr for a reply without any.
  using Answer = GVariant* (Provider::*)(const gchar* sender, GVariant* parameters);
  // The member that reads a method's search from its parameters.
  using Question = Search (Provider::*)(GVariant* parameters);
  struct Method {
    std::string_view interface;
    std::string_view name;
    Answer answer;      // or nullptr for a search
    Question question;  // or nullptr for an answer at once
  };
  static const Method kMethods[];

  // GNOME Shell's search provider.
  Search GetInitialResultSet(GVariant* parameters) {
    GVariant* terms = g_variant_get_child_value(parameters, 0);
    Search search;
    search.typed = Typed(terms);
    g_variant_unref(terms);
    return search;
  }

  Search GetSubsearchResultSet(GVariant* parameters) {
    GVariant* previous_ids = g_variant_get_child_value(parameters, 0);
    GVariant* terms = g_variant_get_child_value(parameters, 1);
    Search search;
    search.typed = Typed(terms);
    search.previous.emplace();
    GVariantIter iter;
    g_variant_iter_init(&iter, previous_ids);
    const gchar* id = nullptr;
    while (g_variant_iter_next(&iter, "&s", &id)) {
      if (auto verse = core::VerseOfResultId(id)) search.previous->push_back(*verse);
    }
    g_variant_unref(previous_ids);
    g_variant_unref(terms);
    return search;
  }

  GVariant* GetResultMetas(const gchar* sender, GVariant* parameters) {
    GVariant* ids = g_variant_get_child_value(parameters, 0);
    GVariant* reply = g_variant_new("(@aa{sv})", Metas(sender, ids));
    g_variant_unref(ids);
    return reply;
  }

  GVariant* ActivateResult(const gchar*, GVariant* parameters) {
    const gchar* id = nullptr;
    guint32 timestamp = 0;
    g_variant_get(parameters, "(&sasu)", &id, nullptr, &timestamp);
    if (const auto verse = core::VerseOfResultId(id)) StartReader(verse, timestamp);
    return nullptr;
  }

  Search LaunchSearch(GVariant* parameters) {
    GVariant* terms = g_variant_get_child_value(parameters, 0);
    Search search;
    search.reply = Reply::kReader;
    search.typed = Typed(terms);
    g_variant_get_child(parameters, 1, "u", &search.timestamp);
    g_variant_unref(terms);
    return search;
  }

  // KRunner's runner.
  Search Match(GVariant* parameters) {
    const gchar* query = nullptr;
    g_variant_get(parameters, "(&s)", &query);
    Search search;
    search.reply = Reply::kMatches;
    search.typed = query;
    return search;
  }

  GVariant* Actions(const gchar*, GVariant*) {
    return g_variant_new("(@a(sss))", g_variant_new_array(G_VARIANT_TYPE("(sss)"), nullptr, 0));
  }

  GVariant* Run(const gchar*, GVariant* parameters) {
    const gchar* id = nullptr;
    g_variant_get(parameters, "(&s&s)", &id, nullptr);
    if (const auto verse = core::VerseOfResultId(id)) StartReader(verse, 0);
    return nullptr;
  }

  // Takes a search asked for: answered at once when it is too long to be
  // worked on, else started or left waiting behind its client's running one.
  void Ask(std::unique_ptr<Search> search) {
    // Until it is answered, the service is held up.
    g_application_hold(application_);
    if (core::QueryTooLong(search->typed)) {
      Answered(std::move(search), false);
      return;
    }
    Client& client = ClientOf(search->sender);
    if (!client.searching) {
      Start(std::move(search));
      return;
    }
    if (client.waiting) {
      // A result chosen (LaunchSearch) is never dropped for later typing.
      if (client.waiting->reply == Reply::kReader && search->reply != Reply::kReader) {
        Answered(std::move(search), false);
        return;
      }
      Answered(std::move(client.waiting), false);
    }
    client.waiting = std::move(search);
  }

  Client& ClientOf(const std::string& sender) {
    if (clients_.size() >= kMostClients && clients_.count(sender) == 0) {
      const auto idle = std::find_if(clients_.begin(), clients_.end(),
                                     [](const auto& entry) { return !entry.second.searching; });
      if (idle != clients_.end()) clients_.erase(idle);
    }
    return clients_[sender];
  }

  void Start(std::unique_ptr<Search> search) {
    ClientOf(search->sender).searching = true;
    ++searching_;
    search->search = &search_;
    GTask* task = g_task_new(nullptr, nullptr, OnSearched, this);
    g_task_set_task_data(task, search.release(),
                         [](gpointer data) { delete static_cast<Search*>(data); });
    g_task_run_in_thread(task, SearchOnThread);
    g_object_unref(task);
  }

  static void SearchOnThread(GTask* task, gpointer, gpointer data, GCancellable*) {
    Search& search = *static_cast<Search*>(data);
    search.results = search.previous ? search.search->Narrow(*search.previous, search.typed)
                                     : search.search->Answer(search.typed);
    g_task_return_boolean(task, TRUE);
  }

  // Back on the main loop, a search's results.
  static void OnSearched(GObject*, GAsyncResult* result, gpointer data) {
    auto& provider = *static_cast<Provider*>(data);
    auto* task_search = static_cast<Search*>(g_task_get_task_data(G_TASK(result)));
    auto search = std::make_unique<Search>(std::move(*task_search));
    --provider.searching_;
    Client& client = provider.ClientOf(search->sender);
    client.searching = false;
    if (search->reply != Reply::kReader) client.answer = search->results;
    std::unique_ptr<Search> next = std::move(client.waiting);
    provider.Answered(std::move(search), true);
    if (next) provider.Start(std::move(next));
  }

  // Answers a search's call: with its results when it was worked on, else
  // with none (and for LaunchSearch, no reader).
  void Answered(std::unique_ptr<Search> search, bool worked) {
    const core::DesktopAnswer none;
    const core::DesktopAnswer& results = worked ? search->results : none;
    switch (search->reply) {
      case Reply::kIds:
        g_dbus_method_invocation_return_value(search->invocation,
                                              g_variant_new("(@as)", Ids(results)));
        break;
      case Reply::kMatches:
        g_dbus_method_invocation_return_value(search->invocation,
                                              g_variant_new("(@a(sssida{sv}))", Matches(results)));
        break;
      case Reply::kReader:
        g_dbus_method_invocation_return_value(search->invocation, nullptr);
        if (worked) {
          StartReader(
              results.verses.empty() ? std::nullopt : std::optional(results.verses.front().verse),
              search->timestamp);
        }
        break;
    }
    g_application_release(application_);
  }

  static GVariant* Ids(const core::DesktopAnswer& results) {
    GVariantBuilder ids;
    g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
    for (const core::FoundVerse& found : results.verses) {
      g_variant_builder_add(&ids, "s", core::ResultId(found.verse).c_str());
    }
    return g_variant_builder_end(&ids);
  }

  // The client's last answer, for the metadata it asks next; nothing for
  // a client that asked nothing yet.
  const core::DesktopAnswer& LastAnswerOf(const std::string& sender) const {
    static const core::DesktopAnswer kNone;
    const auto client = clients_.find(sender);
    return client != clients_.end() ? client->second.answer : kNone;
  }

  GVariant* Metas(const std::string& sender, GVariant* ids) const {
    const core::DesktopAnswer& answer = LastAnswerOf(sender);
    GVariantBuilder metas;
    g_variant_builder_init(&metas, G_VARIANT_TYPE("aa{sv}"));
    GIcon* themed = g_themed_icon_new(kIconName);
    GVariant* icon = g_icon_serialize(themed);
    g_object_unref(themed);
    GVariantIter iter;
    g_variant_iter_init(&iter, ids);
    const gchar* id = nullptr;
    for (std::size_t asked = 0; asked < kMostMetas && g_variant_iter_next(&iter, "&s", &id);
         ++asked) {
      const auto verse = core::VerseOfResultId(id);
      if (!verse) continue;
      GVariantBuilder meta;
      g_variant_builder_init(&meta, G_VARIANT_TYPE("a{sv}"));
      g_variant_builder_add(&meta, "{sv}", "id", g_variant_new_string(id));
      g_variant_builder_add(&meta, "{sv}", "name",
                            g_variant_new_string(core::QsCitation(*verse).c_str()));
      g_variant_builder_add(&meta, "{sv}", "description",
                            g_variant_new_string(search_.Description(answer, *verse).c_str()));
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
  GVariant* Matches(const core::DesktopAnswer& results) const {
    GVariantBuilder matches;
    g_variant_builder_init(&matches, G_VARIANT_TYPE("a(sssida{sv})"));
    double relevance = 1.0;
    for (std::size_t i = 0; i < results.verses.size(); ++i) {
      const core::Verse verse = results.verses[i].verse;
      GVariantBuilder properties;
      g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
      g_variant_builder_add(&properties, "{sv}", "subtext",
                            g_variant_new_string(search_.Description(results, verse).c_str()));
      g_variant_builder_add(
          &matches, "(sssida{sv})", core::ResultId(verse).c_str(), core::QsCitation(verse).c_str(),
          kIconName, i < results.named ? kExactMatch : kPossibleMatch, relevance, &properties);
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
    // argv points into the strings of arguments, so that vector must be complete before this loop:
    // a later push_back could move the strings and leave the pointers dangling. The closing null
    // marks the end for the spawn call.
    std::vector<gchar*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    gchar** environment = g_get_environ();
    if (timestamp != 0) {
      static int started = 0;
      // The counter keeps ids apart within one process. Process 4321 starting its first reader at
      // timestamp 98765 gives "kelvanta-search-provider-4321-1_TIME98765"; startup notification
      // reads the time after "_TIME".
      const std::string id = std::string(kProgram) + "-" + std::to_string(getpid()) + "-" +
                             std::to_string(++started) + "_TIME" + std::to_string(timestamp);
      // Changes a private copy of the environment, not the service's own. The call may move the
      // array, so its result replaces the old pointer.
      environment = g_environ_setenv(environment, "DESKTOP_STARTUP_ID", id.c_str(), TRUE);
    }
    GError* error = nullptr;
    // Returns without waiting for the reader to end. G_SPAWN_DEFAULT does not search PATH, so
    // reader_ has to be a path to the program. A failed start is only logged; the D-Bus caller
    // gets its normal empty reply.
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
  std::map<std::string, Client> clients_;  // by unique bus name
  int searching_ = 0;                      // searches on a thread now
};

// Every method of dbus_interfaces.xml, with the member that answers it at
// once or the one that reads the search it asks for.
const Provider::Method Provider::kMethods[] = {
    {kGnomeInterface, "GetInitialResultSet", nullptr, &Provider::GetInitialResultSet},
    {kGnomeInterface, "GetSubsearchResultSet", nullptr, &Provider::GetSubsearchResultSet},
    {kGnomeInterface, "GetResultMetas", &Provider::GetResultMetas, nullptr},
    {kGnomeInterface, "ActivateResult", &Provider::ActivateResult, nullptr},
    {kGnomeInterface, "LaunchSearch", nullptr, &Provider::LaunchSearch},
    {kKRunnerInterface, "Match", nullptr, &Provider::Match},
    {kKRunnerInterface, "Actions", &Provider::Actions, nullptr},
    {kKRunnerInterface, "Run", &Provider::Run, nullptr},
};

void Provider::Call(const gchar* sender, const gchar* interface, const gchar* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation) {
  const auto found = std::find_if(std::begin(kMethods), std::end(kMethods), [&](const Method& m) {
    return m.interface == interface && m.name == method;
  });
  if (found != std::end(kMethods) && found->question != nullptr) {
    auto search = std::make_unique<Search>((this->*found->question)(parameters));
    search->sender = sender != nullptr ? sender : "";
    search->invocation = invocation;
    Ask(std::move(search));
    return;
  }
  // Each question keeps the service up for the whole timeout after it.
  g_application_hold(application_);
  if (found != std::end(kMethods)) {
    g_dbus_method_invocation_return_value(invocation, (this->*found->answer)(sender, parameters));
  } else {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "no method %s.%s", interface, method);
  }
  g_application_release(application_);
}

// The interfaces served, from their introspection built into the program;
// nullptr with `error` set when it cannot be read.
GDBusNodeInfo* ServedInterfaces(GError** error) {
  GBytes* xml = g_resources_lookup_data(kInterfacesResource, G_RESOURCE_LOOKUP_FLAGS_NONE, error);
  if (xml == nullptr) return nullptr;
  // A resource's data always ends in a zero byte.
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
      static_cast<const gchar*>(g_bytes_get_data(xml, nullptr)), error);
  g_bytes_unref(xml);
  return node;
}

void OnMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar* interface,
                  const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                  gpointer provider) {
  static_cast<Provider*>(provider)->Call(sender, interface, method, parameters, invocation);
}

// Runs from the main loop, not inside the signal handler, so calling GLib is allowed here.
// Quitting makes g_application_run return, and main then unregisters the objects and cleans up.
gboolean OnStopSignal(gpointer application) {
  g_application_quit(G_APPLICATION(application));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  // Its help lists no options: its usage line names the only two.
  command_line::Option help = command_line::HelpOption(), version = command_line::VersionOption();
  help.help.clear();
  version.help.clear();
  const command_line::Command provider_command{
      .name = kProgram, .help_head = kHelp, .options = {help, version}};
  if (const auto status = command_line::Parse(provider_command, argc, argv)) return *status;

  const auto installed =
      command_line::FindInstalledPlaces(command_line::InstalledIn::kReaderFolder);
  if (!installed) {
    Say(command_line::kOwnProgramUnknown);
    return 2;
  }
  const char* reader_override = g_getenv(kReaderOverride);
  const std::string reader = reader_override != nullptr && *reader_override != '\0'
                                 ? reader_override
                                 : installed->launcher;
  const std::string folder = core::ChooseDataFolder(core::UserWorkFolder(), installed->data_folder);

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
  GDBusNodeInfo* node = ServedInterfaces(&error);
  if (node == nullptr) {
    Say(std::string("tidak dapat membaca antarmuka D-Bus: ") + error->message);
    g_error_free(error);
    g_object_unref(bus);
    return 2;
  }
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
  // Ended by a signal while a search runs: that search reads the store and
  // the core's tables, so nothing is torn down under it, and it is not
  // waited for.
  if (provider->Searching()) _exit(status);
  for (guint id : registrations) g_dbus_connection_unregister_object(bus, id);
  g_dbus_node_info_unref(node);
  g_object_unref(application);
  g_object_unref(bus);
  return status;
}
