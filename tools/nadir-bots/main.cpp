// nadir-bots: scripted players fly the stages headless, each on the same
// seeds, and the figures of how they fare are printed. It runs the very
// program the game binary runs, on the deterministic backend, steering player
// one through the keyboard as a person would.
//
//   nadir-bots [--seeds N | --seed N] [--player idle|sweeper|careful]
//              [--stage N | --game] [--screenshot FRAME:FILE.bmp]... DATADIR
//
// Each stage of the data folder (STAGE1.SRT, STAGE2.SRT ...) is played alone,
// as --stage plays it, by each player; then the careful player plays the
// whole game from the first stage. --stage N plays stage N alone only,
// --game the whole game only.
//
// --screenshot saves the screen at that stage frame of the first run (of the
// first player named), to look at a moment of the stage as it is played;
// --seed N plays seed N alone (with --seeds M after it, seeds N to N+M-1),
// to look again at one run.
//
// The players:
//   idle     presses nothing after choosing "1 Player Game";
//   sweeper  flies left and right along the bottom and taps fire five times
//            a second, without dodging;
//   careful  looks ahead: it tries every way to steer for the next half
//            second against where each shot and enemy will be, takes the
//            safest, lines up under the nearest enemy, holds rapid fire (ten
//            shots a second) and bombs when the screen fills with shots or
//            no way ahead is clear;
//   casual   steers as the careful player does but looks only a quarter of
//            a second ahead, taps fire five times a second and never bombs:
//            a weaker player, whose figures are printed for comparison and
//            not held to any mark.
// For each it prints, per seed, how the stage ended, the stage frame then,
// the energy the ship lost, and the most enemy shots on screen before and
// during the boss (the largest enemy); and where the stage is hardest before
// the boss: the energy lost over all the seeds in each 400 frames from the
// lead-in's start (-300 to 99, 100 to 499 ...), and the window of the most.
// Exit code 1 when a stage is not as fair as it should be: the sweeper must
// live to stage frame 4500 of the first stage, and 60 seconds into each later
// one, on 8 seeds of 10; the careful player clear each stage on 9 and the
// idle player lose on all; the careful player lose the most energy before
// the first stage's boss in its frames 2900-3300; the careful player's energy
// lost (median over the seeds) grow from stage 2 on; and the careful player
// reach the last stage of the whole game on most seeds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/app/application.h"
#include "game/app/arguments.h"
#include "game/app/game.h"
#include "game/enemies/enemy.h"
#include "game/objects/item_box.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"
#include "tools/shared/dodger.h"

namespace {

namespace headless = platform::headless;

enum PlayerKind { Idle, Sweeper, Careful, Casual };
// A run whose stage has not started by this tick never will.
constexpr int NeverStartedTicks = 200;
const char* const kNames[] = {"idle", "sweeper", "careful", "casual"};
constexpr int PlayerKinds = 4;

struct Outcome {
  std::string ending = "none";  // "clear", "over" or "none" (the run ran out)
  int frame = 0;                // stage frame of the ending (or the last)
  int stage = 1;                // the stage the game ended in
  int energyLost = 0;           // player one's energy lost (all stages of the run)
  int shotsBefore = 0;          // most enemy shots on screen before the boss
  int shotsDuring = 0;          // and while it is there
  int bossFrame = -1;           // stage frame the boss first showed
  // Energy lost before the boss, per window of WindowFrames stage frames from
  // the start of the lead-in (window 0 is frames -300 to 99).
  std::vector<int> windowLost;
};

constexpr int WindowFrames = 400;
int WindowStart(int window) { return -LeadInFrames + window * WindowFrames; }

// The careful player: half a second ahead, a second move after the first
// eighth, rapid fire held, bombs when crowded or cornered. The casual player
// looks a quarter of a second ahead, taps fire five times a second and never
// bombs.
dodger::Style CarefulStyle() { return dodger::Style{}; }

dodger::Style CasualStyle() {
  dodger::Style style;
  style.horizon = 11;
  style.firstSteps = 3;
  style.tapEvery = 8;
  style.bombs = false;
  return style;
}

struct Screenshot {
  int frame;
  std::string file;
};

struct Bot {
  PlayerKind kind = Idle;
  std::vector<Screenshot> screenshots;
  int sweepDirection = 1;
  Outcome outcome;
  bool started = false;
  bool bossSeen = false;
  int lastEnergy = PlayerShip::MaxEnergy;
  int lastStage = 1;

