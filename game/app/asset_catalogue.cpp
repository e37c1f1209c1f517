// The asset catalogue: the pictures and sound effects every stage uses,
// read ahead while the window comes up, loaded once while the Game is built
// (each half behind its loading text) and released when it is destroyed. Shadows and hit-flash silhouettes are
// made here from their pictures, so that drawing them in play is an
// ordinary keyed blit.
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/sound_effect.h"
#include "engine/files/assets_ahead.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/screens/title_menu.h"

namespace {

constexpr int Packed = 1;
constexpr std::int32_t ShadowColour = 207;
constexpr std::int32_t FlashColour = 255;

// Text colours are 0x00BBGGRR values.
constexpr std::uint32_t LoadingShadowColour = 0x323232;  // RGB(50, 50, 50)
constexpr std::uint32_t LoadingTextColour = 0xFFFFFF;

// Sprites keep their file name by reference, so the names live here for the
// whole run.
const char* const PlayerFiles[] = {"PLAYER1.PIC", "PLAYER2.PIC", "PLAYER3.PIC",
                                   "PLAYER4.PIC", "PLAYER5.PIC", "PLAYER6.PIC"};
const char* const BlastFiles[] = {"BIGBLOW1.PIC", "BIGBLOW2.PIC", "BIGBLOW3.PIC",
                                  "BIGBLOW4.PIC", "BIGBLOW5.PIC"};
const char* const ItemFiles[] = {"ITEM1.PIC", "ITEM2.PIC", "ITEM3.PIC",
                                 "ITEM4.PIC", "ITEM5.PIC", "ITEM6.PIC"};
const char* const BulletFiles[] = {"BULLET01.PIC", "BULLET02.PIC", "BULLET03.PIC",
                                   "BULLET04.PIC", "BULLET05.PIC", "BULLET06.PIC"};
const char* const BankFiles[SoundBankCount] = {"Button.snd", "Error.snd", "Bombexplode.snd",
                                               "Win.snd",    "Lose.snd",  "Battle.snd",
                                               "Scv.snd"};
constexpr const char* BombFile = "BOMB.PIC";
constexpr const char* CoinFile = "COIN.PIC";
constexpr const char* BoxFile = "BOX.PIC";
constexpr const char* StatusFile = "STATUS.PIC";

// The sounds that are not in the bank, two copies each, and where each goes.
const struct {
  std::unique_ptr<SoundEffect> Game::*field;
  const char* fileName;
} SingleSounds[] = {
    {&Game::normalShotSound, "Ournormalshoot.snd"}, {&Game::guidedShotSound, "Ourguidedshoot.snd"},
    {&Game::enemyExplodeSound, "Enemyexplode.snd"}, {&Game::itemSound, "Item.snd"},
    {&Game::playerHitSound, "Ourhit.snd"},
};

// The loading text goes straight onto the front surface so that it shows at
// once, a dark copy down and to the right under the white one.
void ShowLoadingText(Display* display, const char* text) {
  Sprite* primary = display->primary.get();
  if (!primary) return;
  primary->BeginText();
  primary->SelectFont();
  primary->PrintText(243, 223, LoadingShadowColour, text);
  primary->PrintText(240, 220, LoadingTextColour, text);
  primary->EndText();
}

void ClearFront(Display* display) {
  if (display->primary) display->primary->Fill(0);
}

void LoadPicture(Display* display, Sprite& sprite, const char* fileName) {
  sprite.CreateFromFile(display, fileName, Packed);
  sprite.SetColourKey(0);
}

}  // namespace

// Redraws a variant from its picture: the variant already has the picture's
// size (it was loaded from the same file); it is cleared to the transparent
// index and every opaque pixel of the picture (every other one for a shadow)
// is set in the variant's colour.
void DrawVariant(Sprite& picture, Sprite& variant, VariantKind kind) {
  variant.Fill(0);
  if (kind == VariantShadow) {
    picture.DrawChecker(0, 0, ShadowColour, &variant);
  } else {
    picture.DrawSilhouette(0, 0, FlashColour, &variant);
  }
  variant.SetColourKey(0);
}

void MakeVariant(Display* display, Sprite& picture, Sprite& variant, const char* fileName,
                 VariantKind kind) {
  variant.CreateFromFile(display, fileName, Packed);
  DrawVariant(picture, variant, kind);
}

