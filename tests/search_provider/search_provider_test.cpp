// kelvanta-search-provider as the desktop meets it: started by a private
// session bus from a service file that names the built program, on the
// delivered data (in $XDG_DATA_HOME/kelvanta, as the reader sets it up),
// asked through GNOME Shell's and KRunner's interfaces. A stand-in takes the
// reader's place and records how it was started; the time without
// questions after which the service ends is shortened for the test.
#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/data_folder.h"
#include "core/scripture/verse_store.h"
#include "file_tree.h"
#include "long_search.h"
#include "private_bus.h"

namespace {

using test_files::Take;

constexpr const char* kName = "id.co.dadovuv.Kelvanta.SearchProvider";
constexpr const char* kPath = "/id/co/dadovuv/Kelvanta/SearchProvider";
constexpr const char* kGnome = "org.gnome.Shell.SearchProvider2";
constexpr const char* kKRunner = "org.kde.krunner1";

// The "&s" format lends pointers into the array, and emplace_back copies the text, so the result
// stays valid after the caller drops the array. The caller keeps its reference.
std::vector<std::string> Strings(GVariant* array) {
  std::vector<std::string> strings;
  GVariantIter iter;
  g_variant_iter_init(&iter, array);
  const gchar* text = nullptr;
  while (g_variant_iter_next(&iter, "&s", &text)) strings.emplace_back(text);
  return strings;
}

// Splits typed text into the list of words GNOME Shell's methods take. The result is a floating
// reference, which the g_variant_new call it is passed to takes over, so callers never release it.
GVariant* Terms(const std::string& typed) {
  GVariantBuilder terms;
  g_variant_builder_init(&terms, G_VARIANT_TYPE("as"));
  gchar** words = g_strsplit(typed.c_str(), " ", -1);
  for (gchar** word = words; *word != nullptr; ++word) {
    // Two spaces in a row, or one at either end, make g_strsplit return empty pieces; they are
    // left out, so "ayat  kursi" gives the two words "ayat" and "kursi".
    if (**word != '\0') g_variant_builder_add(&terms, "s", *word);
  }
  g_strfreev(words);
  return g_variant_builder_end(&terms);
}

// Returns a floating reference, like Terms. The builder is told its type beforehand, so an empty
// list still makes a valid empty array of strings, which the subsearch test sends as a previous
// answer.
GVariant* Ids(const std::vector<std::string>& ids) {
  GVariantBuilder array;
  g_variant_builder_init(&array, G_VARIANT_TYPE("as"));
  for (const std::string& id : ids) g_variant_builder_add(&array, "s", id.c_str());
  return g_variant_builder_end(&array);
}

class SearchProviderTest : public testing::Test {
 protected:
  void SetUp() override { StartBus("60000"); }

  void StartBus(const char* timeout_ms) {
    bus_.reset();
    if (root_.empty()) {
      root_ = Take(g_dir_make_tmp("kelvanta-provider-XXXXXX", nullptr));
      ASSERT_FALSE(root_.empty());
      const std::string data = root_ + "/xdg/kelvanta";
      ASSERT_EQ(g_mkdir_with_parents(data.c_str(), 0755), 0);
      ASSERT_EQ(g_mkdir_with_parents((root_ + "/home").c_str(), 0755), 0);
      for (const core::DataFile& file : core::kDataFiles) {
        const std::string from = std::string(KELVANTA_DATA_DIR) + "/" + file.name;
        ASSERT_EQ(symlink(from.c_str(), (data + "/" + file.name).c_str()), 0);
      }
    }
    gchar** environment = g_get_environ();
    environment = g_environ_setenv(environment, "HOME", (root_ + "/home").c_str(), TRUE);
    environment = g_environ_setenv(environment, "XDG_DATA_HOME", (root_ + "/xdg").c_str(), TRUE);
    environment =
        g_environ_setenv(environment, "KELVANTA_SEARCH_PROVIDER_READER", STAND_IN_READER, TRUE);
    environment =
        g_environ_setenv(environment, "KELVANTA_SEARCH_PROVIDER_TIMEOUT_MS", timeout_ms, TRUE);
    environment = g_environ_setenv(environment, "KELVANTA_RECORD_TO", Record().c_str(), TRUE);
    environment = g_environ_unsetenv(environment, "DESKTOP_STARTUP_ID");
    bus_ = std::make_unique<private_bus::Bus>(root_, kName, KELVANTA_SEARCH_PROVIDER, environment);
    g_strfreev(environment);
    ASSERT_EQ(bus_->problem(), "");
  }

