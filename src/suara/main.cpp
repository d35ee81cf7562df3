// kelvanta-suara: imports, checks and plays the per-verse recitations the
// reader plays from its suara/ folder. The work is done by the recitations
// library; this file reads the command line, picks the folder, installs the
// Ctrl+C handler and words the report.
#include <errno.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "command_line/installed_places.h"
#include "command_line/options.h"
#include "command_line/program.h"
#include "core/base/shown_text.h"
#include "core/base/text.h"
#include "core/data/delivered_texts.h"
#include "core/data/work_folder.h"
#include "core/product/product.h"
#include "core/recitation/recitation_files.h"
#include "core/scripture/catalogue.h"
#include "core/scripture/citation.h"
#include "core/scripture/verse_reference.h"
#include "recitations/entries.h"
#include "recitations/importer.h"
#include "recitations/playback.h"
#include "recitations/survey.h"

namespace {

using command_line::Say;
using command_line::UsageError;

// For tests only: the player to start instead of the reader's.
constexpr const char* kPlayerOverride = "KELVANTA_SUARA_PEMUTAR";

// --help's head, around the layouts as their table gives them.
constexpr const char* kHelpBeforeLayouts =
    "Pemakaian:\n"
    "  kelvanta-suara impor SUMBER [--folder FOLDER] [--salin] [--ganti]\n"
    "                      [--susunan ";
constexpr const char* kHelpAfterLayouts =
    " [--surat S]] [--tanpa-md5]\n"
    "  kelvanta-suara periksa [--folder FOLDER]\n"
    "  kelvanta-suara putar RENTANG [--ulang N] [--putaran M] [--jeda-putaran S]\n"
    "                 [--bertahap] [--kecepatan X] [--jeda-ayat F] [--folder FOLDER]\n"
    "\n"
    "Mengimpor, memeriksa dan memutar rekaman bacaan per ayat untuk kelvanta.\n"
    "Rekaman disimpan di suara/ dalam folder kerja pembaca: folder ini bila\n"
    "berisi ketiga berkas data, selain itu $XDG_DATA_HOME/kelvanta; atau FOLDER.\n"
    "\n"
    "Perintah:\n"
    "  impor SUMBER   salin rekaman dari folder atau arsip (zip, tar, tar.gz,\n"
    "                 tar.xz, tar.bz2, 7z) dengan nama SSSVVV, SSS/VVV, S/V atau\n"
    "                 nomor ayat 1-6236, ditentukan dari seluruh set; daftar\n"
    "                 md5 di dalamnya diperiksa\n"
    "  periksa        tampilkan ayat yang sudah dan belum punya rekaman, serta\n"
    "                 berkas yang tidak akan pernah diputar\n"
    "  putar RENTANG  putar ayat berurutan dengan /usr/bin/mplayer; RENTANG\n"
    "                 berupa S, S:V, S:V-W atau S:V-T:W (misalnya 2:255-257),\n"
    "                 nama surat dengan ayatnya (yasin 1-12, surat yusuf ayat 54)\n"
    "                 atau juz N (juz 30);\n"
    "                 tanpa jeda, seluruh rentang diputar tanpa sela\n"
    "\n"
    "Pilihan:\n";

constexpr const char* kHelpTail =
    "\n"
    "Status keluar: 0 selesai; 1 selesai, tetapi ada yang terlewat atau belum\n"
    "ada; 2 tidak ada yang dikerjakan (pemakaian salah, sumber tak terbaca).\n";

// `text` in lines of at most 74 columns, broken at spaces; the lines after
// the first indented by `indent` spaces.
std::string Wrapped(const std::string& text, std::size_t indent) {
  std::string wrapped, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start + 1);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);  // with its space before
    if (!line.empty() && line.size() + word.size() > 74) {
      wrapped += line + "\n";
      line = std::string(indent, ' ') + word.substr(1);
    } else {
      line += word;
    }
    start = end;
  }
  return wrapped + line + "\n";
}

std::string HelpHead() {
  return kHelpBeforeLayouts + recitations::LayoutOptions("|", "|") + kHelpAfterLayouts;
}

