// kelvanta-cari: finds verses by reference ("yasin 1-12", "2:255", "juz 30")
// or by the words typed the everyday way, in Arabic or Indonesian, and
// prints them. It reads the reader's data files and writes nothing. The
// query is read and answered by the core (VerseQueryRunner); this file reads
// the command line, picks and checks the data folder and words the output.
#include <glib.h>
#include <json-glib/json-glib.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/base/io_error.h"
#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/data/data_folder.h"
#include "core/data/work_folder.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/verses.h"
#include "core/search/exact_search.h"
#include "core/search/query_bounds.h"
#include "core/search/verse_query.h"

namespace {

constexpr const char* kProgram = "kelvanta-cari";
constexpr const char* kVersion = "kelvanta-cari 1.02";

constexpr const char* kHelp =
    "Pemakaian:\n"
    "  kelvanta-cari [PILIHAN] RUJUKAN\n"
    "  kelvanta-cari [PILIHAN] KATA...\n"
    "\n"
    "Menampilkan ayat menurut rujukannya, atau mencari ayat menurut kata-kata\n"
    "yang diketik seperti biasa, dalam huruf Arab atau dalam terjemahan.\n"
    "\n"
    "RUJUKAN, misalnya: 2:255, 2:255-257, 2:286-3:5, 36, juz 30, yasin,\n"
    "  yasin 1-12, al-kahfi 10, surat yusuf ayat 54, qs 2:255\n"
    "KATA dalam huruf Arab dicari tanpa peduli harakat dan ejaan (الرحمن,\n"
    "  يا أيها); kata Latin dicari dalam terjemahan, juga dengan imbuhan\n"
    "  (sayang menemukan Penyayang, tolong menemukan menolong).\n"
    "\n"
    "Pilihan:\n"
    "  --cari           selalu mencari kata, jangan baca sebagai rujukan\n"
    "  --berurutan      kata-kata dicari berurutan sebagai satu frasa\n"
    "  --persis         pencarian persis seperti jendela Pencarian\n"
    "  --json           keluaran JSON Lines, satu objek per ayat\n"
    "  --folder FOLDER  baca berkas data dari FOLDER\n"
    "  -h, --help       tampilkan bantuan ini\n"
    "  --version        tampilkan versi\n"
    "\n"
    "Berkas data dibaca dari folder ini bila berisi ketiga berkas data, selain\n"
    "itu dari $XDG_DATA_HOME/kelvanta, selain itu dari folder data terpasang.\n"
    "\n"
    "Status keluar: 0 ada ayat ditemukan; 1 tidak ada; 2 kesalahan (pemakaian\n"
    "salah, rujukan salah, berkas data hilang atau rusak).\n";

void Say(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, core::ShownText(message).c_str());
}

int Usage(const std::string& message) {
  Say(message);
  std::fprintf(stderr, "Coba '%s --help'.\n", kProgram);
  return 2;
}

