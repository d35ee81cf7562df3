// `kelvanta-cari` as a whole process: exit status and messages, the data
// folder it picks and checks, the JSON Lines it writes, the marking on a
// terminal, and `--persis` against fixed rows of the search window.
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <json-glib/json-glib.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/product/data_files.h"
#include "file_tree.h"
#include "run_to_end.h"

namespace {

using test_files::Outcome;
using test_files::RemoveTree;
using test_files::Take;

const std::string kTranslationFile = core::DataFileName(core::DataFileRole::kTranslation);
const std::string kArabicFile = core::DataFileName(core::DataFileRole::kArabic);
const std::string kHeadingsFile = core::DataFileName(core::DataFileRole::kHeadings);

class CariTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = Take(realpath(Take(g_dir_make_tmp("kelvanta-cari-XXXXXX", nullptr)).c_str(), nullptr));
    ASSERT_FALSE(root_.empty());
    ASSERT_EQ(g_mkdir(Path("home").c_str(), 0755), 0);
    ASSERT_EQ(g_mkdir(Path("empty").c_str(), 0755), 0);
    environment_ = g_environ_setenv(g_get_environ(), "HOME", Path("home").c_str(), TRUE);
    environment_ = g_environ_setenv(environment_, "XDG_DATA_HOME", Path("home/data").c_str(), TRUE);
    environment_ = g_environ_unsetenv(environment_, "NO_COLOR");
  }
  void TearDown() override {
    g_strfreev(environment_);
    if (!root_.empty()) RemoveTree(root_);
  }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  // The command run in `directory` (the delivered data folder by default).
  Outcome Cari(std::vector<std::string> arguments,
               const std::string& directory = KELVANTA_DATA_DIR) {
    arguments.insert(arguments.begin(), KELVANTA_CARI);
    return test_files::RunToEnd(directory, arguments, environment_);
  }

  // A folder with copies of the three data files.
  std::string CopyOfData(const std::string& name) {
    const std::string folder = Path(name);
    EXPECT_EQ(g_mkdir_with_parents(folder.c_str(), 0755), 0);
    for (const core::DataFile& file : core::kDataFiles) {
      gchar* content = nullptr;
      gsize length = 0;
      EXPECT_TRUE(g_file_get_contents((std::string(KELVANTA_DATA_DIR) + "/" + file.name).c_str(),
                                      &content, &length, nullptr));
      EXPECT_TRUE(g_file_set_contents((folder + "/" + file.name).c_str(), content,
                                      static_cast<gssize>(length), nullptr));
      g_free(content);
    }
    return folder;
  }

  std::string root_;
  gchar** environment_ = nullptr;
};

bool Has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