// --susunan's description from the layouts' table, broken as --help's
// lines are (74 columns), without the option's own column, which the
// option table puts before it.
std::string LayoutOptionHelp() {
  const std::string option = "  --susunan SUSUNAN  ";
  const std::string lines =
      Wrapped(option + "baca nama berkas dalam susunan ini: " + recitations::LayoutHelp(),
              command_line::kHelpColumn);
  std::string help;
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\n', start);
    const std::size_t from = start + (start == 0 ? option.size() : command_line::kHelpColumn);
    help += (start == 0 ? "" : "\n") + lines.substr(from, end - from);
    start = end + 1;
  }
  return help;
}

volatile std::sig_atomic_t g_stop = 0;

void OnStop(int) {
  g_stop = 1;
  const pid_t player = recitations::g_running_player;
  if (player > 0) kill(player, SIGTERM);
}

void CatchStop() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // A file size limit makes write() fail like a full disk, not kill us.
  signal(SIGXFSZ, SIG_IGN);
}

struct Command {
  std::string name;
  std::vector<std::string> operands;
  std::optional<std::string> folder;
  bool copy = false, replace = false, ignore_digests = false;
  std::optional<std::string> layout;
  int surah = 0;
  recitations::PracticeSettings practice;
};

// The reader's working folder for this run, made ready like the launcher
// does when `prepare`; absolute.
std::optional<std::string> WorkFolder(const Command& command, bool prepare) {
  const std::string current = core::TakeString(g_get_current_dir());
  if (command.folder) {
    if (!g_file_test(command.folder->c_str(), G_FILE_TEST_IS_DIR)) {
      Say(*command.folder + ": folder tidak ada");
      return std::nullopt;
    }
    return core::TakeString(g_canonicalize_filename(command.folder->c_str(), current.c_str()));
  }
  const auto installed = command_line::FindInstalledPlaces(command_line::InstalledIn::kBinFolder);
  if (!installed) {
    Say(command_line::kOwnProgramUnknown);
    return std::nullopt;
  }
  const std::string& data = installed->data_folder;
  if (!prepare) return core::ChooseWorkFolder(current, data);
  const core::PreparedWorkFolder work = core::PrepareWorkFolder(current, data);
  if (work.failure) {
    Say(core::DescribeWorkFolderFailure(*work.failure));
    return std::nullopt;
  }
  return work.folder;
}

void PrintMissing(const core::VerseFlags& present) {
  const int have = core::CountVerses(present);
  std::printf("Ayat yang punya rekaman: %d dari %d\n", have, core::kTotalVerses);
  if (have == core::kTotalVerses) return;
  std::printf("Belum ada:\n");
  // Ranges joined with commas, in lines of about 76 columns.
  std::string line;
  for (const std::string& range : core::MissingRanges(present)) {
    if (!line.empty() && line.size() + 2 + range.size() > 74) {
      std::printf("  %s,\n", line.c_str());
      line.clear();
    }
    line += (line.empty() ? "" : ", ") + range;
  }
  std::printf("  %s\n", line.c_str());
}

std::string Counts(const std::map<std::string, int>& by_reason) {
  int total = 0;
  std::string detail;
  for (const auto& [reason, count] : by_reason) {
    total += count;
    detail += (detail.empty() ? "" : ", ") + reason + ": " + std::to_string(count);
  }
  return std::to_string(total) + (detail.empty() ? "" : " (" + detail + ")");
}

std::string Size(std::int64_t bytes) {
  return core::TakeString(g_format_size_full(static_cast<guint64>(bytes), G_FORMAT_SIZE_IEC_UNITS));
}

