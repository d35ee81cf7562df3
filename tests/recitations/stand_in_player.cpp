// Stand-in for the recitation player: appends one line to the file named by
// KELVANTA_RECORD_PLAYS_TO, its arguments joined by tabs; says which file it
// starts as mplayer does ("ID_FILENAME=" and the argument, for each
// argument that names a file, but for those holding
// KELVANTA_PLAYER_UNREADABLE, as mplayer passes over a file it cannot
// read); writes KELVANTA_PLAYER_SAYS to its standard
// error, when set; and ends with status KELVANTA_PLAYER_EXIT (0 when not
// set). With KELVANTA_PLAYER_WAIT set it first writes its process id to the
// file named there and waits to be ended, like a player in the middle of a
// long verse; with KELVANTA_PLAYER_STUBBORN set as well it ignores SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("KELVANTA_RECORD_PLAYS_TO");
  if (out == nullptr) return 3;
  std::string line;
  for (int i = 1; i < argc; ++i) line += std::string(i > 1 ? "\t" : "") + argv[i];
  if (std::FILE* file = std::fopen(out, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
  const char* unreadable = std::getenv("KELVANTA_PLAYER_UNREADABLE");
  for (int i = 1; i < argc; ++i) {
    if (unreadable != nullptr && std::string(argv[i]).find(unreadable) != std::string::npos) {
      continue;
    }
    if (std::string(argv[i]).find('/') != std::string::npos && access(argv[i], F_OK) == 0) {
      std::printf("ID_FILENAME=%s\n", argv[i]);
    }
  }
  std::fflush(stdout);
  if (const char* says = std::getenv("KELVANTA_PLAYER_SAYS")) std::fprintf(stderr, "%s\n", says);
  if (const char* wait = std::getenv("KELVANTA_PLAYER_WAIT")) {
    if (std::getenv("KELVANTA_PLAYER_STUBBORN") != nullptr) signal(SIGTERM, SIG_IGN);
    const std::string part = std::string(wait) + ".part";
    if (std::FILE* file = std::fopen(part.c_str(), "w")) {
      std::fprintf(file, "%d", static_cast<int>(getpid()));
      std::fclose(file);
      std::rename(part.c_str(), wait);
    }
    for (;;) pause();
  }
  const char* status = std::getenv("KELVANTA_PLAYER_EXIT");
  return status != nullptr ? std::atoi(status) : 0;
}
