// The command line of the game and of nadir-replay. One table of options
// (command_line.cpp) is read by the one argument reader (arguments.h), so
// that the two programs take an option they share the same way. An option is one row of that table and
// one field below; the usage text is made from the table.
#pragma once
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "game/app/arguments.h"

// Which programs take an option (a row may name both).
enum CommandLineProgram : unsigned {
  ProgramGame = 1,    // nadir-blaze
  ProgramReplay = 2,  // nadir-replay
};

// Online play (--host, --join).
enum OnlineRole { OnlineNone, OnlineHost, OnlineJoin };
constexpr int DefaultOnlinePort = 7475;

struct ScreenshotRequest {
  int tick = 0;
  std::string file;
};

// A key the player presses for one tick in a replay, besides the input file.
struct KeyPress {
  int tick = 0;
  int key = 0;
};

// What the command line asked for. Every file and folder named on it is
// kept as an absolute path (seen from the folder the program was started
// in), as the program later works in its data folder.
struct CommandLine {
  // --data DIR (nadir-replay: also its DATADIR): the data folder, taken as
  // it is. Empty: the program looks for it (data_folder.h).
  std::string dataFolder;
  // --stage FILE: the stage script played in place of STAGE1.SRT.
  std::string stageFile;
  // --log FILE: where "debug.log" is written. Empty: the game writes it in
  // the player's state folder, nadir-replay writes none.
  std::string logFile;
  bool help = false;     // --help: print the usage and stop
  bool version = false;  // --version: print the version and stop
  // --config FILE: the settings file. Empty: the game reads (and first
  // writes) nadir-blaze.ini in the player's config folder; nadir-replay
  // reads none.
  std::string configFile;
  bool window = false;      // --window: a window, whatever the settings say
  bool fullscreen = false;  // --fullscreen: full screen, whatever the settings say
  // What the program runs with: the settings file's values, then --window
  // or --fullscreen (LoadProgramSettings).
  Settings settings;
  // Set by LoadProgramSettings: the file the settings were read from (the
  // game's is also the one its options screen writes; empty: none, and
  // settingsNotKept says why), its text, and what it had wrong: each line
  // not understood and each key two controls share, as "FILE:LINE: message".
  std::string settingsFile;
  std::string settingsNotKept;
  std::string settingsText;
  std::vector<std::string> settingsProblems;
  int settingsBadLines = 0;
  int settingsDoubles = 0;
  bool settingsUnreadable = false;
  // The game's first start could not write the default settings there:
  // "Settings could not be saved to PATH: REASON" for the title menu.
  std::string settingsNotSaved;
  // The game wrote its settings file at this start: there was none before.
  bool firstStart = false;
  CommandLineProgram program = ProgramGame;

  // nadir-replay's run and what it writes.
  long long seed = 0;             // --seed N: the calendar seconds the game seeds with
  bool seedGiven = false;         // --seed was given (else a recording's seed line holds)
  std::string inputFile;          // --input FILE: keys and window events
  long ticks = 12000;             // --ticks N: five minutes of play
  std::string traceFile;          // --trace FILE; empty: standard output (the game: none)
  std::string recordFile;         // --record FILE (the game): the keys and events played
  std::string demoFile;           // --playdemo FILE: a recording to play first
  bool objects = false;           // --objects: every object in the trace
  std::vector<ScreenshotRequest> screenshots;  // --screenshot TICK:FILE.bmp, any number
  std::vector<KeyPress> presses;  // --press TICK:KEY, any number: the player's own keys
  // --host [PORT] or --join HOST[:PORT]: an online game for two.
  OnlineRole online = OnlineNone;
  std::string joinHost;
  int onlinePort = DefaultOnlinePort;
  // A recording that starts its game at once (its "players" line): the
  // game begins with that many ships, without the title menu.
  int startPlayers = 0;
  // --user-folder DIR: the player's settings, scores and logs in DIR/config,
  // DIR/data and DIR/state; empty: a folder thrown away after the run.
  std::string userFolder;
};

// Reads the arguments after the program's name. False when one is unknown
// to the program, lacks its value or has a bad one; *error then says which.
bool ParseCommandLine(int argc, const char* const* argv, CommandLineProgram program,
                      CommandLine* line, std::string* error);

// Reads the settings the command line asks for into line->settings, each
// warning on standard error as "FILE:LINE: message". False (with *error)
// when nadir-replay's --config file cannot be read; the game goes on with
// the defaults instead.
bool LoadProgramSettings(CommandLineProgram program, CommandLine* line, std::string* error);

// The program's table for the one argument reader (arguments.h): each option
// writes into *line, which must outlive the table.
ArgumentProgram CommandLineArguments(CommandLineProgram program, CommandLine* line);

// The title menu's one line about the settings file's problems ("2 lines
// of nadir-blaze.ini were not understood: see Options"); empty when it had
// none.
std::string SettingsNotice(const CommandLine& line);

// "usage: NAME [--data DIR] ...", wrapped, then one line per option.
std::string CommandLineUsage(CommandLineProgram program);

// A path as seen from the current folder, made absolute.
std::string AbsolutePath(const std::string& path);

// The files a run writes (the recording, the trace, debug.log) must not be
// one it reads (the recording played, the stage, the settings) nor one
// another: false with the reason when one is.
bool CheckCommandLineFiles(const CommandLine& line, std::string* why);
