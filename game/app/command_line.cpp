// The options of both programs, one row each, and the parser and usage
// text made from them.
#include "game/app/command_line.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/key_codes.h"
#include "platform/paths.h"

namespace {

// A row's programs field is a bit mask. CommandLineArguments keeps a row when the mask shares a
// bit with the program it builds for, so a row marked with this value reaches both tables.
constexpr unsigned Both = ProgramGame | ProgramReplay;

// A value's text, checked and stored; false when it is no such value.
using Setter = bool (*)(CommandLine* line, const std::string& value);

// The setter is a plain function pointer, so the lambdas in the rows capture nothing and get the
// CommandLine as an argument. CommandLineArguments binds the two together when it turns a row into
// an ArgumentOption.
struct Option {
  const char* name;
  const char* value;  // the value's name in the usage ("DIR"), or null for a flag
  unsigned programs;
  bool repeats;       // may be given more than once (shown with "...")
  const char* needs;  // what a bad value should have been
  const char* help;
  Setter set;         // for a flag: called with ""
  const char* replayHelp = nullptr;  // nadir-replay's help where it differs
};

// Takes the text only when strtoll uses all of it: "12x" leaves end at the x and is refused. The
// empty text needs its own check, because strtoll reads it as 0 with end at the terminator, which
// would pass wherever 0 is in range. On failure *value keeps what it held, so callers can put a
// default there first.
bool Number(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

// A file or folder must be named; it is kept as an absolute path.
bool Path(std::string* field, const std::string& value) {
  // AbsolutePath hands an empty path back unchanged, and an empty field elsewhere means that the
  // option was not given, so an empty value is refused here instead of being quietly ignored.
  if (value.empty()) return false;
  *field = AbsolutePath(value);
  return true;
}

// "HOST", "HOST:PORT", "[ADDRESS]:PORT" (an IPv6 address in brackets).
bool ReadJoin(CommandLine* line, const std::string& value) {
  std::string host = value;
  // Stays as it is when the value names no port, since Number below runs only after a colon has
  // been found.
  long long port = DefaultOnlinePort;
  std::string::size_type colon = std::string::npos;
  if (!host.empty() && host[0] == '[') {
    // For "[a::b]:9000" the closing bracket is at 5 and the port's colon at 6, so the host becomes
    // the 4 characters "a::b". Text after the bracket must start with a colon; with nothing after
    // it the default port stands.
    const std::string::size_type close = host.find(']');
    if (close == std::string::npos) return false;
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') return false;
      colon = close + 1;
    }
    host = value.substr(1, close - 1);
  } else {
    // One colon separates host and port, so the first and the last are the same: "lan:9000" splits
    // at 3. In "a::b" the last is at 2 and the first at 1, so the whole text is the host.
    colon = host.rfind(':');
    // An IPv6 address without brackets has no port.
    if (colon != std::string::npos && host.find(':') != colon) colon = std::string::npos;
    if (colon != std::string::npos) host = value.substr(0, colon);
  }
  // The positions in value are still good here, because only host was cut. "lan:" leaves an empty
  // number and is refused; port 0, which --host takes, is refused as well.
  if (colon != std::string::npos && !Number(value.substr(colon + 1), 1, 65535, &port)) return false;
  if (host.empty()) return false;
  // Only printable ASCII without spaces passes. The two comparisons also catch bytes above 127
  // whether char is signed (they are negative) or unsigned (they are above '~').
  for (char c : host) {
    if (c <= ' ' || c > '~') return false;
  }
  // Nothing is stored before every check has passed, so a refused value leaves the CommandLine as
  // it was.
  line->online = OnlineJoin;
  line->joinHost = host;
  line->onlinePort = static_cast<int>(port);
  return true;
}

// CommandLineArguments copies the rows in this order, leaving out those of the other program. A
// setter answers false for a bad value, and the needs text then describes what was wanted.
const Option Options[] = {
    {"--data", "DIR", Both, false, "a folder",
     "play the pictures, sounds, music and STAGE1.SRT of DIR",
     [](CommandLine* l, const std::string& v) { return Path(&l->dataFolder, v); }},
    {"--stage", "FILE", Both, false, "a stage script",
     "play the stage script FILE; its pictures are looked for beside it, then in the data folder",
     [](CommandLine* l, const std::string& v) { return Path(&l->stageFile, v); }},
    {"--log", "FILE", Both, false, "a file",
     "write debug.log as FILE",
     [](CommandLine* l, const std::string& v) { return Path(&l->logFile, v); }},
    {"--seed", "N", ProgramReplay, false, "a whole number",
     "the calendar seconds the game seeds its random numbers with (0)",
     [](CommandLine* l, const std::string& v) { return l->seedGiven = Number(v, LLONG_MIN, LLONG_MAX, &l->seed); }},
    {"--input", "FILE", ProgramReplay, false, "a file",
     "the keys held and the window events, by tick",
     [](CommandLine* l, const std::string& v) { return Path(&l->inputFile, v); }},
    {"--ticks", "N", ProgramReplay, false, "a number from 0",
     "stop after N ticks (12000)",
     [](CommandLine* l, const std::string& v) {
       // Number fills a long long, so the value goes through a local; the INT_MAX limit makes the
       // cast to long fit even where long has 32 bits.
       long long n = 0;
       if (!Number(v, 0, INT_MAX, &n)) return false;
       l->ticks = static_cast<long>(n);
       return true;
     }},
    {"--trace", "FILE", Both, false, "a file",
     "write what the game does, a JSON line per tick, to FILE",
     [](CommandLine* l, const std::string& v) { return Path(&l->traceFile, v); },
     "write the JSON lines to FILE (standard output)"},
    {"--record", "FILE", Both, false, "a file",
     "record the keys and window events of the game as it is played",
     [](CommandLine* l, const std::string& v) { return Path(&l->recordFile, v); },
     "record the keys and window events played (online: both players') as --input reads them"},
    {"--playdemo", "FILE", Both, false, "a recorded game",
     "play the recorded game FILE on screen, then the title menu",
     [](CommandLine* l, const std::string& v) { return Path(&l->demoFile, v); },
     "play the recorded game FILE first, as the game's --playdemo does (the input file's keys are the player's)"},
    {"--objects", nullptr, Both, false, "",
     "list every enemy, shot, item box and coin in the trace",
     [](CommandLine* l, const std::string&) { return l->objects = true; }},
    {"--screenshot", "TICK:FILE.bmp", ProgramReplay, true, "TICK:FILE.bmp",
     "save the screen after that tick",
     [](CommandLine* l, const std::string& v) {
       // The first colon ends the tick, so the file name may hold colons itself: "120:a:b.bmp" is
       // tick 120 and file "a:b.bmp". A missing tick fails in Number, a missing file name in the
       // check of the size.
       std::string::size_type colon = v.find(':');
       long long tick = 0;
       if (colon == std::string::npos || colon + 1 == v.size() ||
           !Number(v.substr(0, colon), 0, INT_MAX, &tick)) {
         return false;
       }
       l->screenshots.push_back(ScreenshotRequest{static_cast<int>(tick), AbsolutePath(v.substr(colon + 1))});
       return true;
     }},
    {"--press", "TICK:KEY", ProgramReplay, true, "TICK:KEY (a key's name, as in the input file)",
     "the player presses KEY for tick TICK: the way to press a key that acts outside the game (F12), "
     "which the input file, a recording, never does",
     [](CommandLine* l, const std::string& v) {
       std::string::size_type colon = v.find(':');
       long long tick = 0;
       if (colon == std::string::npos || !Number(v.substr(0, colon), 0, INT_MAX, &tick)) return false;
       std::string name = v.substr(colon + 1);
       // Names are looked up in capitals, so "f12" and "F12" are the same key. The cast to
       // unsigned char is needed because toupper is undefined for negative values other than EOF.
       for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
       const int key = platform::KeyCodeFromName(name.c_str());
       // Key codes are kept within 1 to 255, the same range the continue screen checks before it
       // looks into input.pressed.
       if (key <= 0 || key > 255) return false;
       l->presses.push_back(KeyPress{static_cast<int>(tick), key});
       return true;
     }},
    {"--user-folder", "DIR", ProgramReplay, false, "a folder",
     "keep the player's settings, high scores and logs in DIR (a folder thrown away after the run)",
     [](CommandLine* l, const std::string& v) { return Path(&l->userFolder, v); }},
    {"--config", "FILE", Both, false, "a file",
     "read the settings from FILE (else nadir-blaze.ini of the player's config folder)",
     [](CommandLine* l, const std::string& v) { return Path(&l->configFile, v); },
     "play with the settings of FILE (else the defaults)"},
    {"--host", "[PORT]", Both, false, "a port number (or ADDRESS:PORT)",
     "host an online game for two on PORT (7475) of every address, or of ADDRESS only with ADDRESS:PORT: the partner joins it",
     [](CommandLine* l, const std::string& v) {
       // The value may be empty (the default port), a number alone, or an address and a number
       // split at the last colon: "lan:9000" gives "lan" and 9000.
       long long port = DefaultOnlinePort;
       const std::string::size_type colon = v.rfind(':');
       const std::string address = colon == std::string::npos ? "" : v.substr(0, colon);
       const std::string number = colon == std::string::npos ? v : v.substr(colon + 1);
       // Once there is a colon both halves must be there, so ":9000" and "lan:" are refused.
       // Without a colon an empty number is fine and keeps the default.
       if (colon != std::string::npos && (address.empty() || number.empty())) return false;
       if (!number.empty() && !Number(number, 0, 65535, &port)) return false;
       for (char c : address) {
         if (c <= ' ' || c > '~') return false;
       }
       // --host and --join write the same three fields, so when both are given the later one
       // replaces the earlier one whole. The mode in online tells how joinHost is meant.
       l->online = OnlineHost;
       l->joinHost = address;  // the address to listen on; empty: every one
       l->onlinePort = static_cast<int>(port);
       return true;
     }},
    {"--join", "HOST[:PORT]", Both, false, "a host's name or address and a port",
     "join the online game HOST hosts on PORT (7475)",
     [](CommandLine* l, const std::string& v) { return ReadJoin(l, v); }},
    {"--window", nullptr, ProgramGame, false, "",
     "play in a window",
     [](CommandLine* l, const std::string&) { l->fullscreen = false; return l->window = true; }},
    {"--fullscreen", nullptr, ProgramGame, false, "",
     "play full screen",
     [](CommandLine* l, const std::string&) { l->window = false; return l->fullscreen = true; }},
};

// What the title menu says when the settings cannot be saved: where (the
// file, else the folder the reason names) in its last MaxNoticePath
// characters, and the system's words without the path a reason may begin
// with, each capped, so that it fits the menu's two lines.
constexpr std::size_t MaxNoticePath = 48;
constexpr std::size_t MaxNoticeReason = 80;
// The reason is what follows the last ": " of why. With no path given, "/a/b: Permission denied"
// yields the path "/a/b" and the reason "Permission denied"; text before the colon counts as a
// path only if it begins with '/'. A long path loses its beginning, because its end names the
// file.
std::string NotSavedNotice(std::string path, const std::string& why) {
  const std::string::size_type colon = why.rfind(": ");
  std::string reason = colon == std::string::npos ? why : why.substr(colon + 2);
  if (path.empty() && colon != std::string::npos && why[0] == '/') path = why.substr(0, colon);
  if (reason.size() > MaxNoticeReason) reason = reason.substr(0, MaxNoticeReason) + "...";
  if (path.empty()) return "Settings could not be saved: " + reason;
  if (path.size() > MaxNoticePath) path = "..." + path.substr(path.size() - MaxNoticePath);
  return "Settings could not be saved to " + path + ": " + reason;
}

const char* ProgramName(CommandLineProgram program) {
  return program == ProgramReplay ? "nadir-replay" : "nadir-blaze";
}

}  // namespace


