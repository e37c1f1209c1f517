// nadir-replay: runs the game on the headless backend, tick by tick, with
// keys and window events from an input file, and writes what the game is
// doing after every tick as JSON Lines. The same arguments give the same
// output, byte for byte.
//
//   nadir-replay [--data DIR] [--stage FILE] [--log FILE] [--seed N]
//                [--input FILE] [--ticks N] [--trace FILE] [--objects]
//                [--screenshot TICK:FILE.bmp]... [--playdemo FILE]
//                [--press TICK:KEY]... [--record FILE]
//                [--host [PORT] | --join HOST[:PORT]] [DATADIR]
//
// The input file is played as a recording: the keys that act outside the
// game (F12's screenshot) are not taken from it. --press is how the player
// presses one, and --screenshot saves the screen as the replay sees it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/app/game.h"
#include "game/playback/input_script.h"
#include "game/netplay/online_game.h"
#include "game/playback/playback.h"
#include "game/playback/recorder.h"
#include "game/playback/trace_writer.h"
#include "platform/headless/control.h"
#include "platform/clock.h"

namespace {

namespace headless = platform::headless;

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitBadInput = 2;

struct Screenshot {
  ScreenshotRequest request;
  bool taken = false;
};

// --- the run ------------------------------------------------------------

struct Runner {
  CommandLine options;
  std::vector<Screenshot> screenshots;
  Playback input;
  platform::OutputFile trace;
  TraceWriter* writer = nullptr;
  Recorder* recorder = nullptr;  // --record
  int lastTick = -1;
  bool failed = false;
  bool pressed = false;  // a --press key is held from the tick before

  static void OnMessage(void* context, int tick, const platform::Message& message) {
    auto* self = static_cast<Runner*>(context);
    if (theGame && theGame->online && message.kind == platform::MessageActivateApp) return;
    if (self->recorder) self->recorder->NoteMessage(tick, message);
  }

  // Plays every input line up to and including tick into the backend, with
  // the keys the player presses at that tick (--press).
  void ApplyInput(int tick) {
    std::vector<InputEvent> events;
    const bool keyLine = input.Advance(tick, &events);
    std::vector<int> keys = input.Keys();
    bool pressing = false;
    for (const KeyPress& press : options.presses) {
      if (press.tick != tick) continue;
      keys.push_back(press.key);
      pressing = true;
    }
    if (keyLine || pressing || pressed) headless::SetKeysHeld(keys);
    pressed = pressing;
    if (keyLine) {
      for (int pad = 0; pad < 2; ++pad) headless::SetPadButtons(pad, input.PadButtons(pad));
    }
    for (InputEvent event : events) {
      switch (event) {
        case InputEscape: headless::QueueWindowEvent(headless::WindowEventEscape); break;
        case InputDeactivate: headless::QueueWindowEvent(headless::WindowEventDeactivate); break;
        case InputActivate: headless::QueueWindowEvent(headless::WindowEventActivate); break;
        case InputClose: headless::QueueWindowEvent(headless::WindowEventClose); break;
      }
    }
  }

  void TakeScreenshots(int tick) {
    for (Screenshot& shot : screenshots) {
      if (shot.request.tick != tick || shot.taken) continue;
      shot.taken = true;
      if (!headless::SaveFrontSurface(shot.request.file.c_str())) {
        std::fprintf(stderr, "nadir-replay: cannot write screenshot %s\n", shot.request.file.c_str());
        failed = true;
      }
    }
  }

  void StartTick(int tick) {
    // The seed is known once the Game is built (online: once the host's is
    // taken), before the first tick.
    if (recorder && theGame) recorder->Start(theGame->seed, theGame->settings, theGame->online ? 2 : 0);
    ApplyInput(tick);
  }

  static void BeforeTick(void* context, int tick) { static_cast<Runner*>(context)->StartTick(tick); }

  static bool AfterTick(void* context, int tick) {
    auto* self = static_cast<Runner*>(context);
    self->lastTick = tick;
    // Online, the keys of both players the game read.
    if (self->recorder && theGame)
      self->recorder->NoteKeys(tick, theGame->online ? theGame->online->Keys() : theGame->input.read);
    self->writer->WriteTick(tick);
    self->TakeScreenshots(tick);
    return tick + 1 < self->options.ticks;
  }

