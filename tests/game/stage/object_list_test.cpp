// The object list's order and its walks with removal, the collision box test
// and the playfield test, also with a position that is not a number.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/sprite.h"
#include "game/objects/game_object.h"
#include "game/objects/object_list.h"

namespace {

std::vector<std::string> journal;

// Logs its calls; answers what it is told to; logs its deletion.
class Probe : public GameObject {
 public:
  Probe(std::string n, int keep = 1) : name(std::move(n)), answer(keep) {}
  ~Probe() override { journal.push_back("delete " + name); }
  void Draw() override { journal.push_back("draw " + name); }
  void DrawShadow() override { journal.push_back("shadow " + name); }
  int CheckCollisions() override {
    journal.push_back("collide " + name);
    return answer;
  }
  int Update() override {
    journal.push_back("update " + name);
    if (onUpdate) onUpdate();
    return answer;
  }
  std::string name;
  int answer;
  std::function<void()> onUpdate;
};

std::vector<std::string> Names(ObjectList& list) {
  std::vector<std::string> names;
  for (GameObject* o = list.Head(); o != list.End(); o = o->next) {
    names.push_back(static_cast<Probe*>(o)->name);
  }
  return names;
}

TEST(ObjectList, NewestFirstAndLinksCloseTheCircle) {
  journal.clear();
  ObjectList list;
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.sentinel.next, &list.sentinel);
  EXPECT_EQ(list.sentinel.prev, &list.sentinel);
  EXPECT_EQ(list.sentinel.kind, KindGameObject);
  list.Add(new Probe("A"));
  list.Add(new Probe("B"));
  list.Add(new Probe("C"));
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(static_cast<Probe*>(list.sentinel.prev)->name, "A");
  // Backwards from the end the circle holds the same objects.
  EXPECT_EQ(list.sentinel.prev->prev->next, list.sentinel.prev);

  list.DrawShadowAll();
  list.DrawAll();
  EXPECT_EQ(journal, (std::vector<std::string>{"shadow C", "shadow B", "shadow A", "draw C",
                                               "draw B", "draw A"}));
  journal.clear();
  list.Clear();
  EXPECT_EQ(journal, (std::vector<std::string>{"delete C", "delete B", "delete A"}));
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.Head(), list.End());
}

TEST(ObjectList, WalksRemoveAnswersOfZeroAndCarryOn) {
  for (bool updating : {true, false}) {
    journal.clear();
    ObjectList list;
    list.Add(new Probe("A", 0));  // the last one
    list.Add(new Probe("B", 1));
    list.Add(new Probe("C", 0));  // the head
    list.Add(new Probe("D", 1));
    if (updating) {
      list.UpdateAll();
    } else {
      list.CollideAll();
    }
    std::string verb = updating ? "update " : "collide ";
    EXPECT_EQ(journal, (std::vector<std::string>{verb + "D", verb + "C", "delete C", verb + "B",
                                                 verb + "A", "delete A"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"D", "B"}));
    EXPECT_EQ(list.count, 2);
  }
}

TEST(ObjectList, ObjectsAddedDuringAWalkAreNotVisitedByIt) {
  journal.clear();
  ObjectList list, other;
  Probe* a = new Probe("A");
  Probe* b = new Probe("B");
  list.Add(a);
  list.Add(b);
  other.Add(new Probe("X"));
  // B adds to its own list and removes from another while walked.
  b->onUpdate = [&] {
    list.Add(new Probe("N"));
    other.Remove(other.Head());
  };
  list.UpdateAll();
  EXPECT_EQ(journal, (std::vector<std::string>{"update B", "delete X", "update A"}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"N", "B", "A"}));
  EXPECT_EQ(other.count, 0);
}

TEST(ObjectList, RemoveOnAnEmptyListDoesNothing) {
  ObjectList list;
  GameObject loose;
  list.Remove(&loose);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.Head(), list.End());
}

