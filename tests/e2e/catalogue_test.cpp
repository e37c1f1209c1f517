// The asset catalogue as the Game loads it from the built data folder: the
// shadows and silhouettes made from their pictures, the two separate sets of
// explosion frames, the sound effects with their buffers, and a clear
// screen once loading is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/app/game.h"
#include "platform/headless/control.h"
#include "replay_harness.h"

namespace {

// The window class needs a handler, and these tests send no input, so each message is answered
// with 0 and dropped.
int NoMessages(platform::WindowHandle, const platform::Message&) { return 0; }

// The pixels of a sprite, row after row.
std::vector<int> Pixels(Sprite& sprite) {
  std::vector<int> out;
  // A nonzero result from Lock means there are no pixels to read. The caller then gets an empty
  // vector, which the shadow test rules out before it compares anything.
  if (sprite.Lock() != 0) return out;
  for (int y = 0; y < sprite.height; ++y) {
    // Rows in the surface lie pitch apart, which may be more than the width, while the result is
    // packed. With width 3 and pitch 4, the pixel at x 1, y 2 is read from index 9 and lands at
    // index 7.
    for (int x = 0; x < sprite.width; ++x) out.push_back(sprite.desc.pixels[y * sprite.desc.pitch + x]);
  }
  sprite.Unlock();
  return out;
}

// Gives each test a freshly loaded Game, built with the data folder as the working directory.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    start = std::filesystem::current_path();
    // This has to come before the Game is constructed, because the constructor does the loading.
    // The old directory is kept in start, since the setting belongs to the whole process.
    std::filesystem::current_path(folder.Path());
    platform::RegisterWindowClass("Nadir Blaze", NoMessages);
    // The backend keeps every window it made: one serves every test.
    static platform::WindowHandle window = platform::CreateGameWindow("Nadir Blaze", "Nadir Blaze");
    game = std::make_unique<Game>(window, nullptr);
  }
  void TearDown() override {
    // The Game goes first, while its data folder is still the working directory.
    game.reset();
    std::filesystem::current_path(start);
  }

  ReplayFolder folder;
  std::filesystem::path start;
  std::unique_ptr<Game> game;
};

TEST_F(Catalogue, ShadowsAndSilhouettesAreMadeFromTheirOwnPictures) {
  struct Pair {
    const char* name;
    Sprite* picture;
    Sprite* variant;
    int colour;  // 207 a checkerboard shadow, 255 a silhouette
  };
  std::vector<Pair> pairs;
  Game& g = *game;
  for (int i = 0; i < 6; ++i) {
    // Each player picture is paired twice, as both a shadow and a silhouette are made from it.
    pairs.push_back({"player shadow", &(*g.playerImages)[i], &(*g.playerShadows)[i], 207});
    pairs.push_back({"player flash", &(*g.playerImages)[i], &(*g.playerFlashes)[i], 255});
    pairs.push_back({"item shadow", &(*g.itemImages)[i], &(*g.itemShadows)[i], 207});
    pairs.push_back({"bullet shadow", &(*g.bulletImages)[i], &(*g.bulletShadows)[i], 207});
  }
  pairs.push_back({"bomb shadow", g.bombImage.get(), g.bombShadow.get(), 207});
  pairs.push_back({"box shadow", g.boxImage.get(), g.boxShadow.get(), 207});
  pairs.push_back({"coin shadow", g.coinImage.get(), g.coinShadow.get(), 207});

  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(p.name) + " " + (p.picture->fileName ? p.picture->fileName : "?"));
    // The sizes must agree before the pixels are compared, because one index serves both pictures
    // below.
    ASSERT_EQ(p.variant->width, p.picture->width);
    ASSERT_EQ(p.variant->height, p.picture->height);
    EXPECT_EQ(p.picture->colourKey, 0);
    EXPECT_EQ(p.variant->colourKey, 0);
    std::vector<int> picture = Pixels(*p.picture), variant = Pixels(*p.variant);
    ASSERT_FALSE(picture.empty());
    ASSERT_EQ(variant.size(), picture.size());
    int opaque = 0, wrong = 0;
    for (int y = 0; y < p.picture->height; ++y) {
      for (int x = 0; x < p.picture->width; ++x) {
        int i = y * p.picture->width + x;
        // An opaque pixel of a shadow is kept only where x + y is even: at (3, 1) the sum is 4 and
        // 207 is expected, at (2, 1) it is 3 and 0 is expected. A silhouette has 255 at both.
        // Transparent pixels stay 0 in either kind.
        bool set = picture[i] != 0 && (p.colour == 255 || (x + y) % 2 == 0);
        opaque += picture[i] != 0;
        wrong += variant[i] != (set ? p.colour : 0);
      }
    }
    // A wholly transparent picture would match an empty variant and prove nothing.
    EXPECT_GT(opaque, 0) << "the picture has something to cast";
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Catalogue, ShipAndBombExplosionsAreTwoSetsFromTheSameFiles) {
  ASSERT_EQ(game->playerBlastImages->count, 5);
  ASSERT_EQ(game->bombBlastImages->count, 5);
  for (int i = 0; i < 5; ++i) {
    Sprite& ship = (*game->playerBlastImages)[i];
    Sprite& bomb = (*game->bombBlastImages)[i];
    // Equal names and pixels would also hold for one shared surface, so the surfaces themselves
    // must differ.
    EXPECT_NE(ship.surface.get(), bomb.surface.get()) << i;
    EXPECT_STREQ(ship.fileName, bomb.fileName) << i;
    EXPECT_EQ(Pixels(ship), Pixels(bomb)) << i;
  }
  EXPECT_NE(game->statusImage->surface, nullptr);
}

TEST_F(Catalogue, SoundsHaveOneBufferInTheBankAndTwoEachOtherwise) {
  for (int i = 0; i < SoundBankCount; ++i) EXPECT_EQ(game->soundBank[i].buffers.size(), 1u) << i;
  for (SoundEffect* single : {game->normalShotSound.get(), game->guidedShotSound.get(),
                              game->enemyExplodeSound.get(), game->itemSound.get(),
                              game->playerHitSound.get()}) {
    EXPECT_EQ(single->buffers.size(), 2u);
  }
}

TEST_F(Catalogue, LoadingEndsOnAClearScreenAndReleasingEmptiesTheFields) {
  std::vector<std::uint8_t> front;
  int width = 0, height = 0;
  ASSERT_TRUE(platform::headless::ReadFrontSurface(&front, &width, &height));
  // The front surface has one byte a pixel, so the zeros must number width * height for the screen
  // to be clear.
  EXPECT_EQ(std::count(front.begin(), front.end(), 0), width * height) << "the loading texts are gone";
  EXPECT_EQ(game->mode, ModeMenu);
  EXPECT_EQ(game->playerCount, 0);
  EXPECT_EQ(game->players, nullptr);
  EXPECT_NE(game->scriptReader, nullptr);

  // Releasing is done by hand while the Game lives on; TearDown later destroys it with these
  // fields already empty.
  game->ReleaseImages();
  game->ReleaseSounds();
  EXPECT_EQ(game->playerImages, nullptr);
  EXPECT_EQ(game->bombBlastImages, nullptr);
  EXPECT_EQ(game->statusImage, nullptr);
  EXPECT_EQ(game->soundBank, nullptr);
  EXPECT_EQ(game->playerHitSound, nullptr);
}

}  // namespace
