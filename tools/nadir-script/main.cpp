// nadir-script: a stage author's tool, reading a stage script as the game does.
//   nadir-script check FILE [--data DIR]
// prints "ok" and a summary (exit 0; warnings on the error stream, each as
// FILE:LINE:COLUMN: warning: message), or the first error as
// FILE:LINE:COLUMN: message (exit 1). Pictures are looked for beside the
// script, then in the data folder: DIR, or the one the game would find.
//   nadir-script plot FILE OUT.png [--data DIR]
// draws the stage as one picture: its timeline and a map of each enemy
// definition's path.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/arguments.h"
#include "game/app/data_folder.h"
#include "game/stage/script_check.h"
#include "platform/files.h"
#include "script_plot.h"

namespace {

// A script that cannot be opened is named as the file it is, with the
// system's reason, not as a place in it.
// Looked at without opening it: a FIFO or a device is named by the reader,
// never waited on.
bool Openable(const std::string& path) {
  std::string reason;
  const platform::FileStatus status = platform::OrdinaryFile(path, &reason);
  if (status == platform::FileMissing || status == platform::FileFailed) {
    std::fprintf(stderr, "nadir-script: cannot open %s: %s\n", path.c_str(),
                 status == platform::FileMissing ? std::strerror(ENOENT) : reason.c_str());
    return false;
  }
  return true;
}

int Check(const std::string& path, const std::string& data) {
  if (!Openable(path)) return 1;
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
  std::string data;
  ArgumentProgram program;
  program.name = "nadir-script";
  program.forms = {"check FILE", "plot FILE OUT.png"};
  program.summary =
      "Reads the stage script FILE exactly as the game does. check prints ok and a summary, or "
      "the first error as FILE:LINE:COLUMN: message (exit code 1), and warns about what the game "
      "accepts but will not do as meant. plot draws the stage as one PNG picture: its timeline "
      "and a map of each enemy definition's path.";
  program.options = {
      {"--data", "DIR", "a folder", "look for pictures in DIR after the script's own folder",
       [&data](const std::string& v) { return !(data = v).empty(); }},
  };
  program.minOperands = 2;
  program.maxOperands = 3;
  program.notes = {"Without --data, the data folder the game itself would find."};
  std::vector<std::string> operands;
  const int read = ReadArguments(program, argc, argv, &operands);
  if (read != ArgumentsRun) return read;
  const std::string& command = operands[0];
  if (command != "check" && command != "plot") return UsageError(program.name, "unknown command " + command);
  if (command == "check" && operands.size() != 2) return UsageError(program.name, "check takes one FILE");
  if (command == "plot" && operands.size() != 3) return UsageError(program.name, "plot takes FILE and OUT.png");
  // Without --data, the data folder the game itself would find (the current
  // folder, or the installed one); pictures beside the script come first.
  if (data.empty()) {
    std::string found, message;
    if (FindDataFolder("", &found, &message)) data = found;
  }
  if (command == "check") return Check(operands[1], data);
  if (!Openable(operands[1])) return 1;
  return PlotScript(operands[1], operands[2], data);
}