TEST_F(CariTest, ExitStatusLikeGrepAndMessagesInIndonesian) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;  // a piece of stdout
    const char* err;  // a piece of stderr
  } cases[] = {
      {{"2:255"}, 0, "2:255  Al Baqarah\n", ""},
      {{"surat", "yusuf", "ayat", "54"}, 0, "12:54  Yusuf\n", ""},
      {{"yasin", "1-12"}, 0, "12 ayat ditemukan\n", ""},
      {{"sayang"}, 0, "ayat ditemukan\n", ""},
      {{"--cari", "yusuf"}, 0, "Yusuf", ""},  // the word, not surah 12
      {{"--cari", "zzqqj"}, 1, "Tidak ada ayat yang ditemukan\n", ""},
      // An Arabic word typed without marks: the stored words it matched,
      // marks and all, with their verse counts.
      {{"\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86"},
       0,
       "Kata tersimpan yang cocok (untuk pencarian persis):\n  "
       "\xD9\xB1\xD9\x84\xD8\xB1\xD9\x91\xD9\x8E\xD8\xAD\xD9\x92\xD9\x85\xD9\x8E\xD9\xB0"
       "\xD9\x86\xD9\x90  ",
       ""},
      // References as books print them, and passage names.
      {{"QS.", "Al-Baqarah", "[2]:", "255"}, 0, "2:255  Al Baqarah\n", ""},
      {{"al-baqarah", "255", "sampai", "257"}, 0, "3 ayat ditemukan\n", ""},
      {{"ayat", "kursi"}, 0, "2:255  Al Baqarah\n", ""},
      {{"juz30"}, 0, "78:1  ", ""},
      // A mistyped name: nothing found, and the names it is close to.
      {{"yasn"}, 1, "Tidak ada ayat yang ditemukan\n", "Mungkin maksud Anda: Yaasiin (36)\n"},
      {{"qadar"}, 1, "Tidak ada ayat yang ditemukan\n", "Mungkin maksud Anda: Al Qadr (97), "},
      // Names as Indonesians write them: an ASCII apostrophe for 'ain, g
      // for gh, a vowel put into the closing consonants, the number
      // before the name or again after it.
      {{"QS. Al-'Alaq: 1"}, 0, "96:1  Al 'Alaq\n", ""},
      {{"al-'alaq", "1-5"}, 0, "5 ayat ditemukan\n", ""},
      {{"al-'ankabut"}, 0, "29:1  Al 'Ankabuut\n", ""},
      {{"gafir"}, 0, "40:1  Al Mu'min\n", ""},
      {{"al-qadar"}, 0, "97:1  Al Qadr\n", ""},
      {{"QS.", "[2]", "Al-Baqarah:", "111"}, 0, "2:111  Al Baqarah\n", ""},
      {{"Al-Baqarah", "2:255"}, 0, "2:255  Al Baqarah\n", ""},
      {{"2:255", "sampai"}, 2, "", "kelvanta-cari: rentang \"2:255 sampai\" tidak dapat dibaca"},
      // Arabic typed in Latin letters, under its own heading.
      {{"la", "taqnatu", "min", "rahmatillah"},
       0,
       "Cocok dengan bacaan Latin:\n\n39:53  Az Zumar\n",
       ""},
      {{"--persis", "la", "taqnatu", "min", "rahmatillah"}, 1, "Tidak ada ayat", ""},
      {{"--version"}, 0, "kelvanta-cari 1.02\n", ""},
      {{"--help"}, 0, "Status keluar: 0", ""},
      {{"yusup", "3"},
       2,
       "",
       "kelvanta-cari: nama surat \"yusup\" tidak dikenal; yang paling mirip: Yusuf (12)"},
      {{"yusuf", "112"}, 2, "", "tidak punya ayat 112: ayatnya 1 sampai 111"},
      {{"juz", "31"}, 2, "", "juz 31 tidak ada"},
      {{}, 2, "", "tidak diberikan\nCoba 'kelvanta-cari --help'.\n"},
      {{"--salah"}, 2, "", "pilihan tidak dikenal: --salah"},
      {{"--folder"}, 2, "", "--folder memerlukan FOLDER"},
      {{"--folder", "/tidak/ada", "2:255"}, 2, "", "/tidak/ada: folder tidak ada"},
      // Control characters of a query are shown escaped.
      {{"surat", "x\x1b[2J"}, 2, "", "x\\x1b[2J"},
      // Too much typed is refused before anything else, even the folder.
      {std::vector<std::string>(601, "kursi"), 2, "", "kelvanta-cari: kueri terlalu panjang\n"},
      {{"--folder", "/tidak/ada", std::string(4001, 'k')}, 2, "", "kueri terlalu panjang"},
      // A word typed again counts once.
      {std::vector<std::string>(600, "\xd8\xa7\xd9\x84\xd9\x84\xd9\x87"), 0, "ayat ditemukan\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    const Outcome run = Cari(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Has(run.out, c.out)) << run.out.substr(0, 400);
    EXPECT_TRUE(Has(run.err, c.err)) << run.err;
    if (c.status == 2) {
      EXPECT_TRUE(run.out.empty());
    }
  }
}

