// The asset catalogue: the pictures and sound effects every stage uses,
// loaded once while the Game is built (each half behind its loading text)
// and released when it is destroyed. Shadows and hit-flash silhouettes are
// made here from their pictures, so that drawing them in play is an
// ordinary keyed blit.
#include <memory>

#include "engine/audio/sound_effect.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"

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
  LoadPicture(screen, *bombImage, "BOMB.PIC");
  bombShadow = std::make_unique<Sprite>();
  MakeVariant(screen, *bombImage, *bombShadow, "BOMB.PIC", VariantShadow);

  coinImage = std::make_unique<Sprite>();
  LoadPicture(screen, *coinImage, "COIN.PIC");
  coinShadow = std::make_unique<Sprite>();
  MakeVariant(screen, *coinImage, *coinShadow, "COIN.PIC", VariantShadow);

  // A second, separate set of sprites from the same five files.
  for (int i = 0; i < 5; ++i) LoadPicture(screen, (*bombBlastImages)[i], BlastFiles[i]);

  for (int i = 0; i < 6; ++i) {
    LoadPicture(screen, (*itemImages)[i], ItemFiles[i]);
    MakeVariant(screen, (*itemImages)[i], (*itemShadows)[i], ItemFiles[i], VariantShadow);
  }

  boxImage = std::make_unique<Sprite>();
  LoadPicture(screen, *boxImage, "BOX.PIC");
  boxShadow = std::make_unique<Sprite>();
  MakeVariant(screen, *boxImage, *boxShadow, "BOX.PIC", VariantShadow);

  for (int i = 0; i < 6; ++i) {
    LoadPicture(screen, (*bulletImages)[i], BulletFiles[i]);
    MakeVariant(screen, (*bulletImages)[i], (*bulletShadows)[i], BulletFiles[i], VariantShadow);
  }

  statusImage = std::make_unique<Sprite>();
  LoadPicture(screen, *statusImage, "STATUS.PIC");

  ClearFront(screen);
}

void Game::LoadSounds() {
  ShowLoadingText(display.get(), "LOADING SOUNDS...");

  SoundDevice* device = soundDevice.get();
  soundBank = std::make_unique<SoundEffect[]>(SoundBankCount);
  for (int i = 0; i < SoundBankCount; ++i) soundBank[i].Load(device, BankFiles[i], 1, Packed);

  const struct {
    std::unique_ptr<SoundEffect>* field;
    const char* fileName;
  } singles[] = {
      {&normalShotSound, "Ournormalshoot.snd"}, {&guidedShotSound, "Ourguidedshoot.snd"},
      {&enemyExplodeSound, "Enemyexplode.snd"}, {&itemSound, "Item.snd"},
      {&playerHitSound, "Ourhit.snd"},
  };
  for (const auto& single : singles) {
    *single.field = std::make_unique<SoundEffect>();
    (*single.field)->Load(device, single.fileName, 2, Packed);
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