// Call it after ParseCommandLine, whose configFile, window and fullscreen it reads. It answers
// false only for a replay whose named settings file is missing or fails; the game goes on with the
// defaults and notes the trouble in the settings fields for SettingsNotice.
bool LoadProgramSettings(CommandLineProgram program, CommandLine* line, std::string* error) {
  line->program = program;
  std::string file = line->configFile;
  if (file.empty() && program == ProgramGame) {
    std::string reason;
    const std::string folder = platform::ConfigFolder(&reason);
    // Without a config folder file stays empty, so the loading below is skipped and settingsFile
    // stays unset.
    if (folder.empty()) {
      std::fprintf(stderr, "%s: no settings file: %s; the defaults are used\n", ProgramName(program),
                   reason.c_str());
      line->settingsNotKept = reason;
      line->settingsProblems.push_back("no settings file: " + reason + "; the defaults are used");
      line->settingsNotSaved = NotSavedNotice("", reason);
    } else {
      file = folder + "/nadir-blaze.ini";
    }
  }
  bool read = true;
  if (!file.empty()) {
    std::vector<std::string> warnings;
    // Only the game writes the defaults; a replay never makes a file of the player's.
    std::string notWritten;
    const SettingsFileResult result =
        LoadSettingsFile(file, program == ProgramGame, &line->settings, &warnings, &notWritten);
    if (!notWritten.empty()) line->settingsNotSaved = NotSavedNotice(file, notWritten);
    if (program == ProgramReplay && (result == SettingsFileMissing || result == SettingsFileFailed)) {
      if (error) *error = "cannot read the settings file " + file;
      read = false;
    } else {
      // Every warning of a file read names one line, but the last may say
      // how many more there are.
      int bad = result == SettingsFileRead ? static_cast<int>(warnings.size()) : 0;
      const std::string more = file + ": and ";
      // With ten warnings of single lines and a last one "FILE: and 5 more", the size is 11 and
      // the count becomes 11 + 5 - 1 = 15; the 1 taken off is the last warning, which names no
      // line itself.
      if (bad > 0 && warnings.back().rfind(more, 0) == 0) bad += std::atoi(warnings.back().c_str() + more.size()) - 1;
      line->settingsBadLines = bad;
      line->settingsUnreadable = result == SettingsFileFailed;
      // Shared keys join the warnings only after the bad lines have been counted, so they are
      // printed with the rest but kept in a count of their own.
      for (const std::string& doubled : DoubledBindings(line->settings)) {
        warnings.push_back(file + ": " + doubled);
        ++line->settingsDoubles;
      }
      for (const std::string& warning : warnings)
        std::fprintf(stderr, "%s: %s\n", ProgramName(program), warning.c_str());
      line->settingsProblems.insert(line->settingsProblems.end(), warnings.begin(), warnings.end());
      line->firstStart = program == ProgramGame && result == SettingsFileWritten;
      bool exists = false;
      if (result != SettingsFileFailed) ReadSettingsText(file, &line->settingsText, &exists, nullptr);
      // With settingsFile left empty, SettingsNotice falls back on configFile for the name it
      // shows.
      if (result == SettingsFileFailed) line->settingsNotKept = "it cannot be read or written";
      else line->settingsFile = file;
    }
  }
  // The command line wins over the file, so this has to come after loading. Each of the two
  // setters clears the other's flag, so the last one given decides.
  if (line->window) line->settings.fullscreen = false;
  if (line->fullscreen) line->settings.fullscreen = true;
  return read;
}

