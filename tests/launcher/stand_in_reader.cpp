// Stand-in for the reader program in a throwaway install tree: adds its
// working directory and then each of its arguments, one a line, to the file
// named by KELVANTA_RECORD_TO (so that no start hides another), and ends. A startup notification id
// it was given (DESKTOP_STARTUP_ID) follows as a last line of its own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* record = std::getenv("KELVANTA_RECORD_TO");
  char directory[4096];
  if (record == nullptr || getcwd(directory, sizeof directory) == nullptr) return 2;
  std::FILE* out = std::fopen(record, "a");
  if (out == nullptr) return 2;
  std::fprintf(out, "%s\n", directory);
  for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  if (const char* startup = std::getenv("DESKTOP_STARTUP_ID")) {
    std::fprintf(out, "DESKTOP_STARTUP_ID=%s\n", startup);
  }
  return std::fclose(out) == 0 ? 0 : 2;
}