  // Runs even when SetUp failed, so both the bus and the folder may be absent. The log is read
  // while the bus object still exists, and the folder goes last because the bus was set up in it.
  void TearDown() override {
    if (bus_) {
      const std::string log = bus_->Log();
      EXPECT_EQ(log.find("WARNING **"), std::string::npos) << log;
      EXPECT_EQ(log.find("CRITICAL **"), std::string::npos) << log;
    }
    bus_.reset();
    if (!root_.empty()) test_files::RemoveTree(root_);
  }

  std::string Record() const { return root_ + "/record"; }

  // A method of the provider, which the bus starts when it is not running.
  GVariant* Call(const char* interface, const char* method, GVariant* parameters,
                 const char* reply_type) {
    GError* error = nullptr;
    // Takes over the floating parameters and waits up to 20 seconds. A reply of a type other than
    // reply_type counts as an error too, so callers can unpack what they get without checking its
    // type.
    GVariant* reply = g_dbus_connection_call_sync(bus_->connection(), kName, kPath, interface,
                                                  method, parameters, G_VARIANT_TYPE(reply_type),
                                                  G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, &error);
    // This failure does not end the test: null is returned and each caller has to check for it. A
    // reply that is not null belongs to the caller.
    EXPECT_NE(reply, nullptr) << method << ": " << (error != nullptr ? error->message : "");
    if (error != nullptr) g_error_free(error);
    return reply;
  }

  // A failed call gives an empty list, with the failure already noted by Call. The reply is a
  // tuple around the array, hence the child at index 0, which is a reference of its own to
  // release.
  std::vector<std::string> Initial(const std::string& typed) {
    GVariant* reply =
        Call(kGnome, "GetInitialResultSet", g_variant_new("(@as)", Terms(typed)), "(as)");
    if (reply == nullptr) return {};
    GVariant* ids = g_variant_get_child_value(reply, 0);
    std::vector<std::string> result = Strings(ids);
    g_variant_unref(ids);
    g_variant_unref(reply);
    return result;
  }

  // The parts of a KRunner match the tests compare; the texts, icon and properties in the reply
  // are skipped when it is read.
  struct Match {
    std::string id;
    int type = 0;
    double relevance = 0;
  };
  // KRunner sends the typed text whole, where GNOME Shell sends words, so comparing this with
  // Initial also checks that both ways of asking are understood alike.
  std::vector<Match> Matches(const std::string& typed) {
    GVariant* reply =
        Call(kKRunner, "Match", g_variant_new("(s)", typed.c_str()), "(a(sssida{sv}))");
    std::vector<Match> matches;
    if (reply == nullptr) return matches;
    GVariantIter* iter = nullptr;
    // Reading an array this way allocates an iterator, which must be freed besides the reply.
    g_variant_get(reply, "(a(sssida{sv}))", &iter);
    const gchar* id = nullptr;
    gint32 type = 0;
    double relevance = 0;
    // A nullptr skips that field. The id is borrowed from the reply and copied into the Match, so
    // the reply may be released after the loop.
    while (g_variant_iter_next(iter, "(&s&s&sid@a{sv})", &id, nullptr, nullptr, &type, &relevance,
                               nullptr)) {
      matches.push_back({id, type, relevance});
    }
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return matches;
  }

  // The record the stand-in reader writes, once it has written all of it.
  std::string Recorded(std::size_t lines) {
    std::string text;
    // The reader is a process of its own and may write after the call has returned, so the file is
    // polled: 500 tries 20 ms apart, about 10 seconds. On timeout the text read so far is
    // returned, and the caller's comparison shows what was missing.
    for (int i = 0; i < 500; ++i) {
      gchar* contents = nullptr;
      if (g_file_get_contents(Record().c_str(), &contents, nullptr, nullptr)) {
        text = Take(contents);
        // Counting line ends keeps a half-written record from being taken: when 4 lines are asked
        // for, a file with 3 is read again.
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
      }
      g_usleep(20000);
    }
    // Removed so that the next call waits for the next start of the reader instead of reading this
    // record again.
    g_remove(Record().c_str());
    return text;
  }

