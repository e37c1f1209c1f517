// The status panel's pixels: the energy bar at its edges, the weapon frame,
// the level bars, the bombs, an out ship, and the score text.
#include <algorithm>
#include <climits>

#include "game/stage/status_panel.h"
#include "stage_world.h"

namespace stage_test {
namespace {

// Checks the status panel by drawing one ship's status into a cleared back buffer and reading back
// palette indexes at chosen pixels. Each fixture test takes a ship from Fresh, sets the fields it
// is about, calls Draw and then probes just inside and just outside the expected shapes. The
// score's wording is also checked alone, without a display.
class StatusPanel : public StageWorld {
 protected:
  void SetUp() override {
    StageWorld::SetUp();
    game->bombImage = std::make_unique<Sprite>();
    MakeSprite(*game->bombImage, 10, 8, 70);
  }
  // Returns the game's own ship, not a copy, so values set for one table case would carry over to
  // the next without these resets. Score and state are left as they were.
  PlayerShip& Fresh(int index) {
    PlayerShip& ship = game->players[index];
    ship.energy = 0;
    ship.bombs = 0;
    ship.normalLevel = 0;
    ship.guidedLevel = 0;
    ship.missileLevel = 0;
    ship.weapon = PlayerShip::WeaponNormal;
    return ship;
  }
  // Clearing to 0 first is what lets a 0 pixel mean "not drawn"; shapes from an earlier case would
  // otherwise still be there.
  void Draw(const PlayerShip& ship) {
    display->backBuffer->Fill(0);
    DrawStatus(ship);
  }
  // The first row (from the top) of the bar column holding colour, or -1.
  int TopOfBar(int top) {
    for (int y = top; y < top + 140; ++y) {
      if (BackPixel(530, y) != 0) return y;
    }
    return -1;
  }
};

// The bar is 140 rows for 40 energy, 3.5 rows each, rounded down. Energy 5 gives 17 rows, so for
// player 0, whose bar ends above row 160, the top row is 160 - 17 = 143.
TEST_F(StatusPanel, EnergyBarAtItsEdges) {
  struct Case {
    int player, energy, topRow;
    std::uint8_t bottomColour, topColour;
  } cases[] = {
      {0, 0, -1, 0, 0},     {0, 1, 157, 84, 84},   {0, 4, 146, 84, 84},  {0, 5, 143, 84, 191},
      {0, 39, 24, 84, 183}, {0, 40, 20, 84, 183},  {0, 75, 20, 84, 183},  // above 40: a full bar
      {1, 1, 457, 60, 60},  {1, 40, 320, 60, 192}, {0, -3, -1, 0, 0},
  };
  for (const Case& c : cases) {
    PlayerShip& ship = Fresh(c.player);
    ship.energy = c.energy;
    Draw(ship);
    int top = c.player == 0 ? 20 : 320;
    EXPECT_EQ(TopOfBar(top), c.topRow) << c.energy;
    // With no bar, topRow is -1 and no row to probe.
    if (c.topRow < 0) continue;
    EXPECT_EQ(BackPixel(525, top + 139), c.bottomColour) << c.energy;
    EXPECT_EQ(BackPixel(544, c.topRow), c.topColour) << c.energy;
    EXPECT_EQ(BackPixel(545, c.topRow), 0) << "right edge excluded";
    EXPECT_EQ(BackPixel(524, top + 139), 0);
    EXPECT_EQ(BackPixel(530, top + 140), 0) << "nothing below the bar";
  }
}

TEST_F(StatusPanel, WeaponFrameFollowsTheSelectedWeapon) {
  struct Case {
    int player, weapon, frameTop, otherTop;
  } cases[] = {
      {0, PlayerShip::WeaponNormal, 30, 80}, {0, PlayerShip::WeaponGuided, 80, 30},
      {0, 5, 30, 80},  // any other value: around the normal shot
      {1, PlayerShip::WeaponNormal, 335, 387}, {1, PlayerShip::WeaponGuided, 387, 335},
  };
  for (const Case& c : cases) {
    PlayerShip& ship = Fresh(c.player);
    ship.weapon = c.weapon;
    Draw(ship);
    int f = c.frameTop;
    for (auto [x, y] : {std::pair{590, f}, {628, f}, {609, f}, {590, f + 30}, {628, f + 30},
                        {590, f + 15}, {628, f + 15}, {600, f + 30}}) {
      EXPECT_EQ(BackPixel(x, y), 255) << c.weapon << " at " << x << "," << y;
    }
    // Holds only because Fresh zeroes the levels: a second normal level bar would cover x 605 to
    // 612 and so this pixel.
    EXPECT_EQ(BackPixel(609, f + 15), 0) << "inside";
    EXPECT_EQ(BackPixel(629, f), 0);
    EXPECT_EQ(BackPixel(590, f + 31), 0);
    EXPECT_EQ(BackPixel(590, c.otherTop), 0) << "no frame around the other weapon";
  }
}

TEST_F(StatusPanel, LevelBarsAndBombs) {
  PlayerShip& ship = Fresh(0);
  ship.normalLevel = 3;
  ship.guidedLevel = 2;
  ship.missileLevel = 1;
  ship.bombs = 2;
  ship.weapon = 0;
  Draw(ship);
  // Bars 8 wide and 20 high, one every 10 pixels from x 595.
  EXPECT_EQ(BackPixel(595, 35), 111);
  EXPECT_EQ(BackPixel(602, 54), 111);
  EXPECT_EQ(BackPixel(603, 35), 0);
  EXPECT_EQ(BackPixel(595, 55), 0);
  EXPECT_EQ(BackPixel(615, 40), 111);
  EXPECT_EQ(BackPixel(625, 40), 0);
  EXPECT_EQ(BackPixel(605, 85), 111);
  EXPECT_EQ(BackPixel(615, 85), 0);
  EXPECT_EQ(BackPixel(595, 140), 111);
  EXPECT_EQ(BackPixel(605, 140), 0);
  // Bombs down the column from y 20, 28 apart.
  EXPECT_EQ(BackPixel(560, 20), 70);
  EXPECT_EQ(BackPixel(569, 27), 70);
  // The second bomb starts at 20 + 28 = 48; a third would start at 76, which must stay empty.
  EXPECT_EQ(BackPixel(560, 48), 70);
  EXPECT_EQ(BackPixel(560, 76), 0);
}

TEST_F(StatusPanel, AShipThatIsOutShowsNothing) {
  PlayerShip& ship = Fresh(0);
  // Energy, bombs and levels are set so that a blank panel can only come from the state.
  ship.energy = 40;
  ship.bombs = 3;
  ship.normalLevel = 3;
  ship.state = Out;
  Draw(ship);
  for (int y = 0; y < 480; y += 3) {
    for (int x = 500; x < 640; x += 3) ASSERT_EQ(BackPixel(x, y), 0) << x << "," << y;
  }
}

TEST_F(StatusPanel, ScoreTextInGreenAtItsPlace) {
  PaletteEntry black[256] = {};
  // Black everywhere except entry 150 leaves pure green one exact match, so text pixels can be
  // found by that index. The single entry must be set after the full range, which would overwrite
  // it.
  display->SetPaletteEntries(0, 256, black);
  display->SetPaletteEntry(150, 0, 255, 0);
  struct Case {
    int player, score, top;
  } cases[] = {{0, 123, 195}, {1, 123, 260}, {0, 12345678, 195}};
  int leftOf123 = 0;
  for (const Case& c : cases) {
    PlayerShip& ship = Fresh(c.player);
    ship.score = c.score;
    Draw(ship);
    int left = 640, top = 480, right = -1;
    Sprite* back = display->backBuffer.get();
    ASSERT_EQ(back->Lock(), 0);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (back->ReadPixel(x, y) != 150) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
      }
    }
    back->Unlock();
    // right stays -1 if no text pixel was found; left would then still be 640 and pass the next
    // check.
    ASSERT_GE(right, 0) << c.score;
    EXPECT_GE(left, 535) << c.score;
    EXPECT_GE(top, c.top) << c.score;
    EXPECT_LT(top, c.top + 20) << c.score;
    if (c.score == 123) {
      leftOf123 = left;
      EXPECT_GT(left, 545) << "three places of padding";
    } else {
      // Relies on the 123 cases coming earlier in the table, as they set leftOf123.
      EXPECT_LT(left, leftOf123) << "a longer score is drawn whole";
    }
  }
}

TEST(StatusScore, DrawnWholeRightAlignedInSixPlaces) {
  EXPECT_EQ(ScoreText(123), "   123");
  EXPECT_EQ(ScoreText(0), "     0");
  EXPECT_EQ(ScoreText(999999), "999999");
  EXPECT_EQ(ScoreText(12345678), "12345678");
  EXPECT_EQ(ScoreText(INT_MAX), "2147483647");
  // The minus sign takes one of the six places, leaving three spaces.
  EXPECT_EQ(ScoreText(-40), "   -40");
}

}  // namespace
}  // namespace stage_test
