// The look-ahead dodger every scripted player flies with: nadir-bots'
// careful and casual players and nadir-demo's recorded player. It tries each
// of nine ways to steer (a first move held for a few frames, then a second to
// the end of the look-ahead), steps the ship along each within the
// playfield's limits against where every shot and enemy will be, weighs the
// hits and near misses, adds how far the plan ends from where the player
// wants to be, and presses the keys of the safest. A Style says how far a
// player looks, how it reads the threats, how it fires and when it bombs.
// Header only: each tool that flies a ship includes it.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/objects/item_box.h"
#include "game/objects/player_ship.h"
#include "game/stage/stage.h"
#include "platform/keyboard.h"

namespace dodger {

struct Box {
  double x, y, w, h;
};

inline Box BoxOf(const GameObject* o) {
  auto* s = static_cast<const SpriteObject*>(o);
  return {o->x, o->y, double(WidthOf(s->sprite)), double(HeightOf(s->sprite))};
}

// The boxes overlap once grown by margin; edges that just meet count when edgesMeet.
inline bool Touch(const Box& a, const Box& b, double margin, bool edgesMeet = true) {
  if (!edgesMeet)
    return a.x < b.x + b.w + margin && b.x < a.x + a.w + margin && a.y < b.y + b.h + margin && b.y < a.y + a.h + margin;
  return !(b.x > a.x + a.w + margin || b.x + b.w + margin < a.x || b.y > a.y + a.h + margin || b.y + b.h + margin < a.y);
}

// A thing the ship keeps clear of: where it is and how it moves.
struct Threat {
  Box box;
  double vx, vy;
  bool chases;  // a guided enemy: steps towards the ship at speed |vx|
};

// Where each object was at the last look, for a player that reads a
// threat's way from how it moved rather than from its stated velocity.
using Sightings = std::map<const GameObject*, std::pair<double, double>>;

enum class Aim {
  Nearest,  // under the nearest enemy above the ship (else where it is)
  Lowest,   // under the lowest enemy well above the ship (else mid-field)
};

enum class NearMiss {
  Box,     // within nearMargin of a threat in the first nearFrames frames: nearWeight / frame
  Radius,  // centres within nearRadius: (nearRadius - distance) / (frame * nearDivisor)
};

// The defaults are nadir-bots' careful player.
struct Style {
  int horizon = 22;     // frames looked ahead
  int firstSteps = 5;   // frames the first move is held (the horizon: one move for the whole plan)
  double switchCost = 0.5;  // a plan whose second move differs costs this much more
  bool observed = false;    // a threat moves as it moved since the last look (else by its velocity)
  bool chaseGuided = true;  // a guided enemy steps towards where the ship will be
  double hitMargin = 3;     // a hit: boxes this close, 1000 / frame
  bool hitWhenEdgesMeet = true;  // boxes exactly hitMargin apart count as a hit
  NearMiss nearMiss = NearMiss::Box;
  double nearMargin = 12;
  int nearFrames = 8;
  double nearWeight = 20;
  double nearRadius = 60;
  double nearDivisor = 4;
  Aim aim = Aim::Nearest;
  double restY = 390;        // the height the player likes to fly at
  double aimWeight = 0.6;    // per pixel from under the aim
  double restWeight = 0.25;  // per pixel from restY
  bool goalAtFirstStep = false;  // weigh where the first step lands (else where the plan ends)
  bool pickUps = true;           // detour for opened boxes and coins
  int tapEvery = 0;         // fire: a press every tapEvery ticks (0: rapid fire held)
  bool bombs = true;
  int bombEvery = 2;        // a bomb press only on ticks with tick % bombEvery == 1
  int bombCrowd = 35;       // bomb when this many enemy shots are on screen (0: never for that)
  double bombCost = 1000.0 / 22;  // bomb when the best plan costs this much (0: never for that)
  double bombDanger = 0;          // bomb when the best plan's danger alone is this much (0: never for that)
};

// The threats of the stage: enemy shots, then enemies still flying.
inline std::vector<Threat> ThreatsOf(Stage& stage, const Style& style, Sightings* seen) {
  std::vector<Threat> threats;
  Sightings now;
  for (ObjectList* list : {&stage.enemyShots, &stage.enemies}) {
    const bool enemies = list == &stage.enemies;
    for (GameObject* o = list->Head(); o != list->End(); o = o->next) {
      if (enemies && static_cast<Enemy*>(o)->state == Exploding) continue;
      auto* m = static_cast<MovingObject*>(o);
      double vx = m->vx, vy = m->vy;
      if (style.observed && seen) {
        auto it = seen->find(o);
        if (it != seen->end()) {
          vx = o->x - it->second.first;
          vy = o->y - it->second.second;
        }
        now[o] = {o->x, o->y};
      }
      threats.push_back({BoxOf(o), vx, vy, enemies && style.chaseGuided && o->kind == KindGuidedEnemy});
    }
  }
  if (style.observed && seen) seen->swap(now);
  return threats;
}

// The x the player lines up under.
inline double AimX(Stage& stage, const Style& style, const PlayerShip& ship) {
  const double cx = ship.x + WidthOf(ship.sprite) / 2.0;
  if (style.aim == Aim::Lowest) {
    double targetX = PlayfieldRight / 2, lowest = -1e9;
    for (GameObject* o = stage.enemies.Head(); o != stage.enemies.End(); o = o->next) {
      auto* e = static_cast<Enemy*>(o);
      if (e->state == Exploding || e->y > ship.y - 40 || e->y < -20) continue;
      if (e->y > lowest) {
        lowest = e->y;
        targetX = e->x + WidthOf(e->sprite) / 2.0;
      }
    }
    return targetX;
  }
  double aimX = cx, best = 1e9;
  for (GameObject* o = stage.enemies.Head(); o != stage.enemies.End(); o = o->next) {
    if (static_cast<Enemy*>(o)->state == Exploding) continue;
    Box b = BoxOf(o);
    // On screen and above the ship.
    if (b.y + b.h > 0 && b.y + b.h < ship.y - 10) {
      double d = std::fabs(b.x + b.w / 2 - cx) + (ship.y - b.y) * 0.3;
      if (d < best) {
        best = d;
        aimX = b.x + b.w / 2;
      }
    }
  }
  return aimX;
}

// The nearest pick-up worth a detour (an opened box or a coin low enough), or false.
inline bool PickUpAt(Stage& stage, const PlayerShip& ship, double* px, double* py) {
  const double cx = ship.x + WidthOf(ship.sprite) / 2.0, cy = ship.y + HeightOf(ship.sprite) / 2.0;
  double best = 160;
  bool found = false;
  for (ObjectList* list : {&stage.items, &stage.coins}) {
    for (GameObject* o = list->Head(); o != list->End(); o = o->next) {
      if (list == &stage.items && !static_cast<ItemBox*>(o)->opened) continue;
      Box b = BoxOf(o);
      double d = std::hypot(b.x + b.w / 2 - cx, b.y + b.h / 2 - cy);
      if (d < best && b.y > 120) {
        best = d;
        *px = b.x + b.w / 2;
        *py = b.y + b.h / 2;
        found = true;
      }
    }
  }
  return found;
}

// The nine ways to steer: still, then one axis, then both.
constexpr double Moves[9][2] = {{0, 0}, {-3, 0}, {3, 0}, {0, -4}, {0, 2}, {-3, -4}, {3, -4}, {-3, 2}, {3, 2}};

// What one threat adds to a plan's danger with the ship at `me` on frame t
// (the style's two kinds of test fixed at compile time for the inner loop).
template <bool EdgesMeet, NearMiss Near>
inline double DangerOf(const Style& style, const Threat& th, const Box& me, int t) {
  Box at = th.box;
  if (th.chases) {
    double dx = me.x + me.w / 2 - (at.x + at.w / 2), dy = me.y + me.h / 2 - (at.y + at.h / 2);
    double l = std::max(1.0, std::hypot(dx, dy));
    double step = std::min(l, std::fabs(th.vx) * t);
    at.x += dx / l * step;
    at.y += dy / l * step;
  } else {
    at.x += th.vx * t;
    at.y += th.vy * t;
  }
  if (Touch(me, at, style.hitMargin, EdgesMeet)) return 1000.0 / t;
  if constexpr (Near == NearMiss::Box) {
    return t <= style.nearFrames && Touch(me, at, style.nearMargin) ? style.nearWeight / t : 0;
  } else {
    double cx = (me.x + me.w / 2) - (at.x + at.w / 2), cy = (me.y + me.h / 2) - (at.y + at.h / 2);
    double d = std::sqrt(cx * cx + cy * cy);
    return d < style.nearRadius ? (style.nearRadius - d) / (t * style.nearDivisor) : 0;
  }
}

struct Plan {
  int move = 0;       // the first move's row of Moves
  double cost = 1e18;
  double danger = 0;  // the hits and near misses alone
};

template <bool EdgesMeet, NearMiss Near>
inline Plan ChooseWith(const Style& style, const PlayerShip& ship, const std::vector<Threat>& threats, double aimX,
                       bool pickUp, double pickX, double pickY) {
  const double shipW = WidthOf(ship.sprite), shipH = HeightOf(ship.sprite);
  const double right = PlayerShip::RightLimit - shipW, bottom = PlayerShip::BottomLimit - shipH;
  const bool twoMoves = style.firstSteps < style.horizon;
  Plan best;
  for (int a = 0; a < 9; ++a)
    for (int b = twoMoves ? 0 : a; b < (twoMoves ? 9 : a + 1); ++b) {
      double x = ship.x, y = ship.y, danger = 0;
      double firstX = 0, firstY = 0;
      for (int t = 1; t <= style.horizon; ++t) {
        const double* m = t <= style.firstSteps ? Moves[a] : Moves[b];
        x = std::min(std::max(x + m[0], 0.0), right);
        y = std::min(std::max(y + m[1], 0.0), bottom);
        if (t == 1) firstX = x, firstY = y;
        Box me{x, y, shipW, shipH};
        // Only what adds is added: most threats are far, and the sum's chain stays short.
        for (const Threat& th : threats)
          if (const double d = DangerOf<EdgesMeet, Near>(style, th, me, t); d != 0) danger += d;
      }
      // Where the plan takes the ship: under the aim, at its height, near a pick-up.
      const double gx = style.goalAtFirstStep ? firstX : x, gy = style.goalAtFirstStep ? firstY : y;
      double cost = danger;
      cost += std::fabs(gx + shipW / 2 - aimX) * style.aimWeight + std::fabs(gy - style.restY) * style.restWeight;
      if (pickUp) cost += std::hypot(gx + shipW / 2 - pickX, gy + shipH / 2 - pickY) * 0.5 - 40;
      if (b != a) cost += style.switchCost;
      if (cost < best.cost) best = {a, cost, danger};
    }
  return best;
}

// The safest plan for the ship against the threats.
inline Plan Choose(const Style& style, const PlayerShip& ship, const std::vector<Threat>& threats, double aimX,
                   bool pickUp, double pickX, double pickY) {
  const bool box = style.nearMiss == NearMiss::Box;
  if (style.hitWhenEdgesMeet)
    return box ? ChooseWith<true, NearMiss::Box>(style, ship, threats, aimX, pickUp, pickX, pickY)
               : ChooseWith<true, NearMiss::Radius>(style, ship, threats, aimX, pickUp, pickX, pickY);
  return box ? ChooseWith<false, NearMiss::Box>(style, ship, threats, aimX, pickUp, pickX, pickY)
             : ChooseWith<false, NearMiss::Radius>(style, ship, threats, aimX, pickUp, pickX, pickY);
}

// The keys the player holds this tick.
inline std::vector<int> Keys(const Style& style, int tick, PlayerShip& ship, Stage& stage, Sightings* seen) {
  std::vector<int> keys;
  if (ship.state == Out) return keys;
  const std::vector<Threat> threats = ThreatsOf(stage, style, seen);
  double pickX = -1, pickY = -1;
  const bool pickUp = style.pickUps && PickUpAt(stage, ship, &pickX, &pickY);
  const Plan plan = Choose(style, ship, threats, AimX(stage, style, ship), pickUp, pickX, pickY);
  const double* m = Moves[plan.move];
  if (m[0] < 0) keys.push_back(platform::KeyLeft);
  if (m[0] > 0) keys.push_back(platform::KeyRight);
  if (m[1] < 0) keys.push_back(platform::KeyUp);
  if (m[1] > 0) keys.push_back(platform::KeyDown);
  if (style.tapEvery == 0) {
    keys.push_back(platform::KeySpace);  // rapid fire, held
  } else if (tick % style.tapEvery == 0) {
    keys.push_back(platform::KeyReturn);
  }
  if (!style.bombs) return keys;
  // A bomb when the screen is crowded, or when every way ahead is hit.
  const bool crowded = style.bombCrowd > 0 && stage.enemyShots.count >= style.bombCrowd;
  const bool cornered = (style.bombCost > 0 && plan.cost >= style.bombCost) ||
                        (style.bombDanger > 0 && plan.danger >= style.bombDanger);
  if ((crowded || cornered) && !ship.activeBomb && ship.bombs > 0 && tick % style.bombEvery == 1)
    keys.push_back(platform::KeyRightShift);
  return keys;
}

}  // namespace dodger
