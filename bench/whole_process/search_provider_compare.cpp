// The desktop search provider, running, beside the search command started
// for each query, on the delivered data, each figure printed beside its
// baseline from the same run:
//  - one query answered over D-Bus by the running service (the answer, and
//    the answer with the metadata of its first five results, as GNOME Shell
//    asks them), beside the same query run as a whole `kelvanta-cari`
//    process with its output to /dev/null (the service must stay under
//    0.3 times the process);
//  - work that must not hold the service: `ayat` followed by 10,000 common
//    words (refused at once) beside `ayat kursi`; metadata for 40,000 ids (given
//    for the first 100) beside metadata for five; and another client's
//    reference sent just after another client's long search (about the
//    costliest one the service accepts, tests/support/long_search.h),
//    timed from the long search's sending, beside the same reference
//    answered by an idle service, with the long search's own time;
//  - the running service's resident memory (VmRSS), beside 30 MB.
// The service runs on a private session bus, started by it from a service
// file as a desktop starts it, and is asked once before the timing. Each
// timing is the median of --runs N runs (default 20).
#include <gio/gio.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/data_folder.h"
#include "core/product/data_files.h"
#include "core/scripture/verse_store.h"
#include "file_tree.h"
#include "long_search.h"
#include "private_bus.h"
#include "timed_run.h"

namespace {

using test_files::Take;

constexpr const char* kName = "id.co.dadovuv.Kelvanta.SearchProvider";
constexpr const char* kPath = "/id/co/dadovuv/Kelvanta/SearchProvider";
constexpr const char* kGnome = "org.gnome.Shell.SearchProvider2";
constexpr double kMostRatio = 0.3;
constexpr long kMostRssKib = 30 * 1024;

struct Query {
  const char* label;
  std::vector<const char*> terms;    // as GNOME Shell sends them
  std::vector<const char*> command;  // the same query for kelvanta-cari
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

double Seconds(gint64 since) {
  return static_cast<double>(g_get_monotonic_time() - since) / G_USEC_PER_SEC;
}

// The answer's ids, or nothing when the call failed.
std::vector<std::string> Answer(GDBusConnection* bus, const Query& query) {
  GVariantBuilder terms;
  g_variant_builder_init(&terms, G_VARIANT_TYPE("as"));
  for (const char* term : query.terms) g_variant_builder_add(&terms, "s", term);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kName, kPath, kGnome, "GetInitialResultSet", g_variant_new("(as)", &terms),
      G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, &error);
  std::vector<std::string> ids;
  if (reply == nullptr) {
    std::fprintf(stderr, "GetInitialResultSet: %s\n", error->message);
    g_error_free(error);
    return ids;
  }
  GVariantIter* iter = nullptr;
  g_variant_get(reply, "(as)", &iter);
  const gchar* id = nullptr;
  while (g_variant_iter_next(iter, "&s", &id)) ids.emplace_back(id);
  g_variant_iter_free(iter);
  g_variant_unref(reply);
  return ids;
}

bool Metas(GDBusConnection* bus, const std::vector<std::string>& ids, std::size_t most = 5) {
  GVariantBuilder wanted;
  g_variant_builder_init(&wanted, G_VARIANT_TYPE("as"));
  for (std::size_t i = 0; i < ids.size() && i < most; ++i) {
    g_variant_builder_add(&wanted, "s", ids[i].c_str());
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kName, kPath, kGnome, "GetResultMetas", g_variant_new("(as)", &wanted),
      G_VARIANT_TYPE("(aa{sv})"), G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, nullptr);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

// One whole run of the command; its time, or -1 when it failed.
double Command(const Query& query) {
  std::vector<std::string> arguments{KELVANTA_CARI};
  arguments.insert(arguments.end(), query.command.begin(), query.command.end());
  const test_files::TimedRun run = test_files::RunTimed(arguments, KELVANTA_DATA_DIR);
  // 0: found, 1: nothing found; both are answers.
  return run.status == 0 || run.status == 1 ? run.seconds : -1;
}

// A search sent without waiting for it, and when its answer came.
struct Pending {
  gint64 sent = 0;
  gint64 answered = 0;
  bool failed = false;
};

void SendLong(GDBusConnection* bus, const std::vector<std::string>& terms, Pending* pending) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
  for (const std::string& term : terms) g_variant_builder_add(&builder, "s", term.c_str());
  pending->sent = g_get_monotonic_time();
  g_dbus_connection_call(
      bus, kName, kPath, kGnome, "GetInitialResultSet", g_variant_new("(as)", &builder),
      G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 60000, nullptr,
      +[](GObject* connection, GAsyncResult* result, gpointer data) {
        auto* pending = static_cast<Pending*>(data);
        GVariant* reply =
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, nullptr);
        pending->answered = g_get_monotonic_time();
        pending->failed = reply == nullptr;
        if (reply != nullptr) g_variant_unref(reply);
      },
      pending);
}