// A reference answers exactly its verses, in reading order, each once;
// a hint is only for a word that could have been a surah's name.
TEST_F(CariTest, ReferencesAnswerTheirVersesInReadingOrder) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> verses;
  };
  const Case cases[] = {
      {{"2:256", "2:255"}, {"2:255", "2:256"}},
      {{"2:256-257,", "2:255-256"}, {"2:255", "2:256", "2:257"}},
      {{"tiga", "qul;", "al-ikhlas"},
       {"112:1", "112:2", "112:3", "112:4", "113:1", "113:2", "113:3", "113:4", "113:5", "114:1",
        "114:2", "114:3", "114:4", "114:5", "114:6"}},
      {{"ayat", "seribu", "dinar"}, {"65:2", "65:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    std::vector<std::string> arguments = {"--json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome run = Cari(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> verses;
    gchar** lines = g_strsplit(run.out.c_str(), "\n", -1);
    for (gchar** line = lines; *line != nullptr; ++line) {
      int surah = 0, verse = 0;
      if (std::sscanf(*line, "{\"surah\":%d,\"verse\":%d", &surah, &verse) == 2) {
        verses.push_back(std::to_string(surah) + ":" + std::to_string(verse));
      }
    }
    g_strfreev(lines);
    EXPECT_EQ(verses, c.verses);
  }
  const Outcome searched = Cari({"--cari", "yasn"});
  EXPECT_EQ(searched.status, 1);
  EXPECT_FALSE(Has(searched.err, "Mungkin")) << searched.err;
  const Outcome phrase = Cari({"yasn", "qqq"});
  EXPECT_EQ(phrase.status, 1);
  EXPECT_FALSE(Has(phrase.err, "Mungkin")) << phrase.err;
}

// The current folder when it holds the data, else the reader's own folder,
// else the installed data folder (none in a build tree); each file is
// checked against its digest before anything is read.
TEST_F(CariTest, PicksAndChecksTheDataFolder) {
  const Outcome nowhere = Cari({"2:255"}, Path("empty"));
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_TRUE(Has(nowhere.err, kTranslationFile + ": berkas data tidak ada")) << nowhere.err;

  CopyOfData("home/data/kelvanta");
  const Outcome own = Cari({"2:255"}, Path("empty"));
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_TRUE(Has(own.out, "2:255  Al Baqarah")) << own.out;

  const std::string damaged = CopyOfData("damaged");
  ASSERT_EQ(g_remove((damaged + "/" + kHeadingsFile).c_str()), 0);
  std::string text;
  {
    gchar* content = nullptr;
    ASSERT_TRUE(
        g_file_get_contents((damaged + "/" + kArabicFile).c_str(), &content, nullptr, nullptr));
    text = Take(content);
  }
  text[100] = 'x';
  ASSERT_TRUE(g_file_set_contents((damaged + "/" + kArabicFile).c_str(), text.data(),
                                  static_cast<gssize>(text.size()), nullptr));
  // The current folder no longer holds all three files, so --folder names it.
  const Outcome bad = Cari({"--folder", damaged, "2:255"}, Path("empty"));
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Has(bad.err, damaged + "/" + kArabicFile + ": berkas data sudah diubah")) << bad.err;
  EXPECT_TRUE(Has(bad.err, damaged + "/" + kHeadingsFile + ": berkas data tidak ada")) << bad.err;
  EXPECT_FALSE(Has(bad.err, kTranslationFile)) << bad.err;
  EXPECT_TRUE(bad.out.empty());
}

JsonObject* ParseLine(JsonParser* parser, const std::string& line) {
  GError* error = nullptr;
  if (!json_parser_load_from_data(parser, line.c_str(), -1, &error)) {
    ADD_FAILURE() << error->message << ": " << line;
    g_error_free(error);
    return nullptr;
  }
  JsonNode* root = json_parser_get_root(parser);
  if (!JSON_NODE_HOLDS_OBJECT(root)) return nullptr;
  return json_node_get_object(root);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line has no line end";
  return lines;
}

// Code points [start, end) of a UTF-8 text.
std::string CodePoints(const char* text, gint64 start, gint64 end) {
  const char* from = g_utf8_offset_to_pointer(text, start);
  return std::string(from, g_utf8_offset_to_pointer(text, end) - from);
}

TEST_F(CariTest, JsonLinesOneObjectPerVerseWithMatchesInCodePoints) {
  const Outcome run = Cari({"--json", "sayang"});
  ASSERT_EQ(run.status, 0) << run.err;
  // 58:22 by "berkasih-sayang", each piece between hyphens a word.
  EXPECT_EQ(run.err, "137 ayat ditemukan\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 137u);
  JsonParser* parser = json_parser_new();
  for (const std::string& line : lines) {
    JsonObject* verse = ParseLine(parser, line);
    ASSERT_NE(verse, nullptr);
    EXPECT_EQ(json_node_get_value_type(json_object_get_member(verse, "surah")), G_TYPE_INT64);
    EXPECT_EQ(json_node_get_value_type(json_object_get_member(verse, "verse")), G_TYPE_INT64);
    EXPECT_GE(json_object_get_int_member(verse, "verse"), 1);
    EXPECT_FALSE(std::string(json_object_get_string_member(verse, "name")).empty());
    EXPECT_FALSE(std::string(json_object_get_string_member(verse, "arabic")).empty());
    EXPECT_STREQ(json_object_get_string_member(verse, "match"), "translation");
    EXPECT_EQ(json_node_get_value_type(json_object_get_member(verse, "score")), G_TYPE_INT64);
    const char* translation = json_object_get_string_member(verse, "translation");
    JsonArray* matches = json_object_get_array_member(verse, "matches");
    ASSERT_GT(json_array_get_length(matches), 0u);
    for (guint i = 0; i < json_array_get_length(matches); ++i) {
      JsonObject* match = json_array_get_object_element(matches, i);
      EXPECT_STREQ(json_object_get_string_member(match, "field"), "translation");
      const std::string word = CodePoints(translation, json_object_get_int_member(match, "start"),
                                          json_object_get_int_member(match, "end"));
      // sayang, Penyayang, kesayangan: whole words.
      EXPECT_TRUE(Has(Take(g_ascii_strdown(word.c_str(), -1)), "ayang")) << word;
      EXPECT_EQ(word.find(' '), std::string::npos) << word;
    }
  }

  // A reference: the verse in full, nothing marked; Arabic in code points.
  const Outcome reference = Cari({"--json", "1:1"});
  ASSERT_EQ(reference.status, 0);
  const std::vector<std::string> one = Lines(reference.out);
  ASSERT_EQ(one.size(), 1u);
  JsonObject* verse = ParseLine(parser, one[0]);
  ASSERT_NE(verse, nullptr);
  EXPECT_EQ(json_object_get_int_member(verse, "surah"), 1);
  EXPECT_EQ(json_object_get_int_member(verse, "verse"), 1);
  EXPECT_STREQ(json_object_get_string_member(verse, "name"), "Al Faatihah");
  EXPECT_STREQ(json_object_get_string_member(verse, "match"), "reference");
  EXPECT_EQ(json_array_get_length(json_object_get_array_member(verse, "matches")), 0u);
  g_object_unref(parser);
}

// Arabic typed without a hamza or as the text's bare skeleton finds its
// verses; those found only so come after the ones holding the word as
// ordinary spelling writes it.
TEST_F(CariTest, ArabicWithoutHamzaOrInTheSkeletonComesAfterTheCloseForms) {
  JsonParser* parser = json_parser_new();
  const auto verses = [&](const char* query) {
    const Outcome run = Cari({"--json", query});
    EXPECT_EQ(run.status, 0) << query << ": " << run.err;
    std::vector<std::string> out;
    for (const std::string& line : Lines(run.out)) {
      JsonObject* verse = ParseLine(parser, line);
      if (verse == nullptr) break;
      out.push_back(std::to_string(json_object_get_int_member(verse, "surah")) + ":" +
                    std::to_string(json_object_get_int_member(verse, "verse")));
    }
    return out;
  };
  const std::vector<std::string> quran = verses("القران");  // ٱلْقُرْءَانُ
  EXPECT_EQ(quran.size(), 50u);
  EXPECT_NE(std::find(quran.begin(), quran.end(), "2:185"), quran.end());
  // ملك: مُلْك and مَلِك as written first, مَٰلِكِ of 1:4 after them.
  const std::vector<std::string> malik = verses("ملك");
  const auto fatihah = std::find(malik.begin(), malik.end(), "1:4");
  ASSERT_NE(fatihah, malik.end());
  EXPECT_LT(std::find(malik.begin(), malik.end(), "2:102"), fatihah);
  EXPECT_LT(std::find(malik.begin(), malik.end(), "114:2"), fatihah);
  g_object_unref(parser);
}

// `--persis` gives the search window's rows for the same query and mode,
// the surahs' heading entries included.
TEST_F(CariTest, ExactSearchGivesTheWindowsRows) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> rows;  // "surah:verse", the label for a heading entry
    std::string first_marks;        // field start-end of the first row's matches
  } cases[] = {
      {{"baqarah"}, {"Al Baqarah (2)/0"}, "translation 3-10"},
      {{"--berurutan", "Fir'aun dan Haman"}, {"28:6", "28:8", "29:39"}, "translation 86-103"},
      {{"Fir'aun dan Haman"}, {"28:6", "28:8", "28:38", "29:39", "40:24", "40:36"}, ""},
      {{"--berurutan", "haman fir'aun"}, {}, ""},
      {{"\xD9\xB1\xD9\x84\xD9\x92\xD9\x82\xD9\x8E\xD9\x8A\xD9\x91\xD9\x8F\xD9\x88\xD9\x85\xD9\x8F"},
       {"2:255", "3:2"},
       "arabic 42-53"},
      // The exact search does not forgive: no marks, no verse.
      {{"\xD8\xA7\xD9\x84\xD9\x82\xD9\x8A\xD9\x88\xD9\x85"}, {}, ""},
      // And reads no reference.
      {{"yasin"}, {}, ""},
      {{"yaasiin"}, {"Yaasiin (36)/0"}, "translation 0-7"},
  };
  JsonParser* parser = json_parser_new();
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--persis", "--json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(c.arguments.back());
    const Outcome run = Cari(arguments);
    EXPECT_EQ(run.status, c.rows.empty() ? 1 : 0) << run.err;
    std::vector<std::string> rows;
    std::string first_marks;
    for (const std::string& line : Lines(run.out)) {
      JsonObject* verse = ParseLine(parser, line);
      ASSERT_NE(verse, nullptr);
      const gint64 number = json_object_get_int_member(verse, "verse");
      rows.push_back(number == 0 ? json_object_get_string_member(verse, "label")
                                 : std::to_string(json_object_get_int_member(verse, "surah")) +
                                       ":" + std::to_string(number));
      if (rows.size() > 1) continue;
      JsonArray* matches = json_object_get_array_member(verse, "matches");
      for (guint i = 0; i < json_array_get_length(matches) && !c.first_marks.empty(); ++i) {
        JsonObject* match = json_array_get_object_element(matches, i);
        first_marks += std::string(i > 0 ? ", " : "") +
                       json_object_get_string_member(match, "field") + " " +
                       std::to_string(json_object_get_int_member(match, "start")) + "-" +
                       std::to_string(json_object_get_int_member(match, "end"));
      }
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(first_marks, c.first_marks);
  }
  g_object_unref(parser);
}

