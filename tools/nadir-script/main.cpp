// nadir-script: a stage author's tool, reading a stage script as the game does.
//   nadir-script check FILE [--data DIR]
// prints "ok" and a summary (exit 0; warnings on the error stream, each as
// FILE:LINE:COLUMN: warning: message), or the first error as
// FILE:LINE:COLUMN: message (exit 1). Pictures are looked for beside the
// script, then in the data folder: DIR, or the one the game would find.
//   nadir-script plot FILE OUT.png [--data DIR]
// draws the stage as one picture: its timeline and a map of each enemy
// definition's path.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/app/data_folder.h"
#include "game/stage/script_check.h"
#include "script_plot.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: nadir-script check FILE [--data DIR]\n"
               "       nadir-script plot FILE OUT.png [--data DIR]\n");
  return 2;
}

int Check(const std::string& path, const std::string& data) {
  ScriptCheck check = CheckScript(path, data);
  if (!check.readable) {
    std::fprintf(stderr, "%s\n", check.error.c_str());
    return 1;
  }
  for (const std::string& warning : check.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  std::printf("ok\n");
  for (const std::string& line : check.summary) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string command = argv[1];
  // The positional arguments, and --data DIR anywhere after the command.
  std::string data;
  std::string positional[2];
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0) {
      if (i + 1 >= argc) return Usage();
      data = argv[++i];
    } else if (count < 2) {
      positional[count++] = argv[i];
    } else {
      return Usage();
    }
  }
  // Without --data, the data folder the game itself would find (the current
  // folder, or the installed one); pictures beside the script come first.
  if (data.empty()) {
    std::string found, message;
    if (FindDataFolder("", &found, &message)) data = found;
  }
  if (command == "check" && count == 1) return Check(positional[0], data);
  if (command == "plot" && count == 2) return PlotScript(positional[0], positional[1], data);
  return Usage();
}