  // Whether the service is gone from the bus, and gone or only left for
  // the bus to reap, within ten seconds.
  bool Ended(GPid service) {
    auto ended = [&] {
      if (bus_->Owner(kName) != 0) return false;
      gchar* stat = nullptr;
      if (!g_file_get_contents(("/proc/" + std::to_string(service) + "/stat").c_str(), &stat,
                               nullptr, nullptr)) {
        return true;
      }
      const std::string state = Take(stat);
      const std::size_t close = state.rfind(')');
      return close != std::string::npos && state.substr(close + 2, 1) == "Z";
    };
    for (int i = 0; i < 500; ++i) {
      if (ended()) return true;
      g_usleep(20000);
    }
    return false;
  }

  // Another client of the bus, with a connection of its own.
  GDBusConnection* OtherClient() {
    GError* error = nullptr;
    GDBusConnection* other = g_dbus_connection_new_for_address_sync(
        bus_->address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    EXPECT_NE(other, nullptr) << (error != nullptr ? error->message : "");
    if (error != nullptr) g_error_free(error);
    return other;
  }

  std::string root_;
  std::unique_ptr<private_bus::Bus> bus_;
};

// Calls sent without waiting, and their answers in the order they arrive
// on this thread's main context.
class Arrivals {
 public:
  ~Arrivals() {
    for (auto& [label, reply] : replies_) {
      if (reply != nullptr) g_variant_unref(reply);
    }
  }

  void Send(GDBusConnection* connection, const char* interface, const char* method,
            GVariant* parameters, const char* reply_type, const std::string& label) {
    auto* sent = new Sent{this, label};
    g_dbus_connection_call(connection, kName, kPath, interface, method, parameters,
                           G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE, 60000, nullptr,
                           OnAnswer, sent);
  }

  // Runs the main context until `label` has its answer.
  void WaitFor(const std::string& label) {
    while (replies_.count(label) == 0) g_main_context_iteration(nullptr, TRUE);
  }

  // Where the answer came among all (0 first).
  std::size_t Place(const std::string& label) const {
    return std::find(order_.begin(), order_.end(), label) - order_.begin();
  }
  // The answer's ids (as or the ids of KRunner's matches); the call's
  // error is kept apart.
  std::vector<std::string> Ids(const std::string& label) const {
    GVariant* reply = replies_.at(label);
    std::vector<std::string> ids;
    if (reply == nullptr) return ids;
    GVariant* array = g_variant_get_child_value(reply, 0);
    GVariantIter iter;
    g_variant_iter_init(&iter, array);
    GVariant* item = nullptr;
    while ((item = g_variant_iter_next_value(&iter)) != nullptr) {
      if (g_variant_is_of_type(item, G_VARIANT_TYPE_STRING)) {
        ids.emplace_back(g_variant_get_string(item, nullptr));
      } else if (g_variant_is_of_type(item, G_VARIANT_TYPE_TUPLE)) {
        GVariant* id = g_variant_get_child_value(item, 0);
        ids.emplace_back(g_variant_get_string(id, nullptr));
        g_variant_unref(id);
      }
      g_variant_unref(item);
    }
    g_variant_unref(array);
    return ids;
  }
  std::size_t Children(const std::string& label) const {
    GVariant* reply = replies_.at(label);
    if (reply == nullptr) return 0;
    GVariant* array = g_variant_get_child_value(reply, 0);
    const std::size_t children = g_variant_n_children(array);
    g_variant_unref(array);
    return children;
  }
  const std::string& Error(const std::string& label) const { return errors_.at(label); }

 private:
  struct Sent {
    Arrivals* arrivals;
    std::string label;
  };
  static void OnAnswer(GObject* connection, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Sent> sent(static_cast<Sent*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &error);
    sent->arrivals->errors_[sent->label] = error != nullptr ? error->message : "";
    if (error != nullptr) g_error_free(error);
    sent->arrivals->replies_[sent->label] = reply;
    sent->arrivals->order_.push_back(sent->label);
  }