class ImportOutput : public recitations::ImportListener {
 public:
  explicit ImportOutput(bool terminal) : terminal_(terminal), start_(g_get_monotonic_time()) {}
  void OnLayout(const recitations::LayoutChoice& layout, bool by_lengths) override {
    std::printf("Susunan nama: %s%s\n", recitations::LayoutName(layout).c_str(),
                by_lengths ? " (menurut panjang rekaman)" : "");
    std::fflush(stdout);
  }
  void OnProblem(const std::string& entry, std::string_view reason) override {
    EndLine();
    Say(entry + ": " + std::string(reason));
  }
  void OnNote(const std::string& entry, std::string_view note) override {
    EndLine();
    Say(entry + ": " + std::string(note));
  }
  void OnProgress(const recitations::ImportProgress& p) override {
    if (!terminal_) return;
    const double seconds = static_cast<double>(g_get_monotonic_time() - start_) / G_USEC_PER_SEC;
    std::string line = "\r" + std::to_string(p.files_done) + "/" + std::to_string(p.files_total) +
                       " berkas, " + Size(p.bytes_done);
    if (p.bytes_total >= 0) line += " dari " + Size(p.bytes_total);
    if (seconds > 0) line += ", " + Size(static_cast<std::int64_t>(p.bytes_done / seconds)) + "/s";
    std::printf("%s\033[K", line.c_str());
    std::fflush(stdout);
    drawn_ = true;
  }
  void EndLine() {
    if (!drawn_) return;
    std::printf("\n");
    std::fflush(stdout);
    drawn_ = false;
  }

 private:
  bool terminal_;
  gint64 start_;
  bool drawn_ = false;
};

int RunImport(const Command& command) {
  if (command.operands.size() != 1) return UsageError("impor memerlukan tepat satu SUMBER");
  const std::string& source = command.operands[0];
  std::optional<recitations::LayoutChoice> layout;
  if (command.layout) {
    layout = recitations::ParseLayoutName(*command.layout, command.surah);
    if (!layout) {
      return UsageError(*command.layout == "S"
                            ? "--susunan S memerlukan --surat S (1 sampai 114)"
                            : "--susunan memerlukan " + recitations::LayoutOptions(", ", " atau ") +
                                  ", bukan " + core::ShownText(*command.layout));
    }
  } else if (command.surah != 0) {
    return UsageError("--surat hanya berlaku dengan --susunan S");
  }
  GStatBuf status;
  if (g_stat(source.c_str(), &status) != 0) {
    Say(core::ShownText(source) + ": " +
        (errno == ENOENT ? std::string("tidak ada") : std::string(g_strerror(errno))));
    return 2;
  }
  const auto folder = WorkFolder(command, true);
  if (!folder) return 2;
  recitations::ImportOptions options;
  options.source = source;
  options.folder = *folder;
  options.copy = command.copy;
  options.replace = command.replace;
  options.ignore_digests = command.ignore_digests;
  options.layout = layout;
  options.stop = &g_stop;
  // libarchive turns each zip entry's time into local time, and with TZ
  // unset glibc looks at /etc/localtime again for every one of them. Naming
  // that same file once lets glibc keep what it read. The import uses no
  // entry's time, and nothing is started from here.
  if (g_getenv("TZ") == nullptr) g_setenv("TZ", ":/etc/localtime", TRUE);
  ImportOutput output(isatty(STDOUT_FILENO) != 0);
  const recitations::ImportReport report = recitations::Import(options, output);
  output.EndLine();
  const std::string suara = core::ShownText(core::AudioFolder(*folder));
  if (report.outcome == recitations::ImportReport::kRefused) {
    Say(report.refusal + "; tidak ada yang diimpor");
    return 2;
  }
  if (report.outcome == recitations::ImportReport::kStopped) Say("dihentikan");
  if (report.outcome == recitations::ImportReport::kDiskFull) Say("disk penuh; impor berhenti");
  if (report.outcome == recitations::ImportReport::kWriteFailed) {
    Say(suara + ": tidak dapat ditulis (" + report.write_failure + "); impor berhenti");
  }
  std::printf("Tujuan: %s\n", suara.c_str());
  std::printf("Diimpor: %d\n", report.imported);
  std::printf("Sudah ada: %d\n", report.already_there);
  if (report.covered_by_wav > 0) {
    std::printf(
        "Tertutup .wav: %d (pembaca memutar .wav yang sudah ada; --ganti untuk "
        "menggantinya)\n",
        report.covered_by_wav);
  }
  if (report.other_removed > 0) {
    std::printf("Berkas ekstensi lain dihapus: %d\n", report.other_removed);
  }
  if (report.emptied_removed > 0) {
    std::printf("Berkas kosong dihapus: %d\n", report.emptied_removed);
  }
  std::printf("Dilewati: %s\n", Counts(report.skipped).c_str());
  std::printf("Gagal: %s\n", Counts(report.failed).c_str());
  if (!report.other_formats.empty()) {
    std::printf(
        "Format yang tidak diputar pembaca: %s; ubah dulu ke .mp3 (lihat "
        "man kelvanta-suara)\n",
        Counts(report.other_formats).c_str());
  }
  PrintMissing(report.present);
  if (report.outcome == recitations::ImportReport::kWriteFailed) {
    return report.imported > 0 ? 1 : 2;
  }
  const bool complete = report.outcome == recitations::ImportReport::kDone &&
                        report.failed.empty() && report.covered_by_wav == 0 &&
                        report.other_formats.empty() && report.out_of_pace.empty() &&
                        core::CountVerses(report.present) == core::kTotalVerses;
  return complete ? 0 : 1;
}

