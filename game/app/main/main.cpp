// nadir-blaze: the game on the desktop.
//
//   nadir-blaze [--data DIR] [--stage FILE] [--log FILE] [--config FILE]
//               [--window] [--fullscreen] [--trace FILE] [--objects]
//               [--record FILE] [--playdemo FILE] [--help] [--version]
//
// It plays the data folder it finds (data_folder.h), reads the player's
// settings (writing their defaults the first time) and writes debug.log in
// the player's state folder unless told otherwise. --record writes the
// game's input as nadir-replay reads it, --trace the same JSON lines as
// nadir-replay writes, --playdemo plays a recording before the title menu.
#include <cstdio>
#include <memory>
#include <string>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/app/game.h"
#include "game/netplay/online_game.h"
#include "game/playback/input_script.h"
#include "game/playback/recorder.h"
#include "game/playback/trace_writer.h"
#include "platform/paths.h"

namespace {

// A trace file is pushed out to the disk about once a second.
constexpr int TraceFlushTicks = 40;

struct Session {
  Recorder* recorder = nullptr;
  TraceWriter* trace = nullptr;
  int lastTick = -1;
};

void BeforeTick(void* context, int) {
  auto* session = static_cast<Session*>(context);
  // The seed is known once the Game is built, before the first tick.
  // An online game begins at once, with two ships, before the first tick.
  if (session->recorder && theGame)
    session->recorder->Start(theGame->seed, theGame->settings, theGame->online ? 2 : 0);
}

bool AfterTick(void* context, int tick) {
  auto* session = static_cast<Session*>(context);
  session->lastTick = tick;
  // Online, the keys of both players the game read, as a local game of two
  // would hold them.
  if (session->recorder && theGame)
    session->recorder->NoteKeys(tick, theGame->online ? theGame->online->Keys() : theGame->input.read);
  if (session->trace) {
    session->trace->WriteTick(tick);
    if (tick % TraceFlushTicks == 0) session->trace->Flush();
  }
  return true;
}

void OnMessage(void* context, int tick, const platform::Message& message) {
  auto* session = static_cast<Session*>(context);
  // Online, the window's loss pauses both games through the keys, and the
  // game never stops for it.
  if (theGame && theGame->online && message.kind == platform::MessageActivateApp) return;
  if (session->recorder) session->recorder->NoteMessage(tick, message);
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "nadir-blaze: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine commandLine;
  std::string why;
  if (!ParseCommandLine(argc, argv, ProgramGame, &commandLine, &why)) return UsageError("nadir-blaze", why);
  if (commandLine.help) {
    std::fputs(CommandLineUsage(ProgramGame).c_str(), stdout);
    return 0;
  }
  if (commandLine.version) {
    std::fputs(VersionText("nadir-blaze").c_str(), stdout);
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
  // A recording played is never the one written, nor any other file read.
  if (!CheckCommandLineFiles(commandLine, &why)) return Fail(why);
  if (!commandLine.demoFile.empty()) {
    InputScript demo;
    if (!ReadInputScript(commandLine.demoFile, &demo, &why)) return Fail(why);
  }

  Session session;
  std::unique_ptr<Recorder> recorder;
  if (!commandLine.recordFile.empty()) {
    recorder = std::make_unique<Recorder>();
    if (!recorder->Open(commandLine.recordFile, &why)) return Fail(why);
    session.recorder = recorder.get();
  }
  platform::OutputFile traceFile;
  std::unique_ptr<TraceWriter> trace;
  if (!commandLine.traceFile.empty()) {
    std::string reason;
    if (!traceFile.Open(commandLine.traceFile, &reason)) return Fail("cannot write " + commandLine.traceFile + ": " + reason);
    trace = std::make_unique<TraceWriter>(&traceFile, commandLine.objects);
    session.trace = trace.get();
  }

  ProgramHooks hooks;
  hooks.context = &session;
  hooks.beforeTick = &BeforeTick;
  hooks.afterTick = &AfterTick;
  hooks.onMessage = &OnMessage;
  int exitCode = RunProgram(commandLine, &hooks);

  if (recorder) {
    recorder->Finish(session.lastTick);
    if (recorder->Failed()) std::fprintf(stderr, "nadir-blaze: the recording %s is incomplete\n", commandLine.recordFile.c_str());
  }
  if (trace) {
    if (!trace->Flush()) std::fprintf(stderr, "nadir-blaze: the trace %s is incomplete\n", commandLine.traceFile.c_str());
    trace.reset();
    traceFile.Close();
  }
  return exitCode;
}