// A call answered at once by the service (no search), after everything
// sent before it on the same connection has reached the service.
void Barrier(GDBusConnection* bus) {
  GVariant* reply = g_dbus_connection_call_sync(bus, kName, kPath, "org.kde.krunner1", "Actions",
                                                nullptr, G_VARIANT_TYPE("(a(sss))"),
                                                G_DBUS_CALL_FLAGS_NONE, 60000, nullptr, nullptr);
  if (reply != nullptr) g_variant_unref(reply);
}

GDBusConnection* OtherClient(const std::string& address) {
  return g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
}

// What must not hold the service, each beside its baseline; false when a
// call failed or the long search was answered before the other client.
bool Unheld(const private_bus::Bus& bus, int runs) {
  bool ok = true;
  core::VerseStore store;
  core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  const std::vector<std::string> longest =
      long_search::Pieces(std::string(store.arabic.At(2, 282)));
  // Words most verses hold, so that no search could stop early on them.
  const char* const common[] = {"yang", "dan", "allah", "mereka", "kamu"};
  std::vector<std::string> flood_terms{"ayat"};
  for (int i = 0; i < 10000; ++i) flood_terms.emplace_back(common[i % 5]);
  std::vector<const char*> flood_pointers;
  for (const std::string& term : flood_terms) flood_pointers.push_back(term.c_str());
  const Query flood{"ayat + 10,000 words", flood_pointers, {}};
  const Query kursi{"ayat kursi", {"ayat", "kursi"}, {}};
  const Query reference{"2:255", {"2:255"}, {}};
  std::vector<std::string> many_ids;
  for (int i = 0; i < 40000; ++i) many_ids.push_back("2:255");

  GDBusConnection* other = OtherClient(bus.address());
  if (other == nullptr) return false;
  std::vector<double> flood_time, kursi_time, many_metas, five_metas, idle, meanwhile, long_time;
  for (int run = 0; run < runs; ++run) {
    gint64 start = g_get_monotonic_time();
    Answer(bus.connection(), flood);
    flood_time.push_back(Seconds(start));
    start = g_get_monotonic_time();
    ok = !Answer(bus.connection(), kursi).empty() && ok;
    kursi_time.push_back(Seconds(start));
    start = g_get_monotonic_time();
    ok = Metas(bus.connection(), many_ids, many_ids.size()) && ok;
    many_metas.push_back(Seconds(start));
    start = g_get_monotonic_time();
    ok = Metas(bus.connection(), many_ids) && ok;
    five_metas.push_back(Seconds(start));

    start = g_get_monotonic_time();
    ok = !Answer(other, reference).empty() && ok;
    idle.push_back(Seconds(start));
    // Timed from the long search's sending: a service that searched on its
    // main loop would answer the barrier, and so the other client, only
    // after the long search.
    Pending pending;
    SendLong(bus.connection(), longest, &pending);
    Barrier(bus.connection());
    ok = !Answer(other, reference).empty() && ok;
    const gint64 other_answered = g_get_monotonic_time();
    meanwhile.push_back(static_cast<double>(other_answered - pending.sent) / G_USEC_PER_SEC);
    while (pending.answered == 0) g_main_context_iteration(nullptr, TRUE);
    long_time.push_back(static_cast<double>(pending.answered - pending.sent) / G_USEC_PER_SEC);
    if (pending.failed || pending.answered < other_answered) ok = false;
  }
  g_object_unref(other);
  std::printf("%-34s %12s %12s %24s\n", "unheld (median of runs)", "measured", "baseline",
              "baseline is");
  std::printf("%-34s %10.2fms %10.2fms %24s\n", "ayat + 10,000 words: empty",
              Median(flood_time) * 1000, Median(kursi_time) * 1000, "ayat kursi");
  std::printf("%-34s %10.2fms %10.2fms %24s\n", "metas for 40,000 ids (first 100)",
              Median(many_metas) * 1000, Median(five_metas) * 1000, "metas for five");
  std::printf("%-34s %10.2fms %10.2fms %24s\n", "2:255 sent after a long search",
              Median(meanwhile) * 1000, Median(idle) * 1000, "2:255, service idle");
  std::printf("%-34s %10.2fms\n", "the long search (long_search.h)", Median(long_time) * 1000);
  return ok;
}