int RunSurvey(const Command& command) {
  if (!command.operands.empty()) return UsageError("periksa tidak menerima " + command.operands[0]);
  const auto folder = WorkFolder(command, false);
  if (!folder) return 2;
  const recitations::Survey survey = recitations::SurveyFolder(*folder);
  const std::string suara = core::ShownText(core::AudioFolder(*folder));
  std::printf("Folder: %s\n", suara.c_str());
  if (!survey.folder_found) Say(suara + ": folder tidak ada atau tidak terbaca");
  std::printf("%5s  %-24s %s\n", "Surat", "Nama", "Ada");
  for (int s = 1; s <= core::kSurahCount; ++s) {
    const std::string name(core::LatinName(s));
    std::printf("%5d  %-24s %3d/%d\n", s, name.c_str(), core::CountVerses(survey.present, s),
                core::VerseCount(s));
  }
  PrintMissing(survey.present);
  if (!survey.problems.empty()) {
    std::printf("Tidak akan diputar atau rusak:\n");
    for (const auto& problem : survey.problems) {
      std::printf("  %s: %s\n", core::ShownText(problem.name).c_str(), problem.reason.c_str());
    }
  }
  if (!survey.out_of_pace.empty()) {
    std::printf("Mungkin bukan rekaman ayatnya:\n");
    for (const auto& misfit : survey.out_of_pace) {
      std::printf("  %s: %s\n", core::ShownText(misfit.name).c_str(), misfit.reason.c_str());
    }
  }
  return core::CountVerses(survey.present) == core::kTotalVerses && survey.out_of_pace.empty() ? 0
                                                                                               : 1;
}