  std::vector<std::string> order_;
  std::map<std::string, GVariant*> replies_;
  std::map<std::string, std::string> errors_;
};

// كرسيه of 2:255, typed without its marks.
constexpr const char* kKursi = "\xd9\x83\xd8\xb1\xd8\xb3\xd9\x8a\xd9\x87";

// A search the provider takes long over, many times longer than any quick
// question (long_search.h), as GNOME's terms; it finds the longest verse.
std::string LongSearch() {
  core::VerseStore store;
  core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  std::string typed;
  for (const std::string& piece : long_search::Pieces(std::string(store.arabic.At(2, 282)))) {
    typed += (typed.empty() ? "" : " ") + piece;
  }
  return typed;
}

// Both desktops get the same verses; what is not clearly meant for the
// provider gets nothing, references come first and as exact matches, and
// no answer holds more than 30 verses.
TEST_F(SearchProviderTest, AnswersWhatIsMeantForItAndNothingElse) {
  struct Case {
    const char* typed;
    std::vector<std::string> must;      // among the first results, in this order
    std::vector<std::string> must_not;  // anywhere
    bool references;
  };
  const Case cases[] = {
      {"2:255", {"2:255"}, {"2:256"}, true},
      {"yasin 1", {"36:1"}, {"36:2"}, true},
      {"surat yusuf 54", {"12:54"}, {}, true},
      {"qs 2:255-256", {"2:255", "2:256"}, {"2:257"}, true},
      {"juz 30", {"78:1", "78:2"}, {"77:50"}, true},
      {"ayat kursi", {"2:255"}, {"2:256", "38:34"}, true},
      {"ayatul kursi", {"2:255"}, {"2:256"}, true},
      {"tiga qul", {"112:1", "112:2"}, {"111:5"}, true},
      {"qulhu", {"112:1", "112:2", "112:3", "112:4"}, {"113:1"}, true},
      {"juz amma", {"78:1", "78:2"}, {"77:50"}, true},
      {"QS. Al-Baqarah [2]: 255", {"2:255"}, {"2:256"}, true},
      {"2:256 2:255", {"2:255", "2:256"}, {}, true},
      {"quran kursi", {"2:255"}, {}, false},
      {"quran sabar", {"2:45"}, {}, false},
      {"quran yasin", {"36:1", "36:2"}, {}, true},
      // كُرْسِيُّهُ of 2:255, typed without its marks.
      {"\xd9\x83\xd8\xb1\xd8\xb3\xd9\x8a\xd9\x87", {"2:255"}, {}, false},
      // يَٰٓأَيُّهَا written the everyday way, in two words.
      {"\xd9\x8a\xd8\xa7 \xd8\xa3\xd9\x8a\xd9\x87\xd8\xa7", {"2:21"}, {}, false},
      {"dan", {}, {}, false},
      {"file", {}, {}, false},
      {"36", {}, {}, false},
      {"yasin", {}, {}, false},
      {"ayat", {}, {}, false},
      {"surat xyz 5", {}, {}, false},
      {"yasin 99", {}, {}, false},
      {"\xd8\xa7", {}, {}, false},  // one Arabic letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::vector<std::string> gnome = Initial(c.typed);
    const std::vector<Match> krunner = Matches(c.typed);
    std::vector<std::string> krunner_ids;
    for (const Match& match : krunner) krunner_ids.push_back(match.id);
    EXPECT_EQ(gnome, krunner_ids);
    EXPECT_LE(gnome.size(), 30u);
    if (c.must.empty()) {
      EXPECT_EQ(gnome, std::vector<std::string>{});
    }
    for (std::size_t i = 0; i < c.must.size(); ++i) {
      EXPECT_NE(std::find(gnome.begin(), gnome.end(), c.must[i]), gnome.end()) << c.must[i];
      if (c.references && i < gnome.size()) {
        EXPECT_EQ(gnome[i], c.must[i]);
      }
    }
    for (const std::string& id : c.must_not) {
      EXPECT_EQ(std::find(gnome.begin(), gnome.end(), id), gnome.end()) << id;
    }
    if (!krunner.empty()) {
      EXPECT_EQ(krunner.front().type, c.references ? 100 : 30);
      for (std::size_t i = 1; i < krunner.size(); ++i) {
        EXPECT_LE(krunner[i].relevance, krunner[i - 1].relevance);
      }
    }
  }
  // "quran yasin": the surah by name fills the answer before any word found.
  const std::vector<std::string> named = Initial("quran yasin");
  ASSERT_EQ(named.size(), 30u);
  EXPECT_EQ(named.back(), "36:30");
}

// The provider's answer is the search command's for the same words.
TEST_F(SearchProviderTest, FindsWhatTheSearchCommandFinds) {
  struct Case {
    const char* typed;
    std::vector<const char*> command;
  };
  const Case cases[] = {
      {"quran kursi", {"kursi"}},
      {"ayat kursi", {"ayat", "kursi"}},
      {"quran sabar shalat", {"sabar", "shalat"}},
      {"\xd9\x83\xd8\xb1\xd8\xb3\xd9\x8a\xd9\x87", {"\xd9\x83\xd8\xb1\xd8\xb3\xd9\x8a\xd9\x87"}},
      {"surat al-kahfi 10", {"surat", "al-kahfi", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<gchar*> argv{const_cast<gchar*>(KELVANTA_CARI), const_cast<gchar*>("--json"),
                             const_cast<gchar*>("--folder"), const_cast<gchar*>(KELVANTA_DATA_DIR)};
    for (const char* word : c.command) argv.push_back(const_cast<gchar*>(word));
    argv.push_back(nullptr);
    gchar* out = nullptr;
    ASSERT_TRUE(g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr,
                             nullptr, &out, nullptr, nullptr, nullptr));
    std::vector<std::string> expected;
    gchar** lines = g_strsplit(out, "\n", -1);
    g_free(out);
    for (gchar** line = lines; *line != nullptr && expected.size() < 30; ++line) {
      int surah = 0, verse = 0;
      if (std::sscanf(*line, "{\"surah\":%d,\"verse\":%d", &surah, &verse) == 2) {
        expected.push_back(std::to_string(surah) + ":" + std::to_string(verse));
      }
    }
    g_strfreev(lines);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Initial(c.typed), expected);
  }
}

// More typed keeps those of the previous verses still found; a previous
// answer that cannot hold the new one (empty, or a reference) is not kept.
TEST_F(SearchProviderTest, SubsearchNarrowsThePreviousResults) {
  struct Case {
    std::vector<std::string> previous;
    const char* typed;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"1:1", "2:255", "38:34"}, "quran kursi", {"2:255", "38:34"}},
      {{"1:1", "2:255"}, "quran kursi", {"2:255"}},
      {{"1:1", "38:34"}, "ayat kursi", {"2:255"}},
      {{"2:45", "2:153"}, "quran sabar shalat", {"2:45", "2:153"}},
      {{}, "quran kursi", Initial("quran kursi")},
      {{"2:25"}, "2:255", {"2:255"}},
      {{"2:255"}, "dan", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    GVariant* reply = Call(kGnome, "GetSubsearchResultSet",
                           g_variant_new("(@as@as)", Ids(c.previous), Terms(c.typed)), "(as)");
    ASSERT_NE(reply, nullptr);
    GVariant* ids = g_variant_get_child_value(reply, 0);
    EXPECT_EQ(Strings(ids), c.expected);
    g_variant_unref(ids);
    g_variant_unref(reply);
  }
}

TEST_F(SearchProviderTest, ResultMetasNameDescribeAndCopyTheVerse) {
  core::VerseStore store;
  core::LoadVerseStore(KELVANTA_DATA_DIR, store);
  const std::string arabic(store.arabic.At(2, 255));
  const std::string translation(store.translation.At(2, 255));

  ASSERT_EQ(Initial("quran kursi").front(), "2:255");
  GVariant* reply = Call(kGnome, "GetResultMetas",
                         g_variant_new("(@as)", Ids({"2:255", "36:1", "115:1"})), "(aa{sv})");
  ASSERT_NE(reply, nullptr);
  GVariant* metas = g_variant_get_child_value(reply, 0);
  ASSERT_EQ(g_variant_n_children(metas), 2u);  // no verse is named 115:1

  GVariantDict meta;
  GVariant* entry0 = g_variant_get_child_value(metas, 0);
  g_variant_dict_init(&meta, entry0);
  g_variant_unref(entry0);
  const gchar* text = nullptr;
  ASSERT_TRUE(g_variant_dict_lookup(&meta, "id", "&s", &text));
  EXPECT_STREQ(text, "2:255");
  ASSERT_TRUE(g_variant_dict_lookup(&meta, "name", "&s", &text));
  EXPECT_STREQ(text, "QS. Al Baqarah [2]: 255");
  ASSERT_TRUE(g_variant_dict_lookup(&meta, "clipboardText", "&s", &text));
  EXPECT_EQ(text, arabic + "\n" + translation + "\n(QS. Al Baqarah [2]: 255)");
  // The stretch of the long translation that shows the matched word.
  ASSERT_TRUE(g_variant_dict_lookup(&meta, "description", "&s", &text));
  const std::string description = text;
  EXPECT_NE(description.find("Kursi"), std::string::npos) << description;
  EXPECT_LT(description.size(), 200u);
  EXPECT_EQ(description.rfind("\xE2\x80\xA6", 0), 0u) << description;
  GVariant* icon_data = g_variant_dict_lookup_value(&meta, "icon", nullptr);
  ASSERT_NE(icon_data, nullptr);
  GIcon* icon = g_icon_deserialize(icon_data);
  ASSERT_TRUE(G_IS_THEMED_ICON(icon));
  EXPECT_STREQ(g_themed_icon_get_names(G_THEMED_ICON(icon))[0], "kelvanta");
  g_object_unref(icon);
  g_variant_unref(icon_data);
  g_variant_dict_clear(&meta);

  // A verse of no search shows its translation from the start.
  GVariant* entry1 = g_variant_get_child_value(metas, 1);
  g_variant_dict_init(&meta, entry1);
  g_variant_unref(entry1);
  ASSERT_TRUE(g_variant_dict_lookup(&meta, "description", "&s", &text));
  EXPECT_EQ(text, std::string(store.translation.At(36, 1)));
  g_variant_dict_clear(&meta);
  g_variant_unref(metas);
  g_variant_unref(reply);
}

// The reader is started as `kelvanta S:V` in the home folder, with no
// shell; GNOME's timestamp goes with it as a startup notification id.
TEST_F(SearchProviderTest, ChosenVersesStartTheReaderThere) {
  // The record begins with the folder the reader was started in, then the program, then its
  // argument, each on a line. This is the shared beginning of all three records below.
  const std::string home = root_ + "/home\n" + STAND_IN_READER + "\n";
  GVariant* reply = Call(kGnome, "ActivateResult",
                         g_variant_new("(s@asu)", "2:255", Terms("ayat kursi"), 4242u), "()");
  if (reply != nullptr) g_variant_unref(reply);
  const std::string activated = Recorded(4);
  // Four lines are expected here, the last being the startup id. Its beginning and its _TIME4242
  // end are checked and the middle is left open.
  EXPECT_EQ(activated.rfind(home + "2:255\nDESKTOP_STARTUP_ID=", 0), 0u) << activated;
  EXPECT_NE(activated.find("_TIME4242\n"), std::string::npos) << activated;

  // With timestamp 0 no startup id is expected: the record must equal three lines exactly, so a
  // fourth one already written would fail the comparison.
  reply = Call(kGnome, "LaunchSearch", g_variant_new("(@asu)", Terms("yasin 1"), 0u), "()");
  if (reply != nullptr) g_variant_unref(reply);
  EXPECT_EQ(Recorded(3), home + "36:1\n");

  // The second argument of Run names an action; it is empty because the provider offers none, as
  // the Actions call below confirms.
  reply = Call(kKRunner, "Run", g_variant_new("(ss)", "114:6", ""), "()");
  if (reply != nullptr) g_variant_unref(reply);
  EXPECT_EQ(Recorded(3), home + "114:6\n");

  reply = Call(kKRunner, "Actions", nullptr, "(a(sss))");
  ASSERT_NE(reply, nullptr);
  GVariant* actions = g_variant_get_child_value(reply, 0);
  EXPECT_EQ(g_variant_n_children(actions), 0u);
  g_variant_unref(actions);
  g_variant_unref(reply);
}

// Without questions for its inactivity timeout the service ends by itself;
// a question meanwhile keeps it up.
TEST_F(SearchProviderTest, EndsByItselfWhenNobodyAsks) {
  StartBus("2000");
  EXPECT_EQ(Initial("2:255"), std::vector<std::string>{"2:255"});
  const GPid service = bus_->Owner(kName);
  ASSERT_NE(service, 0);
  g_usleep(1200 * 1000);
  EXPECT_EQ(Initial("yasin 1"), std::vector<std::string>{"36:1"});
  g_usleep(1200 * 1000);
  EXPECT_EQ(bus_->Owner(kName), service) << "ended while it was still asked";
  // Gone, or only left for the bus to reap.
  EXPECT_TRUE(Ended(service)) << "still running";
}

// One client's long searches never keep another client waiting: the other
// client's search, metadata and match all arrive before the first long
// answer. Of a flood from one client, the search running and the newest
// one are worked on; those between get an empty answer at once.
TEST_F(SearchProviderTest, AnswersOthersWhileOneClientFloodsIt) {
  const std::string longest = LongSearch();
  ASSERT_FALSE(Initial(kKursi).empty());  // started, the Arabic text folded
  GDBusConnection* other = OtherClient();
  ASSERT_NE(other, nullptr);
  Arrivals arrivals;
  const std::vector<std::string> flood{"long 1", "long 2", "long 3", "long 4"};
  for (const std::string& label : flood) {
    arrivals.Send(bus_->connection(), kGnome, "GetInitialResultSet",
                  g_variant_new("(@as)", Terms(longest)), "(as)", label);
  }
  // Answered after the flood has reached the service.
  arrivals.Send(bus_->connection(), kKRunner, "Actions", nullptr, "(a(sss))", "actions");
  arrivals.WaitFor("actions");
  arrivals.Send(other, kGnome, "GetInitialResultSet", g_variant_new("(@as)", Terms("2:255")),
                "(as)", "other search");
  arrivals.Send(other, kGnome, "GetResultMetas", g_variant_new("(@as)", Ids({"2:255"})), "(aa{sv})",
                "other metas");
  arrivals.Send(other, kKRunner, "Match", g_variant_new("(s)", "yasin 1"), "(a(sssida{sv}))",
                "other match");
  for (const std::string& label : flood) arrivals.WaitFor(label);
  for (const char* label : {"other search", "other metas", "other match"}) {
    arrivals.WaitFor(label);
    EXPECT_LT(arrivals.Place(label), arrivals.Place("long 1")) << label;
  }
  EXPECT_EQ(arrivals.Ids("other search"), std::vector<std::string>{"2:255"});
  EXPECT_EQ(arrivals.Children("other metas"), 1u);
  EXPECT_EQ(arrivals.Ids("other match"), std::vector<std::string>{"36:1"});
  EXPECT_EQ(arrivals.Ids("long 1"), std::vector<std::string>{"2:282"});
  EXPECT_EQ(arrivals.Ids("long 2"), std::vector<std::string>{});
  EXPECT_EQ(arrivals.Ids("long 3"), std::vector<std::string>{});
  EXPECT_EQ(arrivals.Ids("long 4"), std::vector<std::string>{"2:282"});
  EXPECT_LT(arrivals.Place("long 2"), arrivals.Place("actions"));
  g_object_unref(other);
}

// A search launched (a result chosen) behind a long search still starts
// the reader when more typing follows it; the typing gets no answer.
TEST_F(SearchProviderTest, AChosenSearchIsNotDroppedForLaterTyping) {
  ASSERT_FALSE(Initial(kKursi).empty());  // started, the Arabic text folded
  Arrivals arrivals;
  arrivals.Send(bus_->connection(), kGnome, "GetInitialResultSet",
                g_variant_new("(@as)", Terms(LongSearch())), "(as)", "long");
  arrivals.Send(bus_->connection(), kGnome, "LaunchSearch",
                g_variant_new("(@asu)", Terms("yasin 1"), 0u), "()", "launch");
  arrivals.Send(bus_->connection(), kGnome, "GetInitialResultSet",
                g_variant_new("(@as)", Terms("2:255")), "(as)", "typed after");
  for (const char* label : {"long", "launch", "typed after"}) arrivals.WaitFor(label);
  EXPECT_EQ(arrivals.Ids("typed after"), std::vector<std::string>{});
  EXPECT_LT(arrivals.Place("typed after"), arrivals.Place("launch"));
  EXPECT_EQ(Recorded(3), root_ + "/home\n" + STAND_IN_READER + "\n36:1\n");
}

// SIGTERM or SIGINT ends the service while it works on a search, without
// waiting for it: the search's caller gets no answer.
TEST_F(SearchProviderTest, SignalsEndItWhileItSearches) {
  const std::string longest = LongSearch();
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    ASSERT_FALSE(Initial(kKursi).empty());  // started, the Arabic text folded
    const GPid service = bus_->Owner(kName);
    ASSERT_NE(service, 0);
    Arrivals arrivals;
    arrivals.Send(bus_->connection(), kGnome, "GetInitialResultSet",
                  g_variant_new("(@as)", Terms(longest)), "(as)", "long");
    arrivals.Send(bus_->connection(), kKRunner, "Actions", nullptr, "(a(sss))", "actions");
    arrivals.WaitFor("actions");
    ASSERT_EQ(kill(service, signal), 0);
    arrivals.WaitFor("long");
    EXPECT_NE(arrivals.Error("long"), "");
    EXPECT_TRUE(Ended(service)) << "still running";
  }
}