// Everything the command wrote to a terminal of its own.
std::string OnTerminal(const std::vector<std::string>& arguments, gchar** environment) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (chdir(KELVANTA_DATA_DIR) == 0) execve(argv[0], argv.data(), environment);
    _exit(127);
  }
  std::string out;
  char block[4096];
  for (ssize_t n; (n = read(terminal, block, sizeof block)) > 0;)
    out.append(block, static_cast<std::size_t>(n));
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  return out;
}

TEST_F(CariTest, MarksMatchesOnlyOnATerminalWithoutNoColor) {
  const std::string marked = "\033[1;31mPenyayang\033[0m";
  const Outcome piped = Cari({"sayang"});
  EXPECT_TRUE(Has(piped.out, "Penyayang"));
  EXPECT_FALSE(Has(piped.out, "\033"));

  EXPECT_TRUE(Has(OnTerminal({KELVANTA_CARI, "sayang"}, environment_), marked));
  gchar** no_color = g_environ_setenv(g_strdupv(environment_), "NO_COLOR", "1", TRUE);
  const std::string plain = OnTerminal({KELVANTA_CARI, "sayang"}, no_color);
  g_strfreev(no_color);
  EXPECT_TRUE(Has(plain, "Penyayang"));
  EXPECT_FALSE(Has(plain, "\033"));
}

}  // namespace