// On a terminal, each verse as it starts: its reference, Arabic text and
// translation (the reference alone without the delivered data files); off
// one, its reference and file.
class PlaybackOutput : public recitations::PlaybackListener {
 public:
  PlaybackOutput(bool terminal, const core::VerseStore* texts)
      : terminal_(terminal), texts_(texts) {}
  void OnRound(int round, int of, const core::VerseRange& range) override {
    std::string span = core::VerseLabel(range.first);
    if (!(range.last == range.first)) span += "-" + core::VerseLabel(range.last);
    std::printf("%sPutaran %d dari %d: %s\n", terminal_ && round > 1 ? "\n" : "", round, of,
                span.c_str());
    std::fflush(stdout);
  }
  void OnPlaying(core::Verse verse, const std::string& file, int repetition) override {
    const std::string label =
        core::VerseLabel(verse) + (repetition > 1 ? " (" + std::to_string(repetition) + ")" : "");
    if (!terminal_) {
      std::printf("%s  %s\n", label.c_str(), core::ShownText(file).c_str());
    } else if (texts_ == nullptr) {
      std::printf("%s\n", label.c_str());
    } else {
      const std::string arabic(texts_->arabic.At(verse.surah, verse.verse));
      const std::string translation(texts_->translation.At(verse.surah, verse.verse));
      std::printf("%s\n%s\n%s\n", label.c_str(), arabic.c_str(), translation.c_str());
    }
    std::fflush(stdout);
  }
  void OnPause(double seconds) override {
    if (!terminal_) return;
    char text[G_ASCII_DTOSTR_BUF_SIZE];
    std::string shown = g_ascii_formatd(text, sizeof text, "%.1f", seconds);
    std::replace(shown.begin(), shown.end(), '.', ',');
    std::printf("  (jeda %s detik)\n", shown.c_str());
    std::fflush(stdout);
  }
  void OnMissing(core::Verse verse, const std::string& expected) override {
    Say("ayat " + core::VerseLabel(verse) + " dilewati: " + expected + " (atau .wav) tidak ada");
  }
  void OnLengthUnknown(core::Verse verse, const std::string& file) override {
    Say(core::ShownText(file) +
        ": panjang rekaman tidak terbaca dari kepala berkasnya; tanpa jeda setelah ayat " +
        core::VerseLabel(verse));
  }
  void OnNotRecording(core::Verse verse, const std::string& file,
                      const std::string& what) override {
    Say(core::ShownText(file) + ": bukan rekaman: " + what + "; ayat " + core::VerseLabel(verse) +
        " tidak diputar");
  }
  void OnNotPlayed(core::Verse verse, const std::string& file) override {
    Say("ayat " + core::VerseLabel(verse) + " tidak diputar: pemutar tidak dapat membaca " +
        core::ShownText(file));
  }
  void OnPlayerFailed(core::Verse verse, const std::string& why) override {
    Say("pemutar gagal pada ayat " + core::VerseLabel(verse) + ": " + why);
  }

 private:
  bool terminal_;
  const core::VerseStore* texts_;
};

// Where to see the sound devices the system knows: with the first of the
// usual tools installed, else in the kernel's list of cards.
std::string SoundDeviceHint() {
  const std::pair<const char*, const char*> tools[] = {
      {"wpctl", "wpctl status"}, {"pactl", "pactl list short sinks"}, {"aplay", "aplay -l"}};
  for (const auto& [tool, command] : tools) {
    if (core::TakeString(g_find_program_in_path(tool)).empty()) continue;
    return std::string("dengan '") + command + "'";
  }
  return "di /proc/asound/cards";
}

// The verses `putar` plays: a range of numbers as ParseVerseRange reads it,
// or a reference as people write one ("yasin 1-12", "juz 30"), given as one
// operand or as several words. Says what is wrong and gives nothing on a bad
// one.
std::optional<core::VerseRange> PlayedRange(const std::vector<std::string>& operands) {
  std::string words;
  for (const std::string& operand : operands) words += (words.empty() ? "" : " ") + operand;
  const bool numbers = operands.size() == 1 && !words.empty() && g_ascii_isdigit(words[0]);
  const core::ReferenceReading reading = core::ReadReference(words);
  if (numbers) {
    // Numbers the references read in more shapes ("2: 255", "2:255 sampai
    // 257") are played as they read; a range they do not read is refused
    // in the words of the plain "S:V-W".
    std::string error;
    if (auto range = core::ParseVerseRange(words, &error)) return range;
    if (reading.kind != core::ReferenceReading::kReference) {
      UsageError(error);
      return std::nullopt;
    }
  }
  switch (reading.kind) {
    case core::ReferenceReading::kReference:
      if (reading.ranges.size() == 1) return reading.ranges.front();
      UsageError(core::ShownText("rentang \"" + words +
                                 "\" tidak berlaku: putar memutar satu rentang saja"));
      return std::nullopt;
    case core::ReferenceReading::kError:
      // The reading may repeat a word as typed.
      UsageError(core::ShownText("rentang \"" + words + "\" tidak berlaku: " + reading.error));
      return std::nullopt;
    case core::ReferenceReading::kSearch:
      break;
  }
  UsageError("rentang \"" + core::ShownText(words) +
             "\" tidak dapat dibaca: tulis S, S:V, S:V-W, S:V-T:W, nama surat dengan ayatnya "
             "(yasin 1-12) atau juz N");
  return std::nullopt;
}