std::string Take(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

struct Command {
  core::VerseQuery query;
  std::optional<std::string> folder;
  bool json = false;
};

std::optional<std::string> DataFolder(const Command& command) {
  const std::string current = Take(g_get_current_dir());
  if (command.folder) {
    if (!g_file_test(command.folder->c_str(), G_FILE_TEST_IS_DIR)) {
      Say(*command.folder + ": folder tidak ada");
      return std::nullopt;
    }
    return Take(g_canonicalize_filename(command.folder->c_str(), current.c_str()));
  }
  const auto own = core::OwnProgramFolder();
  if (!own) {
    Say("tidak dapat menemukan berkas program ini sendiri");
    return std::nullopt;
  }
  const std::string installed =
      Take(g_canonicalize_filename(KELVANTA_DATA_FROM_BINDIR, own->c_str()));
  return core::ChooseDataFolder(current, installed);
}

// Code point offset of byte `byte` of a text.
long CodePoints(std::string_view text, std::size_t byte) {
  return core::DisplayCharCount(text.substr(0, byte));
}

// The text with its matched stretches between `on` and `off`.
std::string Marked(std::string_view text, const std::vector<core::ByteRange>& ranges,
                   const char* on, const char* off) {
  std::string out;
  std::size_t at = 0;
  for (const core::ByteRange& range : ranges) {
    out.append(text.substr(at, range.begin - at));
    out += on;
    out.append(text.substr(range.begin, range.end - range.begin));
    out += off;
    at = range.end;
  }
  out.append(text.substr(at));
  return out;
}

class Output {
 public:
  Output(const core::VerseStore& store, bool marks) : store_(store), marks_(marks) {}

  void Human(const core::QueryAnswer& answer) const {
    const char* on = marks_ ? "\033[1;31m" : "";
    const char* off = marks_ ? "\033[0m" : "";
    for (const core::FoundVerse& found : answer.verses) {
      const std::string heading = found.verse == 0
                                      ? found.label
                                      : core::VerseLabel({found.surah, found.verse}) + "  " +
                                            std::string(core::LatinName(found.surah));
      std::printf(
          "%s\n%s\n%s\n\n", heading.c_str(),
          Marked(store_.arabic.At(found.surah, found.verse), found.arabic, on, off).c_str(),
          Marked(store_.translation.At(found.surah, found.verse), found.translation, on, off)
              .c_str());
    }
    if (!answer.stored_forms.empty()) {
      std::printf("Kata tersimpan yang cocok (untuk pencarian persis):\n");
      for (const core::StoredForm& form : answer.stored_forms) {
        std::printf("  %s  %d ayat\n", form.word.c_str(), form.verses);
      }
      std::printf("\n");
    }
    std::printf("%s\n", core::FoundRowsAnnouncement(answer.verses.size()).c_str());
  }

  void JsonLines(const core::QueryAnswer& answer) const {
    JsonGenerator* generator = json_generator_new();
    for (const core::FoundVerse& found : answer.verses) {
      const std::string_view arabic = store_.arabic.At(found.surah, found.verse);
      const std::string_view translation = store_.translation.At(found.surah, found.verse);
      JsonBuilder* builder = json_builder_new();
      json_builder_begin_object(builder);
      json_builder_set_member_name(builder, "surah");
      json_builder_add_int_value(builder, found.surah);
      json_builder_set_member_name(builder, "verse");
      json_builder_add_int_value(builder, found.verse);
      json_builder_set_member_name(builder, "name");
      json_builder_add_string_value(builder, std::string(core::LatinName(found.surah)).c_str());
      if (found.verse == 0) {
        json_builder_set_member_name(builder, "label");
        json_builder_add_string_value(builder, found.label.c_str());
      }
      json_builder_set_member_name(builder, "arabic");
      json_builder_add_string_value(builder, std::string(arabic).c_str());
      json_builder_set_member_name(builder, "translation");
      json_builder_add_string_value(builder, std::string(translation).c_str());
      json_builder_set_member_name(builder, "matches");
      json_builder_begin_array(builder);
      auto add = [&](const char* field, std::string_view text,
                     const std::vector<core::ByteRange>& ranges) {
        for (const core::ByteRange& range : ranges) {
          json_builder_begin_object(builder);
          json_builder_set_member_name(builder, "field");
          json_builder_add_string_value(builder, field);
          json_builder_set_member_name(builder, "start");
          json_builder_add_int_value(builder, CodePoints(text, range.begin));
          json_builder_set_member_name(builder, "end");
          json_builder_add_int_value(builder, CodePoints(text, range.end));
          json_builder_end_object(builder);
        }
      };
      add("arabic", arabic, found.arabic);
      add("translation", translation, found.translation);
      json_builder_end_array(builder);
      json_builder_end_object(builder);
      JsonNode* root = json_builder_get_root(builder);
      json_generator_set_root(generator, root);
      gchar* line = json_generator_to_data(generator, nullptr);
      std::printf("%s\n", line);
      g_free(line);
      json_node_unref(root);
      g_object_unref(builder);
    }
    g_object_unref(generator);
    std::fflush(stdout);  // the count after the lines, where both go to one place
    std::fprintf(stderr, "%s\n", core::FoundRowsAnnouncement(answer.verses.size()).c_str());
  }

 private:
  const core::VerseStore& store_;
  bool marks_;
};

int Run(const Command& command) {
  // Before the data folder is even looked for.
  if (core::QueryTooLong(command.query.words)) {
    Say(core::kQueryTooLongMessage);
    return 2;
  }
  const auto folder = DataFolder(command);
  if (!folder) return 2;
  core::VerseStore store;
  try {
    const std::vector<std::string> problems = core::CheckAndLoadDataFolder(*folder, store);
    for (const std::string& problem : problems) Say(problem);
    if (!problems.empty()) return 2;
  } catch (const core::IoError& error) {
    Say(error.what());
    return 2;
  }
  const core::VerseQueryRunner runner(store, core::SearchUse::kOneQuery);
  const core::QueryAnswer answer = runner.Run(command.query);
  if (answer.kind == core::QueryAnswer::kError) {
    Say(answer.error);
    return 2;
  }
  const char* no_color = g_getenv("NO_COLOR");
  const bool marks = isatty(STDOUT_FILENO) != 0 && (no_color == nullptr || *no_color == '\0');
  const Output output(store, marks);
  if (command.json) {
    output.JsonLines(answer);
  } else {
    output.Human(answer);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    Say(std::string("tidak dapat menulis keluaran: ") + g_strerror(errno));
    return 2;
  }
  return answer.verses.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  Command command;
  std::vector<std::string> words;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options_end || argument.size() < 2 || argument[0] != '-') {
      words.push_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "-h" || argument == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (argument == "--version") {
      std::printf("%s\n", kVersion);
      return 0;
    } else if (argument == "--folder" || argument.rfind("--folder=", 0) == 0) {
      if (argument == "--folder") {
        if (i + 1 >= argc) return Usage("--folder memerlukan FOLDER");
        command.folder = argv[++i];
      } else {
        command.folder = argument.substr(std::string("--folder=").size());
      }
      if (command.folder->empty()) return Usage("--folder memerlukan FOLDER");
    } else if (argument == "--cari") {
      command.query.search_only = true;
    } else if (argument == "--berurutan") {
      command.query.order = core::WordOrder::kPhrase;
    } else if (argument == "--persis") {
      command.query.exact = true;
    } else if (argument == "--json") {
      command.json = true;
    } else {
      return Usage("pilihan tidak dikenal: " + argument);
    }
  }
  if (words.empty()) return Usage("rujukan atau kata yang dicari tidak diberikan");
  for (const std::string& word : words) {
    command.query.words += (command.query.words.empty() ? "" : " ") + word;
  }
  return Run(command);
}
