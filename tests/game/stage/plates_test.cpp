// The plates of the endings and the pause: "Game Over!!", "Stage Clear!!"
// and "PAUSED" are drawn large on a dark plate across the playfield, over
// every sprite, and the pause's plate has a second line (the keys that go
// on and leave) under its heading.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/enemies/enemy.h"
#include "platform/headless/control.h"
#include "stage_world.h"

namespace stage_test {
namespace {

// The palette of the test: a colour for each thing to tell apart.
enum Ink : std::uint8_t { Black, Plate, Rim, White, Red, Gold, Grey, Green };

// A still enemy: a green block standing through the plate's rows.
class Block : public Enemy {
 public:
  int Update() override { return 1; }
  int CheckCollisions() override { return 1; }
};

struct Front {
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  std::uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Pixels of the ink in rows [top, bottom) and columns [left, right).
  int Count(std::uint8_t ink, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += At(x, y) == ink;
    return n;
  }
};

TEST_F(StageWorld, EndingsAndThePauseAreLargeOnADarkPlateOverEverySprite) {
  const int playfield = static_cast<int>(PlayfieldRight);
  const struct {
    const char* plate;
    std::uint8_t heading;
    bool secondLine;
  } cases[] = {
      {"Game Over!!", Red, false},
      {"Stage Clear!!", Gold, false},
      {"PAUSED", White, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plate);
    Stage& stage = MakeStage(
        "Nadir Blaze Script File\nStage Number, 1\nStage Name, Plates\nCount, 0\nCount, 0\nCount, 0\n"
        "Count, 0\nENEMY\nCount, 1\n1, NORMAL, 0, 1, 1, 100, 0, 100, 480, 2, AIR, 0\nCount, 0\n");
    PaletteEntry palette[256] = {};
    const PaletteEntry inks[] = {{0, 0, 0, 0},     {12, 12, 24, 0},  {200, 200, 220, 0}, {255, 255, 255, 0},
                                 {255, 60, 40, 0}, {255, 220, 90, 0}, {220, 220, 230, 0}, {0, 255, 0, 0}};
    for (int i = 0; i < 8; ++i) palette[i] = inks[i];
    display->SetPaletteEntries(0, 256, palette);
    stage.frame = 100;  // past the title card
    Sprite block;
    MakeSprite(block, 90, 190, Green);
    auto* enemy = new Block;
    enemy->sprite = &block;
    enemy->layer = LayerLand;
    enemy->x = 20;
    enemy->y = 150;
    stage.enemies.Add(enemy);
    ASSERT_EQ(stage.RunFrame(), 1);
    if (c.heading == White) {
      stage.BeginPause();
    } else {
      stage.ShowEnding(c.heading == Red ? 1 : 0);
    }
    Front front;
    ASSERT_TRUE(platform::headless::ReadFrontSurface(&front.pixels, &front.width, &front.height));
    game->stage.reset();  // and the block with it, before its picture goes

    // The plate: the rows that are dark (or its light rim) at the left edge.
    int top = -1, bottom = -1;
    for (int y = 0; y < front.height; ++y) {
      const bool plate = front.At(2, y) == Plate || front.At(2, y) == Rim;
      if (plate && top < 0) top = y;
      if (plate) bottom = y + 1;
    }
    ASSERT_GE(top, 0);
    EXPECT_GE(bottom - top, 70);
    const int edges = front.Count(Plate, 0, top + 2, 1, bottom - 2) +
                      front.Count(Plate, playfield - 1, top + 2, playfield, bottom - 2);
    EXPECT_EQ(edges, 2 * (bottom - top - 4)) << "the plate spans the playfield";
    // Over the block: none of it shows through the plate, all of it around.
    EXPECT_EQ(front.Count(Green, 0, top, playfield, bottom), 0);
    EXPECT_EQ(front.Count(Green, 20, 150, 110, top), 90 * (top - 150));
    EXPECT_EQ(front.Count(Green, 20, bottom, 110, 340), 90 * (340 - bottom));

    // The heading: large, and enclosed by the plate's dark rows and columns
    // (looked for from the top down to just above the pause's menu).
    int inkTop = front.height, inkBottom = -1, inkLeft = front.width, inkRight = -1;
    for (int y = 0; y < bottom + 6; ++y)
      for (int x = 0; x < playfield; ++x) {
        if (front.At(x, y) != c.heading) continue;
        inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
      }
    ASSERT_GE(inkBottom, 0) << "no heading";
    EXPECT_GT(inkTop, top + 2);
    EXPECT_LT(inkBottom, bottom - 2);
    EXPECT_GT(inkLeft, 20);
    EXPECT_LT(inkRight, playfield - 20);
    EXPECT_GE(inkBottom - inkTop, 30) << "large";
    EXPECT_GE(inkRight - inkLeft, 150) << "large";
    // The pause's second line, under the heading and inside the plate.
    const int second = front.Count(Grey, 0, inkBottom + 1, playfield, bottom - 2);
    if (c.secondLine) {
      EXPECT_GT(second, 200);
    } else {
      EXPECT_EQ(second, 0);
    }
  }
}

}  // namespace
}  // namespace stage_test