void ReadStartupAssetsAhead() {
  std::vector<std::string> pictures = {PaletteFile, BombFile, CoinFile, BoxFile, StatusFile, TitleMenuPicture};
  auto add = [&pictures](const auto& files) { pictures.insert(pictures.end(), std::begin(files), std::end(files)); };
  add(PlayerFiles);
  add(BlastFiles);
  add(ItemFiles);
  add(BulletFiles);
  std::vector<std::string> sounds(std::begin(BankFiles), std::end(BankFiles));
  for (const auto& single : SingleSounds) sounds.push_back(single.fileName);
  ReadAssetsAhead(std::move(pictures), std::move(sounds));
}

void Game::LoadImages() {
  Display* screen = display.get();
  ShowLoadingText(screen, "LOADING IMAGES...");

  playerImages = std::make_unique<SpriteSet>(6);
  playerBlastImages = std::make_unique<SpriteSet>(5);
  playerShadows = std::make_unique<SpriteSet>(6);
  playerFlashes = std::make_unique<SpriteSet>(6);
  bombBlastImages = std::make_unique<SpriteSet>(5);
  itemImages = std::make_unique<SpriteSet>(6);
  itemShadows = std::make_unique<SpriteSet>(6);
  bulletImages = std::make_unique<SpriteSet>(6);
  bulletShadows = std::make_unique<SpriteSet>(6);

  for (int i = 0; i < 6; ++i) {
    LoadPicture(screen, (*playerImages)[i], PlayerFiles[i]);
    MakeVariant(screen, (*playerImages)[i], (*playerShadows)[i], PlayerFiles[i], VariantShadow);
    MakeVariant(screen, (*playerImages)[i], (*playerFlashes)[i], PlayerFiles[i], VariantFlash);
  }
  for (int i = 0; i < 5; ++i) LoadPicture(screen, (*playerBlastImages)[i], BlastFiles[i]);

  bombImage = std::make_unique<Sprite>();
  LoadPicture(screen, *bombImage, BombFile);
  bombShadow = std::make_unique<Sprite>();
  MakeVariant(screen, *bombImage, *bombShadow, BombFile, VariantShadow);

  coinImage = std::make_unique<Sprite>();
  LoadPicture(screen, *coinImage, CoinFile);
  coinShadow = std::make_unique<Sprite>();
  MakeVariant(screen, *coinImage, *coinShadow, CoinFile, VariantShadow);

  // A second, separate set of sprites from the same five files.
  for (int i = 0; i < 5; ++i) LoadPicture(screen, (*bombBlastImages)[i], BlastFiles[i]);

  for (int i = 0; i < 6; ++i) {
    LoadPicture(screen, (*itemImages)[i], ItemFiles[i]);
    MakeVariant(screen, (*itemImages)[i], (*itemShadows)[i], ItemFiles[i], VariantShadow);
  }

  boxImage = std::make_unique<Sprite>();
  LoadPicture(screen, *boxImage, BoxFile);
  boxShadow = std::make_unique<Sprite>();
  MakeVariant(screen, *boxImage, *boxShadow, BoxFile, VariantShadow);

  for (int i = 0; i < 6; ++i) {
    LoadPicture(screen, (*bulletImages)[i], BulletFiles[i]);
    MakeVariant(screen, (*bulletImages)[i], (*bulletShadows)[i], BulletFiles[i], VariantShadow);
  }

  statusImage = std::make_unique<Sprite>();
  LoadPicture(screen, *statusImage, StatusFile);

  ClearFront(screen);
}

void Game::LoadSounds() {
  ShowLoadingText(display.get(), "LOADING SOUNDS...");

  SoundDevice* device = soundDevice.get();
  soundBank = std::make_unique<SoundEffect[]>(SoundBankCount);
  for (int i = 0; i < SoundBankCount; ++i) soundBank[i].Load(device, BankFiles[i], 1, Packed);
  // The endings and the bomb are heard over the music.
  for (int i : {SoundBombExplode, SoundWin, SoundLose}) soundBank[i].DuckMusic();

  for (const auto& single : SingleSounds) {
    this->*single.field = std::make_unique<SoundEffect>();
    (this->*single.field)->Load(device, single.fileName, 2, Packed);
  }

  ClearFront(display.get());
}

void Game::ReleaseImages() {
  playerImages.reset();
  playerBlastImages.reset();
  playerShadows.reset();
  playerFlashes.reset();
  bombImage.reset();
  bombBlastImages.reset();
  bombShadow.reset();
  itemImages.reset();
  itemShadows.reset();
  boxImage.reset();
  boxShadow.reset();
  coinImage.reset();
  coinShadow.reset();
  bulletImages.reset();
  bulletShadows.reset();
  statusImage.reset();
}

void Game::ReleaseSounds() {
  soundBank.reset();
  normalShotSound.reset();
  guidedShotSound.reset();
  enemyExplodeSound.reset();
  itemSound.reset();
  playerHitSound.reset();
}