// Too much typed is refused at once with an empty answer; metadata is
// given for the first 100 ids asked; a word typed again counts once.
TEST_F(SearchProviderTest, BoundsWhatOneCallCosts) {
  std::string words_601 = "ayat";
  for (int i = 0; i < 600; ++i) words_601 += " kursi";
  const std::string characters_4001 = "ayat " + std::string(3996, 'k');
  for (const std::string& typed : {words_601, characters_4001}) {
    EXPECT_EQ(Initial(typed), std::vector<std::string>{});
    EXPECT_TRUE(Matches(typed).empty());
  }
  // "ayat kursi" alone is the passage's name; the word said again after
  // the trigger word is searched once, as "quran kursi" is.
  std::string words_600 = "ayat";
  for (int i = 0; i < 599; ++i) words_600 += " kursi";
  EXPECT_EQ(Initial(words_600), Initial("quran kursi"));
  EXPECT_FALSE(Initial("quran kursi").empty());

  std::vector<std::string> many;
  for (int surah = 2; surah <= 4; ++surah) {
    for (int verse = 1; verse <= 170; ++verse) {
      many.push_back(std::to_string(surah) + ":" + std::to_string(verse));
    }
  }
  for (int i = 0; i < 40000; ++i) many.push_back("2:255");
  GVariant* reply = Call(kGnome, "GetResultMetas", g_variant_new("(@as)", Ids(many)), "(aa{sv})");
  ASSERT_NE(reply, nullptr);
  GVariant* metas = g_variant_get_child_value(reply, 0);
  EXPECT_EQ(g_variant_n_children(metas), 100u);
  g_variant_unref(metas);
  g_variant_unref(reply);
  EXPECT_EQ(Initial("2:255"), std::vector<std::string>{"2:255"});  // still on the bus
}

// An id that is no verse of the catalogue, or not written as the provider
// writes ids, starts no reader, from either desktop's call.
TEST_F(SearchProviderTest, ForgedIdsStartNothing) {
  const char* forged[] = {"../../etc/passwd", "2:999",         "",       "115:1",  "0:1", "02:255",
                          "2:255 ",           "2:255\n--help", "-2:255", "2:+255", ":",   "2:"};
  for (const char* id : forged) {
    SCOPED_TRACE(id);
    GVariant* reply =
        Call(kGnome, "ActivateResult", g_variant_new("(s@asu)", id, Terms("ayat kursi"), 0u), "()");
    if (reply != nullptr) g_variant_unref(reply);
    reply = Call(kKRunner, "Run", g_variant_new("(ss)", id, ""), "()");
    if (reply != nullptr) g_variant_unref(reply);
  }
  // A true id, after them all: the only start recorded.
  GVariant* reply = Call(kKRunner, "Run", g_variant_new("(ss)", "114:6", ""), "()");
  if (reply != nullptr) g_variant_unref(reply);
  EXPECT_EQ(Recorded(3), root_ + "/home\n" + STAND_IN_READER + "\n114:6\n");
}

}  // namespace