std::string SettingsNotice(const CommandLine& line) {
  std::string name = line.settingsFile.empty() ? line.configFile : line.settingsFile;
  // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole name is kept.
  name = name.substr(name.find_last_of('/') + 1);
  if (name.empty()) name = "nadir-blaze.ini";
  // The first trouble that applies is told alone: not saved, then unreadable. Only bad lines and
  // shared keys are joined, as in "2 lines of nadir-blaze.ini were not understood and two controls
  // share a key: see Options". Empty means there is nothing to tell.
  if (!line.settingsNotSaved.empty()) return line.settingsNotSaved;
  if (line.settingsUnreadable) return name + " cannot be read or written: the defaults are used";
  std::string out;
  const int bad = line.settingsBadLines;
  if (bad > 0) {
    out = std::to_string(bad) + (bad == 1 ? " line of " : " lines of ") + name +
          (bad == 1 ? " was not understood" : " were not understood");
  }
  const int doubles = line.settingsDoubles;
  if (doubles > 0) {
    out += out.empty() ? name + ": " : " and ";
    out += doubles == 1 ? "two controls share a key" : std::to_string(doubles) + " keys are shared by two controls";
  }
  return out.empty() ? out : out + ": see Options";
}

// Relative paths are tied to the current folder at the time of the call, so they must be converted
// before the program changes folder. Parts such as ".." are kept as written.
std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return platform::CurrentFolder() + "/" + path;
}

