// What a tick is, whoever runs the game: a stage frame plays the same
// whether it is drawn or skipped for lateness, a menu tick lasts a 40th of a
// second on the game's own clock, and a game recorded as it is played (keys
// read and window events, by tick) replays to the same trace.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/timing/frame_timer.h"
#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/app/game.h"
#include "game/playback/input_script.h"
#include "game/playback/recorder.h"
#include "game/playback/trace_writer.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"

namespace headless = platform::headless;

namespace {

using KeysAt = std::function<void(int tick)>;

struct GameRun {
  std::vector<std::string> lines;
  std::vector<std::uint64_t> tickStarts;  // the virtual clock at each tick's start
  int presents = 0;
};

struct Driver {
  KeysAt keys;
  TraceWriter* trace = nullptr;
  Recorder* recorder = nullptr;
  GameRun* run = nullptr;
  int ticks = 0;

  static void Before(void* context, int tick) {
    auto* self = static_cast<Driver*>(context);
    if (self->recorder && theGame) self->recorder->Start(theGame->seed, theGame->settings);
    self->run->tickStarts.push_back(headless::VirtualMicroseconds());
    if (self->keys) self->keys(tick);
  }
  static bool After(void* context, int tick) {
    auto* self = static_cast<Driver*>(context);
    if (self->recorder && theGame) self->recorder->NoteKeys(tick, theGame->input.read);
    self->trace->WriteTick(tick);
    return tick + 1 < self->ticks;
  }
  static void OnMessage(void* context, int tick, const platform::Message& message) {
    auto* self = static_cast<Driver*>(context);
    if (self->recorder) self->recorder->NoteMessage(tick, message);
  }
};

// The game on the built data folder for that many ticks, the keys set by
// keys before each tick's frame.
GameRun Play(int ticks, const KeysAt& keys, bool gameClock = false, Recorder* recorder = nullptr) {
  GameRun run;
  // Each test runs in a process of its own, beside the others in one folder.
  static int runs = 0;
  // The game changes into its data folder: the path is a whole one, in the
  // test's own folder (the current one before the first game).
  static const std::string testFolder = platform::CurrentFolder();
  const std::string traceFile = testFolder + "/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
                                std::to_string(++runs) + ".jsonl";
  platform::OutputFile out;
  out.Open(traceFile);
  {
    TraceWriter trace(&out, true);
    Driver driver{keys, &trace, recorder, &run, ticks};
    headless::Reset();
    headless::SetCalendarSeconds(17);
    CommandLine commandLine;
    commandLine.dataFolder = NADIR_DATA_DIR;
    ProgramHooks hooks;
    hooks.context = &driver;
    hooks.beforeTick = &Driver::Before;
    hooks.afterTick = &Driver::After;
    hooks.onMessage = &Driver::OnMessage;
    if (!gameClock) hooks.clock = &headless::VirtualMicroseconds;
    RunProgram(commandLine, &hooks);
    trace.Flush();
  }
  run.presents = headless::PresentCount();
  out.Close();
  std::string text, line;
  platform::ReadWholeFile(traceFile, std::size_t{1} << 30, &text);
  for (char c : text) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return run;
}

// A one-player game that flies from side to side, firing and bombing.
void Playing(int tick) {
  std::vector<int> keys;
  if (tick == 1) keys.push_back(platform::KeyReturn);
  if (tick > 5) {
    keys.push_back((tick / 60) % 2 ? platform::KeyLeft : platform::KeyRight);
    if (tick % 6 == 0) keys.push_back(platform::KeyReturn);
    if (tick % 200 == 100) keys.push_back(platform::KeyRightShift);
  }
  headless::SetKeysHeld(keys);
}

// A line without its "sounds": whether a sound with one copy is still
// sounding when it is played again is a matter of the clock, and this
// test's clock is its own.
std::string WithoutSounds(const std::string& line) {
  return std::regex_replace(line, std::regex(",\"sounds\":\\[[^\\]]*\\]"), "");
}

// Readings that run ahead by one and a half frames and then stand still, so
// that the stage's pacing finds some frames late and skips their drawing.
std::uint32_t Uneven() {
  static std::uint32_t now = 0;
  static bool step = false;
  step = !step;
  if (step) now += 37500;
  return now;
}

TEST(Ticks, AFrameSkippedForLatenessPlaysLikeADrawnOne) {
  GameRun drawn = Play(900, &Playing);
  FrameTimer::SetCounterSource(&Uneven);
  GameRun late = Play(900, &Playing);
  FrameTimer::SetCounterSource(nullptr);
  ASSERT_EQ(drawn.lines.size(), 900u);
  EXPECT_LT(late.presents, drawn.presents - 200) << "few frames were skipped";
  for (std::size_t i = 0; i < drawn.lines.size(); ++i) {
    ASSERT_EQ(WithoutSounds(late.lines[i]), WithoutSounds(drawn.lines[i])) << "tick " << i;
  }
}

TEST(Ticks, AMenuTickLastsAFortiethOfASecondOnTheGamesOwnClock) {
  GameRun run = Play(60, nullptr, true);
  ASSERT_EQ(run.tickStarts.size(), 60u);
  // Each tick within the millisecond its pause is rounded to, and the ticks
  // together as long as their count: what one overshoots the next gives back.
  for (std::size_t i = 1; i < run.tickStarts.size(); ++i) {
    const std::uint64_t length = run.tickStarts[i] - run.tickStarts[i - 1];
    EXPECT_GT(length, MenuTickMicroseconds - 1000) << "tick " << i;
    EXPECT_LT(length, MenuTickMicroseconds + 1000) << "tick " << i;
  }
  const std::uint64_t all = run.tickStarts.back() - run.tickStarts.front();
  EXPECT_GE(all, 59 * MenuTickMicroseconds);
  EXPECT_LT(all, 59 * MenuTickMicroseconds + 1000);
}

TEST(Ticks, ARecordedGameReplaysToTheSameTrace) {
  // The game moves into its data folder, so the recording is named in full.
  const std::string file = (std::filesystem::current_path() / "recorded.rec").string();
  Recorder recorder;
  std::string why;
  ASSERT_TRUE(recorder.Open(file, &why)) << why;
  // A one-player game left with Escape, then "2 Player Game" played.
  auto withEscape = [](int tick) {
    if (tick < 700) Playing(tick);
    if (tick == 700) headless::QueueWindowEvent(headless::WindowEventEscape);
    if (tick == 760) headless::SetKeysHeld({platform::KeyDown});
    if (tick == 761) headless::SetKeysHeld({});
    if (tick == 762) headless::SetKeysHeld({platform::KeyReturn});
    if (tick > 770) Playing(tick);
  };
  GameRun played = Play(1000, withEscape, false, &recorder);
  recorder.Finish(999);

  InputScript script;
  ASSERT_TRUE(ReadInputScript(file, &script, &why)) << why;
  ASSERT_TRUE(script.hasSeed);
  EXPECT_EQ(script.seed, 17);
  std::size_t next = 0;
  GameRun replayed = Play(1000, [&](int tick) {
    for (; next < script.lines.size() && script.lines[next].tick <= tick; ++next) {
      const InputLine& line = script.lines[next];
      if (!line.isEvent) headless::SetKeysHeld(line.keys);
      else if (line.event == InputEscape) headless::QueueWindowEvent(headless::WindowEventEscape);
    }
  });
  ASSERT_EQ(replayed.lines.size(), played.lines.size());
  for (std::size_t i = 0; i < played.lines.size(); ++i) ASSERT_EQ(replayed.lines[i], played.lines[i]) << "tick " << i;
  // The two-player game after the Escape was played too.
  EXPECT_NE(played.lines.back().find("\"mode\":\"stage\""), std::string::npos);
  EXPECT_NE(played.lines.back().find("},{\"state\":"), std::string::npos);
}

}  // namespace