int RunPlay(const Command& command) {
  if (command.operands.empty()) return UsageError("putar memerlukan RENTANG");
  const auto range = PlayedRange(command.operands);
  if (!range) return 2;
  const auto folder = WorkFolder(command, false);
  if (!folder) return 2;
  recitations::PlaybackOptions options;
  options.verses = core::VersesOf(*range);
  const std::int64_t plays =
      recitations::PlannedPlays(static_cast<std::int64_t>(options.verses.size()), command.practice);
  if (plays > recitations::kMostPlannedPlays) {
    return UsageError("terlalu banyak ayat untuk diputar: " + std::to_string(plays) +
                      " kali (paling banyak " + std::to_string(recitations::kMostPlannedPlays) +
                      "); kurangi --ulang, --putaran atau rentangnya");
  }
  options.settings = command.practice;
  options.folder = *folder;
  const char* player = g_getenv(kPlayerOverride);
  options.player = player != nullptr && *player != '\0' ? player : std::string(core::kPlayerPath);
  options.stop = &g_stop;
  const bool terminal = isatty(STDOUT_FILENO) != 0;
  std::optional<core::VerseStore> texts;
  if (terminal) {
    std::string why;
    texts = core::LoadDeliveredTexts(*folder, &why);
    if (!texts) Say("teks ayat tidak ditampilkan: " + why);
  }
  PlaybackOutput output(terminal, texts ? &*texts : nullptr);
  const recitations::PlaybackReport report = recitations::Play(options, output);
  if (report.stopped) Say("dihentikan");
  if (report.no_sound_device) {
    Say("tidak ada perangkat suara yang dapat dibuka, jadi tidak ada yang terdengar; "
        "periksa pengaturan suara (keluaran suara yang dipilih, tidak dibisukan) dan "
        "kartu suara yang dikenal sistem " +
        SoundDeviceHint());
    return 1;
  }
  if (!report.player_not_started.empty()) {
    Say(report.player_not_started);
    return report.played == 0 ? 2 : 1;
  }
  return report.stopped || report.missing > 0 || report.failed > 0 || report.unknown_lengths > 0
             ? 1
             : 0;
}

// A decimal number as typed: digits with at most one '.' or ',' among them.
std::optional<double> DecimalValue(const std::string& text) {
  int digits = 0, points = 0;
  for (const char c : text) {
    if (g_ascii_isdigit(c)) {
      ++digits;
    } else if (c == '.' || c == ',') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1 || digits > 9) return std::nullopt;
  std::string dotted = text;
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  return g_ascii_strtod(dotted.c_str(), nullptr);
}

