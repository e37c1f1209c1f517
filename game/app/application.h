// The application shell: the one full-screen window, its window procedure,
// "debug.log", the Game and its title menu, and the message loop that runs
// a frame whenever no message waits and the application is active. The game
// binary and the replay runner both run the program through RunProgram; the
// runner drives it tick by tick through ProgramHooks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/app/command_line.h"
#include "platform/messages.h"

// 1 while the application is in the foreground; starts at 1.
extern int appActive;
// "debug.log", created empty at start-up (where the command line's logFile
// says; none when it is empty) and held open until the window is destroyed.
// It holds the warnings: a file that cannot be read or written, each picture,
// sound or piece of music that cannot be read ("BOX.PIC: missing"), a stage
// script that cannot be read. Kept by application.cpp.

// A problem the player should hear of that does not stop the game (a file
// that cannot be read or written): on standard error and in debug.log.
void ReportWarning(const std::string& text);

// What a driver of the loop is told. A tick is one pass of the loop that runs
// a frame, counted from 0 (the first title-menu frame). Every hook may be null.
struct ProgramHooks {
  void* context = nullptr;
  // Before the frame of `tick` (once per tick); it may post window messages,
  // which are handled before that frame runs.
  void (*beforeTick)(void* context, int tick) = nullptr;
  // After the frame of `tick`; false ends the run (the window is closed in
  // order, so the Game is torn down as on a normal close).
  bool (*afterTick)(void* context, int tick) = nullptr;
  // As soon as the frame of `tick` is drawn and shown, before the rest of
  // its tick (the menu's ticks wait out their 40th of a second after it).
  void (*afterFrame)(void* context, int tick) = nullptr;
  // In place of blocking while the application is inactive: moves `tick` on
  // to the next tick whose input brings a window message (the ticks between
  // have no frame) and applies that tick's input as beforeTick would. False
  // when no message will ever come; the run then ends as above.
  bool (*whileInactive)(void* context, int* tick) = nullptr;
  // Before a window message is handed to the window procedure, with the tick
  // whose frame comes next (a recorder keeps the ones a player makes).
  void (*onMessage)(void* context, int tick, const platform::Message& message) = nullptr;
  // The microsecond clock the title menu's ticks are paced on (null: the
  // platform's); the replay runner's does not move when it is read.
  std::uint64_t (*clock)() = nullptr;
};

// A tick of the title menu or the high-score screen lasts at least this long,
// as a stage frame does: the same number of them makes the same time in
// the game and in a replay.
constexpr std::uint64_t MenuTickMicroseconds = 25000;

// Exit code of a program that cannot start: no scratch folder, no data folder.
constexpr int ExitCannotStart = 1;

// Registers the window class, creates and shows the window, creates
// "debug.log", builds the Game (playing the command line's stage) and its
// title menu. 1 on success, 0 when the window cannot be created.
int InitApplication(const CommandLine& commandLine);

// The window procedure: activation, Escape, the cursor and destruction.
int WindowProcedure(platform::WindowHandle window, const platform::Message& message);

// The whole program: the scratch folder, the data folder (made the current
// folder), start-up, then the message loop until the quit message. The exit
// code: ExitCannotStart (after a message box saying why) without a scratch or
// data folder, 0 if the window cannot be made, else the quit message's code.
int RunProgram(const CommandLine& commandLine, const ProgramHooks* hooks = nullptr);

