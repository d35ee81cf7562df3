#include "command_line/reader_command.h"

#include <string>

#include "command_line/program.h"

namespace command_line {

Command ReaderCommand() {
  Option help = HelpOption();
  help.short_name.clear();  // "-h" goes on to the toolkit, as it always has
  return {
      .name = "kelvanta",
      .help_head =
          "Pemakaian:\n"
          "  kelvanta [PILIHAN-GTK...] [S:V]\n"
          "  kelvanta --help | --version\n"
          "\n"
          "Membuka Al Quran Kelvanta: teks Arab setiap ayat di samping terjemahannya\n"
          "dalam bahasa Indonesia. S:V membukanya pada ayat V surat S (misalnya\n"
          "2:255), seperti bila ayat itu dipilih dalam daftar; tanpa S:V pembaca\n"
          "dibuka seperti biasa.\n"
          "\n"
          "PILIHAN-GTK, misalnya --display LAYAR atau --sync, diteruskan apa adanya\n"
          "  ke GTK dan ditulis sebelum S:V.\n"
          "\n"
          "Pembaca bekerja di folder ini bila berisi ketiga berkas data, selain itu\n"
          "di $XDG_DATA_HOME/kelvanta, yang disiapkan dengan tautan ke berkas data\n"
          "terpasang dan folder suara/.\n"
          "\n"
          "Pilihan (hanya sebagai satu-satunya argumen):\n",
      .options = {help, VersionOption()},
      .help_tail =
          "\n"
          "Status keluar: status pembaca; 1 bila program pembaca atau berkas data\n"
          "terpasang tidak ada, atau folder pengguna tidak dapat disiapkan.\n",
  };
}

std::optional<int> AnswerReaderCommand(int argc, const char* const* argv) {
  const Command command = ReaderCommand();
  SetProgramName(command.name);
  if (argc != 2) return std::nullopt;
  const std::string argument = argv[1];
  for (const Option& option : command.options) {
    if (argument == option.name) return Parse(command, argc, argv);
  }
  return std::nullopt;
}

}  // namespace command_line