  // The loop would block: skip to the next tick with a window event. In the
  // background the game loses its surfaces, as it does on a desktop, so a
  // replay also shows what coming back restores.
  static bool WhileInactive(void* context, int* tick) {
    auto* self = static_cast<Runner*>(context);
    headless::MarkAllSurfacesLost();
    int next = self->input.NextEventTick(*tick);
    if (next < 0 || next >= self->options.ticks) return false;
    *tick = next;
    self->StartTick(next);
    return true;
  }
};

int BadArguments(const std::string& why) { return UsageError("nadir-replay", why); }

}  // namespace

int main(int argc, char** argv) {
  Runner runner;
  CommandLine& options = runner.options;
  std::string why;
  if (!ParseCommandLine(argc, argv, ProgramReplay, &options, &why)) return BadArguments(why);
  if (options.help) {
    std::fputs(CommandLineUsage(ProgramReplay).c_str(), stdout);
    return ExitOk;
  }
  if (options.version) {
    std::fputs(VersionText("nadir-replay").c_str(), stdout);
    return ExitOk;
  }
  // Without --config no settings file is read: a replay never depends on
  // the player's own settings.
  if (!LoadProgramSettings(ProgramReplay, &options, &why)) {
    std::fprintf(stderr, "nadir-replay: %s\n", why.c_str());
    return ExitBadInput;
  }
  // A recording is never written over a file the run reads, nor the trace.
  if (!CheckCommandLineFiles(options, &why)) return BadArguments(why);
  for (const ScreenshotRequest& request : options.screenshots) runner.screenshots.push_back(Screenshot{request});

  if (!options.inputFile.empty()) {
    InputScript script;
    std::string error;
    if (!ReadInputScript(options.inputFile, &script, &error)) {
      std::fprintf(stderr, "nadir-replay: %s\n", error.c_str());
      return ExitBadInput;
    }
    // A recorded game says which seed it was played with, and the settings
    // that change play (checked when it was read) over those given.
    if (script.hasSeed && !options.seedGiven) options.seed = script.seed;
    options.startPlayers = script.players;
    for (const auto& [name, value] : script.settings) ApplyPlaySetting(name, value, &options.settings);
    runner.input.Start(std::move(script));
  }

  runner.trace.UseStandardOutput();
  if (!options.traceFile.empty()) {
    std::string reason;
    if (!runner.trace.Open(options.traceFile, &reason)) {
      std::fprintf(stderr, "nadir-replay: cannot write %s: %s\n", options.traceFile.c_str(), reason.c_str());
      return ExitFailure;
    }
  }

  headless::Reset();
  headless::SetCalendarSeconds(options.seed);
  if (!options.userFolder.empty()) {
    headless::SetUserFolders(options.userFolder + "/config", options.userFolder + "/data",
                             options.userFolder + "/state");
  }

  Recorder recorder;
  if (!options.recordFile.empty()) {
    std::string reason;
    if (!recorder.Open(options.recordFile, &reason)) {
      std::fprintf(stderr, "nadir-replay: %s\n", reason.c_str());
      return ExitFailure;
    }
    runner.recorder = &recorder;
  }

  int exitCode = ExitOk;
  TraceWriter writer(&runner.trace, options.objects);
  runner.writer = &writer;
  if (options.ticks > 0) {
    ProgramHooks hooks;
    hooks.context = &runner;
    hooks.beforeTick = &Runner::BeforeTick;
    hooks.afterTick = &Runner::AfterTick;
    hooks.whileInactive = &Runner::WhileInactive;
    hooks.onMessage = &Runner::OnMessage;
    // The menu's ticks are paced on the virtual clock without moving it.
    hooks.clock = &headless::VirtualMicroseconds;
    if (RunProgram(options, &hooks) == ExitCannotStart) {
      // No tick ran, so no trace line shows why.
      for (const auto& box : headless::MessageBoxLog()) {
        std::fprintf(stderr, "nadir-replay: %s\n", box.text.c_str());
      }
      exitCode = ExitFailure;
    }
  }

  for (const Screenshot& shot : runner.screenshots) {
    if (!shot.taken) {
      std::fprintf(stderr, "nadir-replay: no tick %d ran; %s not written\n", shot.request.tick,
                   shot.request.file.c_str());
    }
  }
  if (runner.recorder) {
    recorder.Finish(runner.lastTick);
    if (recorder.Failed()) runner.failed = true;
  }
  if (!writer.Flush()) runner.failed = true;
  if (!runner.trace.Close()) runner.failed = true;
  if (runner.failed) exitCode = ExitFailure;
  return exitCode;
}
