// nadir-demo: records the title menu's demo. A scripted player plays the
// data folder's stage on the headless backend: it starts a one-player game,
// fires all the time, steers away from what is about to hit it (looking a
// few frames ahead along each shot's and enemy's path, with the dodger the
// balancing bots fly with), lines up under the lowest enemy, and bombs when
// nothing else helps. It plays seeds until one
// clears the first stage, boss and all, and keeps that game, written as a
// recording (seed line, settings and keys) that the game plays back as its
// attract demo: it never ends in the ship's death. Should no seed clear the
// stage, it keeps the game that gets furthest within the stage's first
// 4500 frames, as the demo once was.
//
//   nadir-demo [--data DIR] OUTPUT.REC
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/app/application.h"
#include "game/app/command_line.h"
#include "game/app/game.h"
#include "game/playback/recorder.h"
#include "game/enemies/enemy.h"
#include "game/objects/item_box.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"
#include "tools/shared/dodger.h"

namespace {

namespace headless = platform::headless;

// Without a clear, the demo stops here at the latest.
constexpr int LastFrame = 4500;
constexpr int Seeds[] = {11, 23, 37, 41, 59, 67, 71, 83, 97, 101, 113, 127, 131, 149, 157, 163};
// The demo's player looks 14 frames ahead holding one move, reads each
// threat's way from how it moved, weighs near misses by distance, lines up
// under the lowest enemy, fires a volley every other frame and bombs only
// when the best way is still hit.
dodger::Style DemoStyle() {
  dodger::Style style;
  style.horizon = style.firstSteps = 14;
  style.observed = true;
  style.chaseGuided = false;
  style.hitMargin = 4;
  style.hitWhenEdgesMeet = false;
  style.nearMiss = dodger::NearMiss::Radius;
  style.aim = dodger::Aim::Lowest;
  style.restY = 380;
  style.aimWeight = 0.08;
  style.restWeight = 0.05;
  style.goalAtFirstStep = true;
  style.pickUps = false;
  style.tapEvery = 2;
  style.bombEvery = 4;
  style.bombCrowd = 0;
  style.bombCost = 0;
  style.bombDanger = 400;
  return style;
}

struct Player {
  Recorder* recorder = nullptr;
  dodger::Sightings seen;  // where each threat was at the last tick
  bool wasInStage = false;
  bool done = false;
  int lastFrame = LastFrame;        // the run stops at this stage frame
  const Stage* firstStage = nullptr;
  bool cleared = false;             // the first stage was cleared
  int furthestFrame = -1000;
  int score = 0;
  int lastTick = 0;

  static void Before(void* context, int tick) {
    auto* self = static_cast<Player*>(context);
    Game* game = theGame;
    std::vector<int> keys;
    if (game && game->mode == ModeMenu && tick == 1) keys.push_back(platform::KeyReturn);
    if (game && game->mode == ModeStage && game->stage && game->players) keys = dodger::Keys(DemoStyle(), tick, game->players[0], *game->stage, &self->seen);
    headless::SetKeysHeld(keys);
  }

  static bool After(void* context, int tick) {
    auto* self = static_cast<Player*>(context);
    Game* game = theGame;
    if (!game) return false;
    self->lastTick = tick;
    self->recorder->NoteKeys(tick, game->input.read);
    if (game->mode == ModeStage && game->stage) {
      if (self->firstStage == nullptr) self->firstStage = game->stage.get();
      if (game->stage.get() != self->firstStage) {
        // The next stage has begun: the first was cleared.
        self->cleared = true;
        return false;
      }
      self->wasInStage = true;
      self->furthestFrame = game->stage->frame;
      self->score = game->players[0].score;
      if (game->stage->frame >= self->lastFrame) return false;
      return game->players[0].state != Out;
    }
    // The stage is over (or never began): cleared when the ship still flies.
    if (self->wasInStage && game->players && game->players[0].state != Out) self->cleared = true;
    return !self->wasInStage && tick < 100;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CommandLine options;
  ArgumentProgram program;
  program.name = "nadir-demo";
  program.forms = {"OUT.REC"};
  program.summary =
      "Records the title menu's demo: a scripted player plays the stage of the data folder on "
      "the headless backend on seeds until one clears it, and that game is written to OUT.REC.";
  program.options = {
      {"--data", "DIR", "a folder", "play the stage of DIR (else the data folder the game would find)",
       [&options](const std::string& v) { return !(options.dataFolder = AbsolutePath(v)).empty(); }},
  };
  program.minOperands = 1;
  program.maxOperands = 1;
  std::vector<std::string> operands;
  const int read = ReadArguments(program, argc, argv, &operands);
  if (read != ArgumentsRun) return read;
  const std::string output = AbsolutePath(operands[0]);
  std::string why;

  int bestFrame = -1000, bestScore = -1, bestSeed = 0;
  bool bestCleared = false;
  const std::string attempt = output + ".attempt";
  // First every seed played to the stage's end, for a clear; without one,
  // the stage's first LastFrame frames.
  for (int round = 0; round < 2 && !bestCleared; ++round) {
  for (int seed : Seeds) {
    Recorder recorder;
    if (!recorder.Open(attempt, &why)) {
      std::fprintf(stderr, "nadir-demo: %s\n", why.c_str());
      return 1;
    }
    recorder.Start(seed, options.settings);
    Player player;
    player.recorder = &recorder;
    player.lastFrame = round == 0 ? 1 << 30 : LastFrame;
    headless::Reset();
    headless::SetCalendarSeconds(seed);
    ProgramHooks hooks;
    hooks.context = &player;
    hooks.beforeTick = &Player::Before;
    hooks.afterTick = &Player::After;
    hooks.clock = &headless::VirtualMicroseconds;
    if (RunProgram(options, &hooks) == ExitCannotStart) {
      // The message boxes say why (no data folder, say), naming the folder.
      for (const auto& box : headless::MessageBoxLog()) std::fprintf(stderr, "nadir-demo: %s\n", box.text.c_str());
      if (headless::MessageBoxLog().empty()) std::fprintf(stderr, "nadir-demo: the game cannot start here\n");
      return 1;
    }
    recorder.Finish(player.lastTick);
    std::printf("nadir-demo: seed %d %s frame %d with %d points\n", seed,
                player.cleared ? "clears the stage at" : "reaches", player.furthestFrame, player.score);
    const bool better = round == 0 ? player.cleared
                                   : player.furthestFrame > bestFrame ||
                                         (player.furthestFrame == bestFrame && player.score > bestScore);
    if (better) {
      bestFrame = player.furthestFrame;
      bestScore = player.score;
      bestSeed = seed;
      bestCleared = player.cleared;
      std::error_code error;
      std::filesystem::copy_file(attempt, output, std::filesystem::copy_options::overwrite_existing, error);
      if (error) {
        std::fprintf(stderr, "nadir-demo: cannot write %s: %s\n", output.c_str(), error.message().c_str());
        return 1;
      }
    }
    if (bestCleared || (round == 1 && bestFrame >= LastFrame)) break;
  }
  }
  std::filesystem::remove(attempt);
  std::printf("nadir-demo: %s plays seed %d to frame %d%s\n", output.c_str(), bestSeed, bestFrame,
              bestCleared ? ", the stage cleared" : "");
  return 0;
}