  void Watch(Stage& stage) {
    bool boss = false;
    for (GameObject* o = stage.enemies.Head(); o != stage.enemies.End(); o = o->next) {
      auto* e = static_cast<Enemy*>(o);
      if (e->state != Exploding && WidthOf(e->sprite) >= 160) boss = true;
    }
    if (boss && !bossSeen) {
      bossSeen = true;
      outcome.bossFrame = stage.frame;
    }
    int shots = stage.enemyShots.count;
    if (bossSeen) {
      outcome.shotsDuring = std::max(outcome.shotsDuring, shots);
    } else {
      outcome.shotsBefore = std::max(outcome.shotsBefore, shots);
    }
  }

  std::vector<int> Keys(int tick, Game& game, Stage& stage) {
    PlayerShip& ship = game.players[0];
    std::vector<int> keys;
    if (ship.state == Out) return keys;
    if (kind == Sweeper) {
      if (ship.x <= 4) sweepDirection = 1;
      if (ship.x >= PlayerShip::RightLimit - WidthOf(ship.sprite) - 4) sweepDirection = -1;
      keys.push_back(sweepDirection < 0 ? platform::KeyLeft : platform::KeyRight);
      if (tick % 8 == 0) keys.push_back(platform::KeyReturn);
      return keys;
    }
    if (kind == Careful) return dodger::Keys(CarefulStyle(), tick, ship, stage, nullptr);
    if (kind == Casual) return dodger::Keys(CasualStyle(), tick, ship, stage, nullptr);
    return keys;
  }

  static void Before(void* context, int tick) {
    auto* self = static_cast<Bot*>(context);
    Game* game = theGame;
    if (tick == 1) headless::SetKeysHeld({platform::KeyReturn});
    if (tick == 2) headless::SetKeysHeld({});
    if (game && game->mode == ModeStage && game->stage && tick > 2) {
      self->started = true;
      headless::SetKeysHeld(self->Keys(tick, *game, *game->stage));
    }
  }

  static bool After(void* context, int tick) {
    auto* self = static_cast<Bot*>(context);
    Game* game = theGame;
    if (game && game->mode == ModeStage && game->stage) {
      Stage& stage = *game->stage;
      // A new stage of the game: its boss is still to come, its ship fresh.
      if (game->stageNumber != self->lastStage) {
        self->lastStage = game->stageNumber;
        self->bossSeen = false;
        self->outcome.bossFrame = -1;
        self->outcome.shotsBefore = self->outcome.shotsDuring = 0;
        self->outcome.windowLost.clear();
        self->lastEnergy = game->players[0].energy;
      }
      self->outcome.stage = game->stageNumber;
      const int energy = game->players[0].energy;
      if (energy < self->lastEnergy) {
        self->outcome.energyLost += self->lastEnergy - energy;
        const int window = (stage.frame + LeadInFrames) / WindowFrames;
        std::vector<int>& lost = self->outcome.windowLost;
        if (!self->bossSeen && window >= 0) {
          if (lost.size() <= size_t(window)) lost.resize(window + 1, 0);
          lost[window] += self->lastEnergy - energy;
        }
      }
      if (energy < self->lastEnergy && std::getenv("NADIR_BOTS_HITS")) self->SayHit(stage, game->players[0], energy);
      self->lastEnergy = energy;
      self->Watch(stage);
      self->outcome.frame = stage.frame;
      for (const Screenshot& shot : self->screenshots)
        if (shot.frame == stage.frame && !headless::SaveFrontSurface(shot.file.c_str()))
          std::fprintf(stderr, "nadir-bots: cannot write %s\n", shot.file.c_str());
      self->shipOut = game->players[0].state == Out;
      return stage.frame < 14000;
    }
    // A stage that never starts (the game could not read its script, said
    // so and went back to the title menu) ends the run.
    if (!self->started) return tick < NeverStartedTicks;
    // The scores, the title menu or the countdown: the game has ended (the
    // players take no continue).
    self->outcome.ending = self->shipOut || (game && game->mode == ModeContinue) ||
                                   (game && game->playerCount > 0 && game->players[0].state == Out)
                               ? "over"
                               : "clear";
    return false;
  }
  bool shipOut = false;