// Compares files with platform::SameFile instead of by their spelling. Two options that only read
// may share a file; a written one may share with none of those listed. On false *why is set, so it
// must not be null.
bool CheckCommandLineFiles(const CommandLine& line, std::string* why) {
  struct Named {
    const char* option;
    const std::string* file;
  };
  const Named written[] = {{"--record", &line.recordFile}, {"--trace", &line.traceFile}, {"--log", &line.logFile}};
  const Named read[] = {{"--playdemo", &line.demoFile}, {"--stage", &line.stageFile}, {"--config", &line.configFile},
                        {"--input", &line.inputFile}};
  for (std::size_t w = 0; w < std::size(written); ++w) {
    if (written[w].file->empty()) continue;
    for (const Named& r : read) {
      if (r.file->empty() || !platform::SameFile(*written[w].file, *r.file)) continue;
      *why = std::string(written[w].option) + " " + *written[w].file + " is the file " + r.option +
             " reads: it would be written over; name another file";
      return false;
    }
    // Starting at w + 1 compares each pair of written files once and never a file with itself.
    for (std::size_t o = w + 1; o < std::size(written); ++o) {
      if (written[o].file->empty() || !platform::SameFile(*written[w].file, *written[o].file)) continue;
      *why = std::string(written[w].option) + " and " + written[o].option + " name the same file " +
             *written[w].file + "; name two files";
      return false;
    }
  }
  return true;
}