long RssKib(GPid pid) {
  gchar* status = nullptr;
  if (!g_file_get_contents(("/proc/" + std::to_string(pid) + "/status").c_str(), &status, nullptr,
                           nullptr)) {
    return -1;
  }
  const std::string text = Take(status);
  const std::size_t at = text.find("VmRSS:");
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + 6);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
      return 2;
    }
  }

  const std::string root = Take(g_dir_make_tmp("kelvanta-provider-bench-XXXXXX", nullptr));
  const std::string data = root + "/xdg/kelvanta";
  g_mkdir_with_parents(data.c_str(), 0755);
  for (const core::DataFile& file : core::kDataFiles) {
    const std::string from = std::string(KELVANTA_DATA_DIR) + "/" + file.name;
    if (symlink(from.c_str(), (data + "/" + file.name).c_str()) != 0) return 1;
  }
  gchar** environment = g_get_environ();
  environment = g_environ_setenv(environment, "XDG_DATA_HOME", (root + "/xdg").c_str(), TRUE);
  int status = 0;
  {
    private_bus::Bus bus(root, kName, KELVANTA_SEARCH_PROVIDER, environment);
    if (!bus.problem().empty()) {
      std::fprintf(stderr, "no private bus: %s\n", bus.problem().c_str());
      status = 1;
    } else {
      const Query queries[] = {
          {"Latin: quran kursi", {"quran", "kursi"}, {"kursi"}},
          {"one Arabic word",
           {"\xd8\xa7\xd9\x84\xd8\xb1\xd8\xad\xd9\x85\xd9\x86"},
           {"\xd8\xa7\xd9\x84\xd8\xb1\xd8\xad\xd9\x85\xd9\x86"}},
          {"reference: yasin 1", {"yasin", "1"}, {"yasin", "1"}},
          {"Arabic in Latin, 5 words",
           {"la", "taqnatu", "mir", "rahmatillah", "inna"},
           {"la", "taqnatu", "mir", "rahmatillah", "inna"}},
      };
      // Started by the bus, and every search folded once, before timing.
      for (const Query& query : queries) Answer(bus.connection(), query);
      std::printf("%-24s %12s %16s %14s %8s %8s\n", "query (median of runs)", "service",
                  "service+metas", "kelvanta-cari", "ratio", "< 0.3");
      for (const Query& query : queries) {
        std::vector<double> answer, with_metas, command;
        for (int run = 0; run < runs; ++run) {
          gint64 start = g_get_monotonic_time();
          const std::vector<std::string> ids = Answer(bus.connection(), query);
          answer.push_back(Seconds(start));
          start = g_get_monotonic_time();
          Metas(bus.connection(), Answer(bus.connection(), query));
          with_metas.push_back(Seconds(start));
          command.push_back(Command(query));
          if (ids.empty() || command.back() < 0) status = 1;
        }
        const double ratio = Median(with_metas) / Median(command);
        std::printf("%-24s %10.2fms %14.2fms %12.2fms %8.3f %8s\n", query.label,
                    Median(answer) * 1000, Median(with_metas) * 1000, Median(command) * 1000, ratio,
                    ratio < kMostRatio ? "yes" : "NO");
      }
      if (!Unheld(bus, runs)) {
        std::fprintf(stderr, "a call failed, or the long search held another client\n");
        status = 1;
      }
      const long rss = RssKib(bus.Owner(kName));
      std::printf("service VmRSS %ld KiB beside %ld KiB (30 MB): %s\n", rss, kMostRssKib,
                  rss > 0 && rss < kMostRssKib ? "under" : "OVER");
    }
  }
  g_strfreev(environment);
  test_files::RemoveTree(root);
  return status;
}