namespace {

std::string ReadWhole(const std::string& path) {
  gchar* content = nullptr;
  gsize length = 0;
  EXPECT_TRUE(g_file_get_contents(path.c_str(), &content, &length, nullptr)) << path;
  std::string whole(content != nullptr ? content : "", length);
  g_free(content);
  return whole;
}

}  // namespace

// The tables made by the build (the folded Arabic text, the verses' Latin
// keys, the translation's words), beside the data files or beside what the reader's own folder
// links to, whole or damaged: the command answers exactly as it does with
// none.
TEST_F(CariTest, TheTablesBesideTheDataChangeNoAnswer) {
  const std::string whole = CopyOfData("whole");
  const std::string damaged = CopyOfData("damaged");
  for (const core::PreparedTableFile& table : core::kPreparedTableFiles) {
    const std::string built = ReadWhole(std::string(KELVANTA_BUILT_DATA_DIR) + "/" + table.name);
    ASSERT_GT(built.size(), 1000u) << table.name;
    ASSERT_TRUE(g_file_set_contents((whole + "/" + table.name).c_str(), built.data(),
                                    static_cast<gssize>(built.size()), nullptr));
    std::string damaged_table = built;
    damaged_table[built.size() - 10] = static_cast<char>(damaged_table[built.size() - 10] ^ 4);
    ASSERT_TRUE(g_file_set_contents((damaged + "/" + table.name).c_str(), damaged_table.data(),
                                    static_cast<gssize>(damaged_table.size()), nullptr));
  }
  // The reader's own folder, linking to the folder with the table.
  const std::string own = Path("home/data/kelvanta");
  ASSERT_EQ(g_mkdir_with_parents(own.c_str(), 0755), 0);
  for (const core::DataFile& file : core::kDataFiles) {
    ASSERT_EQ(symlink((whole + "/" + file.name).c_str(), (own + "/" + file.name).c_str()), 0);
  }

  const std::vector<std::vector<std::string>> queries = {
      {"--json", "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86"},           // الرحمن
      {"--json", "\xD8\xA7\xD9\x84\xD9\x82\xD8\xB1\xD8\xA7\xD9\x86"},           // القران
      {"--berurutan", "\xD9\x8A\xD8\xA7", "\xD8\xA3\xD9\x8A\xD9\x87\xD8\xA7"},  // يا أيها
      {"--json", "\xD9\x82\xD8\xB1\xD8\xB7\xD8\xA7\xD8\xB3"},  // قرطاس, one verse
      {"--json", "la taqnatu mir rahmatillah inna"},
      {"qul a'udzu birabbin nas"},
      {"--berurutan", "maha", "penyayang"},
      {"2:255"},
  };
  for (const std::vector<std::string>& query : queries) {
    SCOPED_TRACE(query.back());
    const Outcome expected = Cari(query);
    ASSERT_EQ(expected.status, 0) << expected.err;
    for (const std::string& folder : {whole, damaged, std::string(KELVANTA_BUILT_DATA_DIR)}) {
      std::vector<std::string> arguments = {"--folder", folder};
      arguments.insert(arguments.end(), query.begin(), query.end());
      const Outcome outcome = Cari(arguments, Path("empty"));
      EXPECT_EQ(outcome.status, expected.status) << folder;
      EXPECT_EQ(outcome.out, expected.out) << folder;
      EXPECT_EQ(outcome.err, expected.err) << folder;
    }
    const Outcome from_own = Cari(query, Path("empty"));
    EXPECT_EQ(from_own.out, expected.out);
    EXPECT_EQ(from_own.err, expected.err);
  }
}