// The setters in the table keep the line pointer, so the CommandLine must live as long as the
// table is used for parsing.
ArgumentProgram CommandLineArguments(CommandLineProgram program, CommandLine* line) {
  ArgumentProgram table;
  table.name = ProgramName(program);
  if (program == ProgramReplay) {
    table.forms = {"[DATADIR]"};
    // The game's table leaves this at 0, so only nadir-replay can hand ParseCommandLine an
    // operand.
    table.maxOperands = 1;
    table.summary =
        "Plays Nadir Blaze headless, tick by tick, with the keys and window events of an input "
        "file, and writes what the game does as a JSON line per tick.";
    table.notes = {"DATADIR is the data folder, as --data DIR."};
  } else {
    table.summary = "Nadir Blaze, a vertically scrolling shoot-'em-up for one or two players.";
  }
  for (const Option& o : Options) {
    if (!(o.programs & program)) continue;
    const char* help = program == ProgramReplay && o.replayHelp ? o.replayHelp : o.help;
    Setter set = o.set;
    ArgumentOption option{o.name, o.value, o.needs, help,
                          [line, set](const std::string& value) { return set(line, value); }};
    option.repeats = o.repeats;
    table.options.push_back(option);
  }
  return table;
}

// True does not yet mean that the program should run: the caller has to look at line->help and
// line->version first.
bool ParseCommandLine(int argc, const char* const* argv, CommandLineProgram program,
                      CommandLine* line, std::string* error) {
  std::vector<std::string> operands;
  switch (ParseArguments(CommandLineArguments(program, line), argc, argv, &operands, error)) {
    case ArgumentsBad:
      return false;
    case ArgumentsHelp:
      line->help = true;
      return true;
    case ArgumentsVersion:
      line->version = true;
      return true;
    case ArgumentsGoOn:
      break;
  }
  // nadir-replay names its data folder last, without --data.
  if (!operands.empty()) {
    // The operand and --data fill the same field, so giving both is an error instead of one
    // silently replacing the other.
    if (!line->dataFolder.empty()) {
      if (error) *error = "more than one data folder";
      return false;
    }
    line->dataFolder = AbsolutePath(operands[0]);
  }
  return true;
}

std::string CommandLineUsage(CommandLineProgram program) {
  // The table needs a CommandLine for its setters to point at; nothing is read back from this one.
  CommandLine unused;
  return ArgumentsUsage(CommandLineArguments(program, &unused));
}