// A whole number from 1 to `most`, or nothing.
std::optional<int> CountValue(const std::string* text, int most) {
  const auto n = text != nullptr ? core::DigitsValue(*text) : std::nullopt;
  if (!n || *n < 1 || *n > most) return std::nullopt;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  Command command;
  using command_line::Problem;
  const command_line::Command suara{
      .name = "kelvanta-suara",
      .help_head = HelpHead(),
      .options =
          {
              {.name = "--folder",
               .value_name = "FOLDER",
               .help = "folder kerja pembaca yang dipakai",
               .apply = [&](const std::string* folder) -> Problem {
                 if (folder == nullptr || folder->empty()) return "--folder memerlukan FOLDER";
                 command.folder = *folder;
                 return std::nullopt;
               }},
              command_line::FlagOption("--salin", "selalu menyalin, jangan membuat tautan keras",
                                       command.copy),
              command_line::FlagOption("--ganti", "ganti rekaman yang sudah ada", command.replace),
              {.name = "--susunan",
               .value_name = "SUSUNAN",
               .help = LayoutOptionHelp(),
               .apply = [&](const std::string* layout) -> Problem {
                 if (layout == nullptr) {
                   return "--susunan memerlukan " + recitations::LayoutOptions(", ", " atau ");
                 }
                 command.layout = *layout;
                 return std::nullopt;
               }},
              {.name = "--surat",
               .value_name = "S",
               .help = "surat (1-114) untuk --susunan S",
               .apply = [&](const std::string* text) -> Problem {
                 const auto n = CountValue(text, core::kSurahCount);
                 if (!n) return "--surat memerlukan bilangan 1 sampai 114";
                 command.surah = *n;
                 return std::nullopt;
               }},
              command_line::FlagOption("--tanpa-md5", "abaikan semua daftar md5",
                                       command.ignore_digests),
              {.name = "--ulang",
               .value_name = "N",
               .help = "putar setiap ayat N kali berturut-turut (bawaan 1)",
               .apply = [&](const std::string* text) -> Problem {
                 const auto n = CountValue(text, 1000);
                 if (!n) return "--ulang memerlukan bilangan 1 sampai 1000";
                 command.practice.repeat = *n;
                 return std::nullopt;
               }},
              {.name = "--putaran",
               .value_name = "M",
               .help = "putar seluruh rentang M kali (bawaan 1)",
               .apply = [&](const std::string* text) -> Problem {
                 const auto n = CountValue(text, 1000);
                 if (!n) return "--putaran memerlukan bilangan 1 sampai 1000";
                 command.practice.rounds = *n;
                 return std::nullopt;
               }},
              {.name = "--jeda-putaran",
               .value_name = "S",
               .help = "diam S detik di antara putaran",
               .apply = [&](const std::string* text) -> Problem {
                 const auto seconds = text != nullptr ? DecimalValue(*text) : std::nullopt;
                 if (!seconds || *seconds > 3600) {
                   return "--jeda-putaran memerlukan lama dalam detik, 0 sampai 3600";
                 }
                 command.practice.round_pause = *seconds;
                 return std::nullopt;
               }},
              command_line::FlagOption("--bertahap",
                                       "putar bertahap: ayat 1; 1-2; 1-3 ... (tiap tahap satu\n"
                                       "putaran, diulang M kali bila ada --putaran)",
                                       command.practice.stepwise),
              {.name = "--kecepatan",
               .value_name = "X",
               .help = "kecepatan 0,5 sampai 1,5 dengan nada tetap (bawaan 1)",
               .apply = [&](const std::string* text) -> Problem {
                 const auto speed = text != nullptr ? DecimalValue(*text) : std::nullopt;
                 if (!speed || *speed < recitations::kSlowest || *speed > recitations::kFastest) {
                   return "--kecepatan memerlukan bilangan 0,5 sampai 1,5";
                 }
                 command.practice.speed = *speed;
                 return std::nullopt;
               }},
              {.name = "--jeda-ayat",
               .value_name = "F",
               .help = "setelah setiap ayat diam F kali panjang ayat itu (waktu\n"
                       "untuk menirukan), dibaca dari kepala berkasnya",
               .apply = [&](const std::string* text) -> Problem {
                 const auto factor = text != nullptr ? DecimalValue(*text) : std::nullopt;
                 if (!factor || *factor > 10) return "--jeda-ayat memerlukan bilangan 0 sampai 10";
                 command.practice.verse_pause = *factor;
                 return std::nullopt;
               }},
              command_line::HelpOption(),
              command_line::VersionOption(),
          },
      .help_tail = kHelpTail,
      // The first word names what to do, the rest are its operands.
      .operand = [&](const std::string& word) -> Problem {
        if (command.name.empty()) {
          command.name = word;
        } else {
          command.operands.push_back(word);
        }
        return std::nullopt;
      },
  };
  if (const auto status = command_line::Parse(suara, argc, argv)) return *status;
  CatchStop();
  if (command.name == "impor") return RunImport(command);
  if (command.name == "periksa") return RunSurvey(command);
  if (command.name == "putar") return RunPlay(command);
  if (command.name.empty())
    return UsageError("perintah tidak diberikan (impor, periksa atau putar)");
  return UsageError("perintah tidak dikenal: " + core::ShownText(command.name));
}