TEST(ObjectKinds, EachConstructorWritesItsOwnCode) {
  GameObject g;
  SpriteObject s;
  MovingObject m;
  Projectile p;
  PlayerShot ps;
  EXPECT_EQ(g.kind, 0);
  EXPECT_EQ(s.kind, 2);
  EXPECT_EQ(m.kind, 4);
  EXPECT_EQ(p.kind, 15);
  EXPECT_EQ(ps.kind, 16);
  EXPECT_EQ(ps.sprite, nullptr);
  EXPECT_EQ(ps.shadow, nullptr);
  EXPECT_EQ(ps.owner, nullptr);
  EXPECT_EQ(ps.damage, 0);
  EXPECT_EQ(ps.vx, 0.0);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A sprite with a size and no surface: enough for the box tests.
struct Boxed {
  Sprite picture;
  Projectile object;
  Boxed(double x, double y, int w, int h) {
    picture.width = w;
    picture.height = h;
    object.sprite = &picture;
    object.x = x;
    object.y = y;
  }
};

TEST(Overlaps, TouchingEdgesOverlapOnePixelApartDoNot) {
  struct Case {
    double bx, by;
    int expected;
  } cases[] = {
      {110.0, 100.0, 1},  // b's left edge on a's right edge
      {110.5, 100.0, 0},
      {90.0, 100.0, 1},  // b's right edge on a's left edge
      {89.0, 100.0, 0},
      {100.0, 120.0, 1},  // b's top on a's bottom
      {100.0, 121.0, 0},
      {100.0, 90.0, 1},  // b's bottom on a's top
      {100.0, 89.5, 0},
      {105.0, 105.0, 1},
      {NaN, 100.0, 0},
      {100.0, NaN, 0},
  };
  for (const Case& c : cases) {
    Boxed a(100.0, 100.0, 10, 20);
    Boxed b(c.bx, c.by, 10, 10);
    EXPECT_EQ(Overlaps(a.object, b.object), c.expected) << c.bx << "," << c.by;
    EXPECT_EQ(Overlaps(b.object, a.object), c.expected) << "symmetric " << c.bx << "," << c.by;
  }
  Boxed a(100.0, 100.0, 10, 20);
  Projectile bare;  // no sprite
  EXPECT_EQ(Overlaps(a.object, bare), 0);
}

TEST(Projectile, LeavesOnlyWhenWhollyOutsideThePlayfield) {
  struct Case {
    double x, y;
    int off;
  } cases[] = {
      {-10.0, 100.0, 0},  // right edge on x = 0
      {-10.5, 100.0, 1}, {500.0, 100.0, 0}, {500.5, 100.0, 1},
      {100.0, -20.0, 0},  // bottom on y = 0
      {100.0, -20.5, 1}, {100.0, 480.0, 0}, {100.0, 480.5, 1},
      {600.0, 100.0, 1},  // beside the playfield, over the panel
      {NaN, 100.0, 1},    {100.0, NaN, 1},
  };
  for (const Case& c : cases) {
    Boxed b(c.x, c.y, 10, 20);
    EXPECT_EQ(b.object.IsOffScreen(), c.off) << c.x << "," << c.y;
  }
  // Update moves first, then asks; a zero-length aim leaves it NaN and gone.
  Boxed moving(-10.0, 100.0, 10, 20);
  moving.object.vx = -1.0;
  EXPECT_EQ(moving.object.Update(), 0);
  EXPECT_EQ(moving.object.x, -11.0);
  Boxed aimless(100.0, 100.0, 10, 20);
  aimless.object.vx = 0.0 / std::sqrt(0.0);
  EXPECT_EQ(aimless.object.Update(), 0);
}

TEST(Helpers, PixelOfTruncatesAndRandomBelowStaysInRange) {
  EXPECT_EQ(PixelOf(3.9), 3);
  EXPECT_EQ(PixelOf(-3.9), -3);
  EXPECT_LT(PixelOf(NaN), -1000000);
  EXPECT_GT(PixelOf(1e300), 1000000);
  for (int i = 0; i < 200; ++i) {
    int r = RandomBelow(7);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
  }
  EXPECT_EQ(RandomBelow(1), 0);
  EXPECT_EQ(RandomBelow(0), 0);
}

}  // namespace
