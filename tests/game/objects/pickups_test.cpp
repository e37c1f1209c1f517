// Item boxes and coins: entry, drift and exit, opening by shots, who gets an
// opened box or a coin, and ships that are exploding or out.
#include <cstdlib>

#include "player_fixture.h"

namespace player_test {
namespace {

class PickupsTest : public PlayerTest {
 protected:
  ItemBox* AddBox(int item, double x, double y) {
    auto* box = new ItemBox(item);
    box->x = x;
    box->y = y;
    stage->items.Add(box);
    return box;
  }
  NormalShot* AddShot(PlayerShip* owner, int x, int y) {
    auto* shot = new NormalShot(owner, x, y, 0.0, -8.0);
    stage->playerShots.Add(shot);
    return shot;
  }
  // Both ships of a two-player game, flying, at the same place.
  void TwoShipsAt(double x, double y) {
    game->CreatePlayers(2);
    for (int i = 0; i < 2; ++i) {
      Ship(i).Update();
      Ship(i).x = x;
      Ship(i).y = y;
    }
  }
};

TEST_F(PickupsTest, ABoxEntersAboveTheTopAtARandomPlace) {
  for (unsigned seed : {1u, 7u, 99u}) {
    SeedRandom(seed);
    int expectedX = NextRandom() % 460 + 10;
    SeedRandom(seed);
    ItemBox box(3);
    EXPECT_EQ(box.x, expectedX);
    EXPECT_EQ(box.y, -BoxH);
    EXPECT_EQ(box.opened, 0);
    EXPECT_EQ(box.itemNumber, 3);
    EXPECT_EQ(box.kind, KindItemBox);
    EXPECT_EQ(box.sprite, game->boxImage.get());
    EXPECT_EQ(box.shadow, game->boxShadow.get());
    EXPECT_EQ(box.vy, 0.5);
  }
}

TEST_F(PickupsTest, AnItemNumberOutsideTheSixIsHeldToTheNearest) {
  EXPECT_EQ(ItemBox(-3).itemNumber, 0);
  EXPECT_EQ(ItemBox(6).itemNumber, 5);
  EXPECT_EQ(ItemBox(5).itemNumber, 5);
}

// Boxes and coins leave by the bottom edge only: kept at y = 480, removed
// beyond it.
TEST_F(PickupsTest, BoxesAndCoinsDriftDownAndLeaveBelowTheBottom) {
  struct Case {
    double y;
    int kept;
  };
  const Case cases[] = {{479.0, 1}, {479.5, 1}, {480.0, 0}, {-20.0, 1}, {-500.0, 1}};
  for (const Case& c : cases) {
    ItemBox box(0);
    box.y = c.y;
    box.x = 600;  // right of the playfield does not matter
    EXPECT_EQ(box.Update(), c.kept) << c.y;
    EXPECT_EQ(box.y, c.y + 0.5);
    Coin coin;
    coin.x = -100;
    coin.y = c.y;
    EXPECT_EQ(coin.Update(), c.kept) << c.y;
    EXPECT_EQ(coin.kind, KindCoin);
  }
}

TEST_F(PickupsTest, TwoShotsOpeningABoxInOneFrameBothScore) {
  TwoShipsAt(300, 400);
  // Box 20 x 20 at (100, 100); the item picture is 18 x 14.
  ItemBox* box = AddBox(4, 100, 100);
  // Tested after the box has opened, this shot overlaps the box but not the
  // item picture: it flies on.
  NormalShot* late = AddShot(&Ship(0), 119, 116);
  AddShot(&Ship(1), 110, 105);
  AddShot(&Ship(0), 105, 105);
  AddShot(&Ship(1), 200, 200);  // elsewhere
  stage->items.CollideAll();
  EXPECT_EQ(box->opened, 1);
  EXPECT_EQ(box->sprite, &(*game->itemImages)[4]);
  EXPECT_EQ(box->shadow, &(*game->itemShadows)[4]);
  EXPECT_EQ(Ship(0).score, 5);
  EXPECT_EQ(Ship(1).score, 5);
  EXPECT_EQ(SoundsPlayed("Item.snd"), 2);
  ASSERT_EQ(stage->playerShots.count, 2);
  EXPECT_EQ(stage->playerShots.Head()->next, late);
  // Shots no longer hit an opened box.
  AddShot(&Ship(0), 105, 105);
  stage->items.CollideAll();
  EXPECT_EQ(stage->playerShots.count, 3);
  EXPECT_EQ(Ship(0).score, 5);
}

TEST_F(PickupsTest, AnOpenedBoxTouchedByBothShipsGoesToPlayerOne) {
  TwoShipsAt(100, 100);
  ItemBox* box = AddBox(1, 110, 110);
  box->opened = 1;
  box->sprite = &(*game->itemImages)[1];
  stage->items.CollideAll();
  EXPECT_EQ(stage->items.count, 0);
  EXPECT_EQ(Ship(0).bombs, 3);
  EXPECT_EQ(Ship(0).score, 5);
  EXPECT_EQ(Ship(1).bombs, 2);
  EXPECT_EQ(Ship(1).score, 0);
}

TEST_F(PickupsTest, AClosedBoxIgnoresShipsAndAnOpenedOneWaitsForOne) {
  TwoShipsAt(100, 100);
  AddBox(0, 110, 110);
  stage->items.CollideAll();
  EXPECT_EQ(stage->items.count, 1);
  ItemBox* away = static_cast<ItemBox*>(stage->items.Head());
  away->opened = 1;
  away->x = 300;
  stage->items.CollideAll();
  EXPECT_EQ(stage->items.count, 1);
}

TEST_F(PickupsTest, ExplodingAndOutShipsUseUpBoxesForNothing) {
  TwoShipsAt(100, 100);
  Ship(0).TakeHit(41);  // player one exploding
  Ship(1).TakeHit(41);
  for (int i = 0; i < PlayerShip::ExplosionUpdates; ++i) Ship(1).Update();  // player two out, where it exploded
  ASSERT_EQ(Ship(1).state, Out);
  Ship(0).x = 300;
  for (int i = 0; i < 2; ++i) {
    ItemBox* box = AddBox(4, i == 0 ? 305 : 105, 105);
    box->opened = 1;
    box->sprite = &(*game->itemImages)[4];
    stage->items.CollideAll();
    EXPECT_EQ(stage->items.count, 0) << i;
  }
  EXPECT_EQ(Ship(0).normalLevel, 1);
  EXPECT_EQ(Ship(1).normalLevel, 1);
  EXPECT_EQ(Ship(0).score + Ship(1).score, 0);
}

TEST_F(PickupsTest, CoinsScoreTenForTheFirstShipEvenWhileItExplodes) {
  TwoShipsAt(100, 100);
  auto addCoin = [&](double x, double y) {
    auto* coin = new Coin();
    coin->x = x;
    coin->y = y;
    stage->coins.Add(coin);
  };
  addCoin(105, 105);
  stage->coins.CollideAll();
  EXPECT_EQ(Ship(0).score, 10);
  EXPECT_EQ(Ship(1).score, 0);

  Ship(0).TakeHit(41);
  addCoin(105, 105);
  stage->coins.CollideAll();
  EXPECT_EQ(Ship(0).score, 20);

  // An out ship still uses up a coin that drifts over it, for nothing.
  for (int i = 0; i < PlayerShip::ExplosionUpdates; ++i) Ship(0).Update();
  ASSERT_EQ(Ship(0).state, Out);
  Ship(1).x = 300;
  addCoin(105, 105);
  stage->coins.CollideAll();
  EXPECT_EQ(stage->coins.count, 0);
  EXPECT_EQ(Ship(0).score + Ship(1).score, 20);

  // Shots pass over coins; coins far from the ships stay.
  addCoin(400, 20);
  stage->playerShots.Add(new NormalShot(&Ship(1), 400, 20, 0, -8));
  stage->coins.CollideAll();
  EXPECT_EQ(stage->coins.count, 1);
  EXPECT_EQ(stage->playerShots.count, 1);
}

}  // namespace
}  // namespace player_test
