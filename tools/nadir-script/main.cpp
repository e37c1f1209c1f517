// nadir-script: checks a stage script as the game reads it.
//   nadir-script check FILE
// prints "ok" and a summary (exit 0; warnings on the error stream), or the
// first error as FILE:LINE:COLUMN: message (exit 1).
#include <cstdio>
#include <cstring>

#include "game/stage/script_check.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "check") != 0) {
    std::fprintf(stderr, "usage: nadir-script check FILE\n");
    return 2;
  }
  ScriptCheck check = CheckScript(argv[2]);
  if (!check.readable) {
    std::fprintf(stderr, "%s\n", check.error.c_str());
    return 1;
  }
  for (const std::string& warning : check.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  std::printf("ok\n");
  for (const std::string& line : check.summary) std::printf("%s\n", line.c_str());
  return 0;
}
