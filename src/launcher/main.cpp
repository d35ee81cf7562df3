// kelvanta: the command users start. The reader program proper opens its data
// files and its suara/ folder in its working directory, so this one picks that
// directory and then becomes the reader:
//  - the current directory, when it holds the three data files (and is not the
//    installed data folder itself, which a user cannot write to);
//  - otherwise the user's own folder, $XDG_DATA_HOME/kelvanta, made ready with
//    links to the installed data files and an empty suara/ folder.
// The reader and the data are found relative to this program's own file, so an
// installation works under whatever prefix it was put. The arguments go to the
// reader as they are: GTK's options, then the verse to open at ("2:255"),
// which the reader itself reads and checks; only --help or --version, alone,
// is answered here.
#include <errno.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_line/installed_places.h"
#include "command_line/program.h"
#include "command_line/reader_command.h"
#include "core/base/text.h"
#include "core/data/work_folder.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  command_line::Say(message);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = command_line::AnswerReaderCommand(argc, argv)) return *status;
  const auto installed = command_line::FindInstalledPlaces(command_line::InstalledIn::kBinFolder);
  if (!installed) Fail(command_line::kOwnProgramUnknown);
  const std::string& reader = installed->reader;
  const std::string& data_directory = installed->data_folder;

  if (!g_file_test(reader.c_str(), G_FILE_TEST_IS_REGULAR) ||
      !g_file_test(reader.c_str(), G_FILE_TEST_IS_EXECUTABLE)) {
    Fail("program pembaca " + reader + " tidak ada atau tidak dapat dijalankan");
  }

  const core::PreparedWorkFolder work =
      core::PrepareWorkFolder(core::TakeString(g_get_current_dir()), data_directory);
  if (work.failure) Fail(core::DescribeWorkFolderFailure(*work.failure));
  if (g_chdir(work.folder.c_str()) != 0) {
    Fail("tidak dapat masuk ke " + work.folder + ": " + g_strerror(errno));
  }

  std::vector<char*> arguments{const_cast<char*>(reader.c_str())};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  execv(reader.c_str(), arguments.data());
  Fail("tidak dapat menjalankan " + reader + ": " + g_strerror(errno));
}
