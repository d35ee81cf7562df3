// kelvanta-cari: finds verses by reference ("yasin 1-12", "2:255", "juz 30")
// or by the words typed the everyday way, in Arabic or Indonesian, and
// prints them. It reads the reader's data files and writes nothing. The
// query is read and answered by the core (VerseQueryRunner); this file reads
// the command line, picks and checks the data folder and words the output.
#include <glib.h>
#include <json-glib/json-glib.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line/installed_places.h"
#include "command_line/options.h"
#include "command_line/program.h"
#include "core/base/io_error.h"
#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/data/data_folder.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "core/scripture/verses.h"
#include "core/search/exact_search.h"
#include "core/search/query_bounds.h"
#include "core/search/verse_query.h"

namespace {

constexpr const char* kHelpHead =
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
    "  (sayang menemukan Penyayang, tolong menemukan menolong), dan juga\n"
    "  dibaca sebagai bacaan Latin ayat Arab (la taqnatu min rahmatillah).\n"
    "\n"
    "Pilihan:\n";

constexpr const char* kHelpTail =
    "\n"
    "Berkas data dibaca dari folder ini bila berisi ketiga berkas data, selain\n"
    "itu dari $XDG_DATA_HOME/kelvanta, selain itu dari folder data terpasang.\n"
    "\n"
    "Status keluar: 0 ada ayat ditemukan; 1 tidak ada; 2 kesalahan (pemakaian\n"
    "salah, rujukan salah, berkas data hilang atau rusak).\n";

// Every message may repeat a query or a path as typed.
void Say(const std::string& message) { command_line::Say(core::ShownText(message)); }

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
  const auto installed = command_line::FindInstalledPlaces(command_line::InstalledIn::kBinFolder);
  if (!installed) {
    Say(command_line::kOwnProgramUnknown);
    return std::nullopt;
  }
  return core::ChooseDataFolder(current, installed->data_folder);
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

const char* MatchName(core::MatchKind kind) {
  switch (kind) {
    case core::MatchKind::kReference:
      return "reference";
    case core::MatchKind::kArabic:
      return "arabic";
    case core::MatchKind::kLatin:
      return "latin";
    case core::MatchKind::kTranslation:
      return "translation";
  }
  return "";
}

class Output {
 public:
  Output(const core::VerseStore& store, bool marks) : store_(store), marks_(marks) {}

  // An exact search's entry 0 of a surah, labelled as the search window
  // lists it: by the surah's name in the table searched.
  std::string EntryLabel(const core::QueryAnswer& answer, core::Verse entry) const {
    const core::VerseTable& searched =
        answer.kind == core::QueryAnswer::kArabicSearch ? store_.arabic : store_.translation;
    return core::SearchRowLabel(searched.At(entry.surah, 0), entry);
  }

  void Human(const core::QueryAnswer& answer) const {
    const char* on = marks_ ? "\033[1;31m" : "";
    const char* off = marks_ ? "\033[0m" : "";
    bool latin = false;
    for (const core::FoundVerse& found : answer.verses) {
      // Each run of verses found through the Latin reading under its heading.
      const bool found_latin = found.match == core::MatchKind::kLatin;
      if (found_latin && !latin) std::printf("Cocok dengan bacaan Latin:\n\n");
      latin = found_latin;
      const core::Verse verse = found.verse;
      const std::string heading =
          verse.verse == 0 ? EntryLabel(answer, verse) : core::ListingHeading(verse);
      std::printf(
          "%s\n%s\n%s\n\n", heading.c_str(),
          Marked(store_.arabic.At(verse.surah, verse.verse), found.arabic, on, off).c_str(),
          Marked(store_.translation.At(verse.surah, verse.verse), found.translation, on, off)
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
      const core::Verse verse = found.verse;
      const std::string_view arabic = store_.arabic.At(verse.surah, verse.verse);
      const std::string_view translation = store_.translation.At(verse.surah, verse.verse);
      JsonBuilder* builder = json_builder_new();
      json_builder_begin_object(builder);
      json_builder_set_member_name(builder, "surah");
      json_builder_add_int_value(builder, verse.surah);
      json_builder_set_member_name(builder, "verse");
      json_builder_add_int_value(builder, verse.verse);
      json_builder_set_member_name(builder, "name");
      json_builder_add_string_value(builder, std::string(core::LatinName(verse.surah)).c_str());
      if (verse.verse == 0) {
        json_builder_set_member_name(builder, "label");
        json_builder_add_string_value(builder, EntryLabel(answer, verse).c_str());
      }
      json_builder_set_member_name(builder, "match");
      json_builder_add_string_value(builder, MatchName(found.match));
      json_builder_set_member_name(builder, "score");
      json_builder_add_int_value(builder, found.score);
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
          json_builder_add_int_value(builder, core::CharacterOffset(text, range.begin));
          json_builder_set_member_name(builder, "end");
          json_builder_add_int_value(builder, core::CharacterOffset(text, range.end));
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
  if (command_line::FinishOutput() != 0) return command_line::kFailed;
  if (!answer.near_surahs.empty()) {
    std::string names;
    for (int surah : answer.near_surahs) {
      names += (names.empty() ? "" : ", ") + std::string(core::LatinName(surah)) + " (" +
               core::Decimal(surah) + ")";
    }
    std::fprintf(stderr, "Mungkin maksud Anda: %s\n", names.c_str());
  }
  return answer.verses.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  Command command;
  std::vector<std::string> words;
  const command_line::Command cari{
      .name = "kelvanta-cari",
      .help_head = kHelpHead,
      .options =
          {
              command_line::FlagOption("--cari", "selalu mencari kata, jangan baca sebagai rujukan",
                                       command.query.search_only),
              {.name = "--berurutan",
               .help = "kata-kata dicari berurutan sebagai satu frasa",
               .apply = [&](const std::string*) -> command_line::Problem {
                 command.query.order = core::WordOrder::kPhrase;
                 return std::nullopt;
               }},
              command_line::FlagOption("--persis", "pencarian persis seperti jendela Pencarian",
                                       command.query.exact),
              command_line::FlagOption(
                  "--urutan-mushaf",
                  "hasil pencarian menurut urutan mushaf, bukan yang paling\ncocok dulu",
                  command.query.reading_order),
              command_line::FlagOption("--json", "keluaran JSON Lines, satu objek per ayat",
                                       command.json),
              {.name = "--folder",
               .value_name = "FOLDER",
               .help = "baca berkas data dari FOLDER",
               .apply = [&](const std::string* folder) -> command_line::Problem {
                 if (folder == nullptr || folder->empty()) return "--folder memerlukan FOLDER";
                 command.folder = *folder;
                 return std::nullopt;
               }},
              command_line::HelpOption(),
              command_line::VersionOption(),
          },
      .help_tail = kHelpTail,
      .operand = [&](const std::string& word) -> command_line::Problem {
        words.push_back(word);
        return std::nullopt;
      },
      .double_dash_ends_options = true,
  };
  if (const auto status = command_line::Parse(cari, argc, argv)) return *status;
  if (words.empty()) {
    return command_line::UsageError("rujukan atau kata yang dicari tidak diberikan");
  }
  for (const std::string& word : words) {
    command.query.words += (command.query.words.empty() ? "" : " ") + word;
  }
  return Run(command);
}
