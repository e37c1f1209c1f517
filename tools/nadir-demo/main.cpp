// nadir-demo: records the title menu's demo. A scripted player plays the
// data folder's stage on the headless backend: it starts a one-player game,
// fires all the time, steers away from what is about to hit it (looking a
// few frames ahead along each shot's and enemy's path), lines up under the
// lowest enemy, and bombs when nothing else helps. It plays seeds until one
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

namespace {

namespace headless = platform::headless;

// Without a clear, the demo stops here at the latest.
constexpr int LastFrame = 4500;
constexpr int Seeds[] = {11, 23, 37, 41, 59, 67, 71, 83, 97, 101, 113, 127, 131, 149, 157, 163};
constexpr int LookAhead = 14;  // frames

struct Box {
  double x, y, w, h, vx, vy;
};

struct Player {
  Recorder* recorder = nullptr;
  std::map<const GameObject*, std::pair<double, double>> seen;  // last positions
  bool wasInStage = false;
  bool done = false;
  int lastFrame = LastFrame;        // the run stops at this stage frame
  const Stage* firstStage = nullptr;
  bool cleared = false;             // the first stage was cleared
  int furthestFrame = -1000;
  int score = 0;
  int lastTick = 0;

  // Where each threat is heading: its move since the last tick, else its velocity.
  void Threats(ObjectList& list, bool enemies, std::vector<Box>* out,
               std::map<const GameObject*, std::pair<double, double>>* now) {
    for (GameObject* o = list.Head(); o != list.End(); o = o->next) {
      auto* moving = static_cast<MovingObject*>(o);
      if (enemies && static_cast<Enemy*>(o)->state == Exploding) continue;
      double vx = moving->vx, vy = moving->vy;
      auto it = seen.find(o);
      if (it != seen.end()) {
        vx = o->x - it->second.first;
        vy = o->y - it->second.second;
      }
      (*now)[o] = {o->x, o->y};
      out->push_back({o->x, o->y, double(WidthOf(moving->sprite)), double(HeightOf(moving->sprite)), vx, vy});
    }
  }

  std::vector<int> StageKeys(Game& game, int tick) {
    Stage& stage = *game.stage;
    PlayerShip& ship = game.players[0];
    std::vector<int> keys;
    if (tick % 2 == 0) keys.push_back(platform::KeyReturn);  // a volley every other frame
    if (ship.state == Out || ship.state == Exploding) return keys;

    std::vector<Box> threats;
    std::map<const GameObject*, std::pair<double, double>> now;
    Threats(stage.enemies, true, &threats, &now);
    Threats(stage.enemyShots, false, &threats, &now);
    seen.swap(now);

    const double w = WidthOf(ship.sprite), h = HeightOf(ship.sprite);
    double targetX = PlayfieldRight / 2, lowest = -1e9;
    for (GameObject* o = stage.enemies.Head(); o != stage.enemies.End(); o = o->next) {
      auto* e = static_cast<Enemy*>(o);
      if (e->state == Exploding || e->y > ship.y - 40 || e->y < -20) continue;
      if (e->y > lowest) {
        lowest = e->y;
        targetX = e->x + WidthOf(e->sprite) / 2.0;
      }
    }
    const double dxs[] = {0, -3, 3}, dys[] = {0, -4, 2};
    double best = 1e18, bestDanger = 0;
    int bestX = 0, bestY = 0;
    for (int ix = 0; ix < 3; ++ix) {
      for (int iy = 0; iy < 3; ++iy) {
        double danger = 0;
        double px = ship.x, py = ship.y;
        for (int k = 1; k <= LookAhead; ++k) {
          px = std::fmin(std::fmax(px + dxs[ix], 0.0), PlayerShip::RightLimit - w);
          py = std::fmin(std::fmax(py + dys[iy], 0.0), PlayerShip::BottomLimit - h);
          for (const Box& t : threats) {
            double tx = t.x + t.vx * k, ty = t.y + t.vy * k;
            const double m = 4;
            if (px < tx + t.w + m && tx < px + w + m && py < ty + t.h + m && ty < py + h + m) {
              danger += 1000.0 / k;
            } else {
              double cx = (px + w / 2) - (tx + t.w / 2), cy = (py + h / 2) - (ty + t.h / 2);
              double d = std::sqrt(cx * cx + cy * cy);
              if (d < 60) danger += (60 - d) / (k * 4.0);
            }
          }
        }
        double nx = std::fmin(std::fmax(ship.x + dxs[ix], 0.0), PlayerShip::RightLimit - w) + w / 2;
        double ny = std::fmin(std::fmax(ship.y + dys[iy], 0.0), PlayerShip::BottomLimit - h);
        double cost = danger + std::fabs(nx - targetX) * 0.08 + std::fabs(ny - 380) * 0.05;
        if (cost < best - 1e-9) {
          best = cost;
          bestDanger = danger;
          bestX = ix;
          bestY = iy;
        }
      }
    }
    if (bestX == 1) keys.push_back(platform::KeyLeft);
    if (bestX == 2) keys.push_back(platform::KeyRight);
    if (bestY == 1) keys.push_back(platform::KeyUp);
    if (bestY == 2) keys.push_back(platform::KeyDown);
    // Nothing gets out of the way of this: bomb (one press).
    if (bestDanger >= 400 && ship.bombs > 0 && !ship.activeBomb && tick % 4 == 1) {
      keys.push_back(platform::KeyRightShift);
    }
    return keys;
  }

  static void Before(void* context, int tick) {
    auto* self = static_cast<Player*>(context);
    Game* game = theGame;
    std::vector<int> keys;
    if (game && game->mode == ModeMenu && tick == 1) keys.push_back(platform::KeyReturn);
    if (game && game->mode == ModeStage && game->stage && game->players) keys = self->StageKeys(*game, tick);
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
