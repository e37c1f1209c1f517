// nadir-blaze: the game on the desktop.
//
//   nadir-blaze [--data DIR] [--stage FILE] [--log FILE] [--config FILE]
//               [--window] [--fullscreen] [--help] [--version]
//
// It plays the data folder it finds (data_folder.h), reads the player's
// settings (writing their defaults the first time) and writes debug.log in
// the player's state folder unless told otherwise.
#include <cstdio>
#include <string>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  CommandLine commandLine;
  std::string why;
  if (!ParseCommandLine(argc, argv, ProgramGame, &commandLine, &why)) {
    std::fprintf(stderr, "nadir-blaze: %s\n%s", why.c_str(), CommandLineUsage(ProgramGame).c_str());
    return 2;
  }
  if (commandLine.help) {
    std::fputs(CommandLineUsage(ProgramGame).c_str(), stdout);
    return 0;
  }
  if (commandLine.version) {
    std::printf("nadir-blaze %s\n", ProgramVersion);
    return 0;
  }
  LoadProgramSettings(ProgramGame, &commandLine, nullptr);
  if (commandLine.logFile.empty()) {
    std::string reason;
    std::string state = platform::StateFolder(&reason);
    if (!state.empty()) {
      commandLine.logFile = state + "/debug.log";
    } else {
      std::fprintf(stderr, "nadir-blaze: no debug.log: %s\n", reason.c_str());
    }
  }
  return RunProgram(commandLine);
}
