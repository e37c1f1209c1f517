// The enemy tests' world: a headless Game in a temporary directory with a
// stage of blank pictures of known sizes.
#include "enemy_world.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/files/packed_file.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "platform/headless/control.h"
#include "platform/window.h"

namespace {

int QuietWindowProc(platform::WindowHandle, const platform::Message&) { return 0; }

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A short 8-bit mono wave, packed as the game stores its sounds.
void WriteSound(const char* name) {
  const std::uint32_t samples = 64;
  std::vector<std::uint8_t> wave;
  for (char c : std::string("RIFF")) wave.push_back(c);
  Put32(wave, 36 + samples);
  for (char c : std::string("WAVEfmt ")) wave.push_back(c);
  Put32(wave, 16);
  Put16(wave, 1);      // PCM
  Put16(wave, 1);      // mono
  Put32(wave, 11025);  // samples per second
  Put32(wave, 11025);  // bytes per second
  Put16(wave, 1);      // block align
  Put16(wave, 8);      // bits per sample
  for (char c : std::string("data")) wave.push_back(c);
  Put32(wave, samples);
  for (std::uint32_t i = 0; i < samples; ++i) wave.push_back(static_cast<std::uint8_t>(128 + (i % 8)));
  std::vector<std::uint8_t> packed = PackBytes(wave);
  std::FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(packed.data(), 1, packed.size(), f);
  std::fclose(f);
}

void FillSet(SpriteSet& set, int count, Display* display, int (*width)(int), int (*height)(int)) {
  set = SpriteSet(count);
  for (int i = 0; i < count; ++i) set[i].CreateEmpty(display, width(i), height(i));
}

int Blast(int) { return BlastSize; }

}  // namespace

void EnemyWorld::SetUp() {
  platform::headless::Reset();
  char pattern[] = "/tmp/nadir_enemies_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  directory = pattern;
  previousDirectory = std::filesystem::current_path().string();
  std::filesystem::current_path(directory);
  WriteSound("Battle.snd");
  WriteSound("Enemyexplode.snd");

  // One window for the whole program: the backend keeps every window it made.
  static platform::WindowHandle sharedWindow = [] {
    platform::RegisterWindowClass("Nadir Blaze", QuietWindowProc);
    return platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  }();
  window = sharedWindow;
  ASSERT_NE(window, nullptr);
  theGame = new Game(window, nullptr);
  Display* display = theGame->display.get();
  theGame->coinImage = std::make_unique<Sprite>(display, CoinSize, CoinSize);

  auto stage = std::make_unique<Stage>();
  stage->game = theGame;
  theGame->stage = std::move(stage);
  MakeEnemyPictures(EnemyPictureCount);
  MakeShotPictures(ShotPictureCount);
  FillSet(theGame->stage->enemyBlastImages, Enemy::ExplosionFrameCount, display, Blast, Blast);

  theGame->CreatePlayers(2);
  shipPicture = std::make_unique<Sprite>(display, ShipWidth, ShipHeight);
  for (int i = 0; i < 2; ++i) ship(i).sprite = shipPicture.get();
  ParkShips();
  platform::headless::ClearLogs();
}

void EnemyWorld::TearDown() {
  if (theGame != nullptr) {
    // Enemies go before the shots, as at the end of a stage.
    if (theGame->stage) {
      theGame->stage->enemies.Clear();
      theGame->stage->playerShots.Clear();
      theGame->stage.reset();
    }
    delete theGame;
    theGame = nullptr;
  }
  if (!previousDirectory.empty()) std::filesystem::current_path(previousDirectory);
  if (!directory.empty()) std::filesystem::remove_all(directory);
}

void EnemyWorld::MakeEnemyPictures(int count) {
  Display* display = theGame->display.get();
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
  for (GameObject* o = list.Head(); o != list.End(); o = o->next) objects.insert(objects.begin(), o);
  return objects;
}

int EnemyWorld::TimesPlayed(const std::string& name) {
  int times = 0;
  for (const auto& record : platform::headless::SoundLog()) {
    if (record.name == name) ++times;
  }
  return times;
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
  def->pointCount = kind == MovementTrace ? static_cast<int>(points.size() / 2) : 0;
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
