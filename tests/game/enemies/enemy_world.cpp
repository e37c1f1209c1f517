// The enemy tests' world: a headless Game in a temporary directory with a
// stage of blank pictures of known sizes.
#include "enemy_world.h"

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "platform/headless/control.h"

namespace {

// Replaces the whole set, so pointers to sprites of the old one must not be used afterwards. Each
// size comes from the index: with ShotWidth and ShotHeight, picture 5 is 9 x 8.
void FillSet(SpriteSet& set, int count, Display* display, int (*width)(int), int (*height)(int)) {
  set = SpriteSet(count);
  for (int i = 0; i < count; ++i) set[i].CreateEmpty(display, width(i), height(i));
}

int Blast(int) { return BlastSize; }

}  // namespace

void EnemyWorld::SetUp() {
  GameWorld::SetUp();
  // A fatal assertion in the base set-up only returns from that function, so without this check
  // the code below would run on a half-built game.
  if (HasFatalFailure()) return;
  Display* display = theGame->display.get();
  theGame->coinImage = std::make_unique<Sprite>(display, CoinSize, CoinSize);

  auto stage = std::make_unique<Stage>();
  stage->game = theGame;
  // The stage must be in the game before the pictures are made, because stage() reaches it through
  // theGame.
  theGame->stage = std::move(stage);
  MakeEnemyPictures(EnemyPictureCount);
  MakeShotPictures(ShotPictureCount);
  FillSet(theGame->stage->enemyBlastImages, Enemy::ExplosionFrameCount, display, Blast, Blast);

  theGame->CreatePlayers(2);
  shipPicture = std::make_unique<Sprite>(display, ShipWidth, ShipHeight);
  // Both ships borrow one sprite, which the fixture owns and keeps until after TearDown.
  for (int i = 0; i < 2; ++i) ship(i).sprite = shipPicture.get();
  ParkShips();
  platform::headless::ClearLogs();
}

// Also runs when SetUp stopped early, hence the null checks on the game and its stage.
void EnemyWorld::TearDown() {
  // Enemies go before the shots, as at the end of a stage.
  if (game && game->stage) {
    game->stage->enemies.Clear();
    game->stage->playerShots.Clear();
  }
  GameWorld::TearDown();
}

void EnemyWorld::MakeEnemyPictures(int count) {
  Display* display = theGame->display.get();
  // Sizes repeat past the table's end: picture 15 is 20 x 16 again, like picture 0.
  auto width = [](int k) { return enemyWidths[k % EnemyPictureCount]; };
  auto height = [](int k) { return enemyHeights[k % EnemyPictureCount]; };
  FillSet(stage().enemyImages, count, display, width, height);
  FillSet(stage().enemyShadows, count, display, width, height);
  FillSet(stage().enemyFlashes, count, display, width, height);
}

void EnemyWorld::MakeShotPictures(int count) {
  Display* display = theGame->display.get();
  FillSet(stage().enemyShotImages, count, display, ShotWidth, ShotHeight);
  FillSet(stage().enemyShotShadows, count, display, ShotWidth, ShotHeight);
}

std::vector<GameObject*> EnemyWorld::InOrder(ObjectList& list) {
  std::vector<GameObject*> objects;
  // The list is walked from newest to oldest, so inserting at the front turns C, B, A into A, B,
  // C.
  for (GameObject* o = list.Head(); o != list.End(); o = o->next) objects.insert(objects.begin(), o);
  return objects;
}

void EnemyWorld::ParkShips() {
  for (int i = 0; i < 2; ++i) {
    ship(i).x = 440.0 + 20 * i;
    ship(i).y = 440.0;
    ship(i).state = Flying;
  }
}

std::unique_ptr<EnemyDef> MakeDef(int kind, int image, int firePattern, int hitPoints,
                                  const std::vector<int>& points,
                                  const std::vector<double>& speeds, int layer, int dropsCoin) {
  auto def = std::make_unique<EnemyDef>();
  def->kind = kind;
  def->image = image;
  def->firePattern = firePattern;
  def->hitPoints = hitPoints;
  // Two values make one point, so six values give 3 for a trace and 0 for other kinds, while
  // pointValues is 6 for both.
  def->pointCount = kind == MovementTrace ? static_cast<int>(points.size() / 2) : 0;
  // An empty list still gets one zeroed element, with its count left at 0.
  def->points = std::make_unique<int[]>(points.size() > 0 ? points.size() : 1);
  for (size_t i = 0; i < points.size(); ++i) def->points[i] = points[i];
  def->pointValues = static_cast<int>(points.size());
  def->speeds = std::make_unique<double[]>(speeds.size() > 0 ? speeds.size() : 1);
  for (size_t i = 0; i < speeds.size(); ++i) def->speeds[i] = speeds[i];
  def->speedCount = static_cast<int>(speeds.size());
  def->layer = layer;
  def->dropsCoin = dropsCoin;
  return def;
}