  // With NADIR_BOTS_HITS set: what was nearest the ship when it lost energy.
  void SayHit(Stage& stage, PlayerShip& ship, int energy) {
    std::string near;
    double best = 1e9;
    for (ObjectList* list : {&stage.enemies, &stage.enemyShots}) {
      for (GameObject* o = list->Head(); o != list->End(); o = o->next) {
        dodger::Box b = dodger::BoxOf(o);
        double d = std::hypot(b.x + b.w / 2 - ship.x - 12, b.y + b.h / 2 - ship.y - 12);
        if (d < best) {
          best = d;
          char text[96];
          if (list == &stage.enemies)
            std::snprintf(text, sizeof text, "enemy %dx%d pattern %d", int(b.w), int(b.h), static_cast<Enemy*>(o)->firePattern);
          else
            std::snprintf(text, sizeof text, "shot %dx%d", int(b.w), int(b.h));
          near = text;
        }
      }
    }
    std::fprintf(stderr, "    frame %d: energy %d -> %d at (%d, %d), nearest %s\n", stage.frame, lastEnergy, energy,
                 int(ship.x), int(ship.y), near.c_str());
  }
};

// One run: stageFile alone, or the whole game when it is empty.
Outcome Play(PlayerKind kind, int seed, const std::string& userFolder, const std::string& stageFile,
             const std::vector<Screenshot>& screenshots) {
  headless::Reset();
  headless::SetCalendarSeconds(seed);
  // High scores and settings go to a folder of the run's own.
  headless::SetUserFolders(userFolder + "/config", userFolder + "/data", userFolder + "/state");
  Bot bot;
  bot.kind = kind;
  bot.screenshots = screenshots;
  ProgramHooks hooks;
  hooks.context = &bot;
  hooks.beforeTick = &Bot::Before;
  hooks.afterTick = &Bot::After;
  CommandLine commandLine;
  commandLine.dataFolder = ".";
  commandLine.stageFile = stageFile;
  RunProgram(commandLine, &hooks);
  if (!bot.started) bot.outcome.ending = "unplayable";
  return bot.outcome;
}

bool Exists(const std::string& file) { return access(file.c_str(), R_OK) == 0; }

int Median(std::vector<int> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A stage's figures, for the summary.
struct StageFigures {
  int number = 0;
  int carefulCleared = -1;
  int carefulEnergy = -1;  // median energy lost
  int sweeperLived = -1;
  int idleLost = -1;
};

// Every player on stage `number` alone; false when it is not as fair as it should be.
bool PlayStage(int number, int firstSeed, int seeds, const std::vector<PlayerKind>& kinds, const std::string& here,
               const std::string& userFolder, std::vector<Screenshot>& screenshots, StageFigures* figures) {
  const std::string file = here + "/STAGE" + std::to_string(number) + ".SRT";
  // How long the sweeper must live: 120 seconds of the first stage (stage
  // frame 4500, the lead-in not counted), a minute from the start of a later one.
  const int liveTo = number == 1 ? 4500 : 60 * StageFramesPerSecond - LeadInFrames;
  bool fair = true;
  figures->number = number;
  std::printf("stage %d alone (%s):\n", number, file.c_str());
  for (PlayerKind kind : kinds) {
    int cleared = 0, lived = 0, lost = 0, densestAtBoss = 0;
    std::vector<int> lastFrames, energies, windowLost;
    std::printf(" %s:\n", kNames[kind]);
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
      Outcome o = Play(kind, seed, userFolder, file, screenshots);
      screenshots.clear();  // the first run only
      if (o.ending == "unplayable") {
        std::fprintf(stderr, "nadir-bots: %s cannot be played (the game says why above)\n", file.c_str());
        return false;
      }
      cleared += o.ending == "clear";
      lost += o.ending == "over";
      lived += o.ending == "clear" || o.frame >= liveTo;
      lastFrames.push_back(o.frame);
      energies.push_back(o.energyLost);
      densestAtBoss += o.bossFrame >= 0 && o.shotsDuring > o.shotsBefore;
      if (windowLost.size() < o.windowLost.size()) windowLost.resize(o.windowLost.size(), 0);
      for (size_t w = 0; w < o.windowLost.size(); ++w) windowLost[w] += o.windowLost[w];
      std::printf("  seed %2d: %-5s at stage frame %5d; energy lost %3d; most enemy shots on screen %3d before the boss, %3d during it (boss from frame %d)\n",
                  seed, o.ending.c_str(), o.frame, o.energyLost, o.shotsBefore, o.shotsDuring, o.bossFrame);
    }
    std::printf("  %s: cleared %d of %d, lived to stage frame %d on %d, lost %d; median last frame %d; median energy lost %d; the densest fire came during the boss on %d\n",
                kNames[kind], cleared, seeds, liveTo, lived, lost, Median(lastFrames), Median(energies), densestAtBoss);
    // Where the stage is hardest before the boss: the window of frames the
    // most energy was lost in, over all the seeds (the first of equals).
    int hardest = -1;
    std::string windows;
    for (size_t w = 0; w < windowLost.size(); ++w) {
      windows += " " + std::to_string(WindowStart(w)) + ":" + std::to_string(windowLost[w]);
      if (windowLost[w] > 0 && (hardest < 0 || windowLost[w] > windowLost[hardest])) hardest = int(w);
    }
    if (hardest >= 0)
      std::printf("  %s: energy lost before the boss per %d frames from the frame named, over the seeds:%s; the most in frames %d-%d\n",
                  kNames[kind], WindowFrames, windows.c_str(), WindowStart(hardest), WindowStart(hardest + 1));
    if (kind == Careful) {
      figures->carefulCleared = cleared;
      figures->carefulEnergy = Median(energies);
    }
    if (kind == Sweeper) figures->sweeperLived = lived;
    if (kind == Idle) figures->idleLost = lost;
    if (seeds == 10) {
      if (kind == Idle && lost != seeds) fair = false;
      if (kind == Sweeper && lived < 8) fair = false;
      if (kind == Careful && cleared < 9) fair = false;
      // The first stage's hardest stretch before the boss, for a careful
      // player, is the crossing escorts of frames 2900-3300.
      if (kind == Careful && number == 1 && (hardest < 0 || WindowStart(hardest) != 2900)) fair = false;
    }
  }
  return fair;
}

// The careful player through the whole game from stage 1; false when it
// reaches the last stage on half the seeds or fewer.
bool PlayGame(int firstSeed, int seeds, int stages, const std::string& userFolder) {
  std::printf("the whole game, careful player (no continues):\n");
  int reachedLast = 0, allClear = 0;
  for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    Outcome o = Play(Careful, seed, userFolder, "", {});
    reachedLast += o.stage >= stages;
    allClear += o.ending == "clear";
    std::printf("  seed %2d: reached stage %d, %s at its frame %d; energy lost %d\n", seed, o.stage,
                o.ending == "clear" ? "all clear" : o.ending.c_str(), o.frame, o.energyLost);
  }
  std::printf("  whole game: reached stage %d on %d of %d, all clear on %d\n", stages, reachedLast, seeds, allClear);
  return reachedLast * 2 > seeds;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 10, firstSeed = 1;
  std::vector<PlayerKind> kinds = {Idle, Sweeper, Careful, Casual};
  std::vector<Screenshot> screenshots;
  int onlyStage = 0;
  bool onlyGame = false;
  ArgumentProgram program;
  program.name = "nadir-bots";
  program.forms = {"DATADIR"};
  program.summary =
      "Plays each stage of DATADIR alone and then the whole game headless with scripted players on "
      "seeds 1 to N, prints how each run ended, and on ten seeds checks that every stage is fair and "
      "harder than the one before (exit code 1 when not).";
  program.options = {
      {"--seeds", "N", "a number from 1 to 1000", "play seeds 1 to N (10)",
       [&seeds](const std::string& v) {
         char* end = nullptr;
         long n = std::strtol(v.c_str(), &end, 10);
         if (v.empty() || *end != '\0' || n < 1 || n > 1000) return false;
         seeds = static_cast<int>(n);
         return true;
       }},
      {"--seed", "N", "a number from 1 to 1000", "play seed N only",
       [&seeds, &firstSeed](const std::string& v) {
         char* end = nullptr;
         long n = std::strtol(v.c_str(), &end, 10);
         if (v.empty() || *end != '\0' || n < 1 || n > 1000) return false;
         firstSeed = static_cast<int>(n);
         seeds = 1;
         return true;
       }},
      {"--player", "idle|sweeper|careful|casual", "idle, sweeper, careful or casual", "play with that player only",
       [&kinds](const std::string& v) {
         kinds.clear();
         for (int k = 0; k < PlayerKinds; ++k)
           if (v == kNames[k]) kinds.push_back(static_cast<PlayerKind>(k));
         return !kinds.empty();
       }},
      {"--stage", "N", "a stage number from 1 to 9", "play stage N alone only (STAGEN.SRT)",
       [&onlyStage](const std::string& v) {
         char* end = nullptr;
         long n = std::strtol(v.c_str(), &end, 10);
         if (v.empty() || *end != '\0' || n < 1 || n > 9) return false;
         onlyStage = static_cast<int>(n);
         return true;
       }},
      {"--game", nullptr, nullptr, "play the whole game from stage 1 only, with the careful player",
       [&onlyGame](const std::string&) {
         onlyGame = true;
         return true;
       }},
      {"--screenshot", "FRAME:FILE.bmp", "FRAME:FILE.bmp", "save the screen at that stage frame of the first run",
       [&screenshots](const std::string& v) {
         size_t colon = v.find(':');
         if (colon == std::string::npos || colon == 0 || colon + 1 == v.size()) return false;
         char* end = nullptr;
         long frame = std::strtol(v.c_str(), &end, 10);
         if (end != v.c_str() + colon) return false;
         std::string file = v.substr(colon + 1);
         if (file[0] != '/') {
           char here[4096];
           if (getcwd(here, sizeof here)) file = std::string(here) + "/" + file;
         }
         screenshots.push_back({static_cast<int>(frame), file});
         return true;
       },
       true},
  };
  program.minOperands = 1;
  program.maxOperands = 1;
  std::vector<std::string> operands;
  const int read = ReadArguments(program, argc, argv, &operands);
  if (read != ArgumentsRun) return read;
  const std::string dataDir = operands[0];
  if (onlyGame && onlyStage) {
    std::fprintf(stderr, "nadir-bots: --stage and --game go one at a time (try --help)\n");
    return 2;
  }
  if (chdir(dataDir.c_str()) != 0 || access("STAGE1.SRT", R_OK) != 0) {
    std::fprintf(stderr, "nadir-bots: %s is not a data folder with STAGE1.SRT\n", dataDir.c_str());
    return 2;
  }
  char cwd[4096];
  const std::string here = getcwd(cwd, sizeof cwd) ? cwd : ".";
  int stages = 0;
  while (stages < 9 && Exists(here + "/STAGE" + std::to_string(stages + 1) + ".SRT")) ++stages;
  if (onlyStage > stages) {
    std::fprintf(stderr, "nadir-bots: %s has no STAGE%d.SRT\n", dataDir.c_str(), onlyStage);
    return 2;
  }
  char folder[] = "/tmp/nadir-bots-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 2;
  const std::string userFolder = folder;
  bool fair = true;
  std::vector<StageFigures> figures;
  if (!onlyGame) {
    for (int n = onlyStage ? onlyStage : 1; n <= (onlyStage ? onlyStage : stages); ++n) {
      StageFigures f;
      if (!PlayStage(n, firstSeed, seeds, kinds, here, userFolder, screenshots, &f)) fair = false;
      figures.push_back(f);
    }
  }
  if (!onlyStage && stages > 1 && (onlyGame || std::find(kinds.begin(), kinds.end(), Careful) != kinds.end())) {
    if (!PlayGame(firstSeed, seeds, stages, userFolder) && seeds == 10) fair = false;
  }
  // The careful player's energy lost, stage by stage: it should grow from
  // the second stage to the last.
  bool rising = true;
  std::string line;
  for (const StageFigures& f : figures) {
    if (f.carefulEnergy < 0) continue;
    line += " stage " + std::to_string(f.number) + ": " + std::to_string(f.carefulEnergy);
  }
  for (size_t i = 1; i < figures.size(); ++i) {
    if (figures[i].number > 2 && figures[i].carefulEnergy >= 0 && figures[i - 1].carefulEnergy >= 0 &&
        figures[i].carefulEnergy <= figures[i - 1].carefulEnergy)
      rising = false;
  }
  if (!line.empty()) {
    std::printf("careful player's energy lost per stage (median):%s%s\n", line.c_str(),
                figures.size() > 2 ? (rising ? "; it grows from stage 2 on" : "; it does NOT grow from stage 2 on") : "");
    if (figures.size() > 2 && seeds == 10 && !rising) fair = false;
  }
  if (std::system(("rm -rf '" + userFolder + "'").c_str()) != 0)
    std::fprintf(stderr, "nadir-bots: cannot remove %s\n", userFolder.c_str());
  std::printf("%s\n", fair ? "fair" : "NOT FAIR");
  return fair ? 0 : 1;
}
