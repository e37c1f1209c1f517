// Sprites: clipping, the blits (keyed, clipped, mirrored, scaled), the
// silhouette and checkerboard builders, pixel drawing, sprites without a
// surface, and restoring a lost picture.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/files/packed_file.h"
#include "graphics_fixture.h"

namespace graphics_test {
namespace {

using platform::ResultOk;
using Pixels = std::set<std::pair<int, int>>;

TEST(ClipToRect, CutsEachEdgeAndLeavesOutsideRectanglesEmpty) {
  const Rect screen{0, 0, 640, 480};
  struct Case {
    int x, y;
    Rect rect;
    int wantX, wantY;
    Rect want;
  } cases[] = {
      {100, 100, {0, 0, 32, 32}, 100, 100, {0, 0, 32, 32}},    // inside: untouched
      {-10, 470, {0, 0, 32, 32}, 0, 470, {10, 0, 32, 10}},     // off left and bottom
      {620, -5, {0, 0, 32, 32}, 620, 0, {0, 5, 20, 32}},       // off right and top
      {700, 10, {0, 0, 32, 32}, 700, 10, {0, 0, -60, 32}},     // wholly right: inverted
      {-40, 10, {0, 0, 32, 32}, 0, 10, {40, 0, 32, 32}},       // wholly left: inverted
      {-10, -10, {4, 4, 20, 20}, 0, 0, {14, 14, 20, 20}},      // a sub-rectangle
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    Rect r = c.rect;
    ClipToRect(x, y, r, screen);
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

class SpriteTest : public DisplayTest {};

// A sprite whose pixel (i, j) is 1 + i + 8 * j: every pixel tells where it came from.
std::vector<std::uint8_t> Numbered(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) p[j * w + i] = static_cast<std::uint8_t>(1 + i + 8 * j);
  return p;
}

TEST_F(SpriteTest, KeyedClippedBlitSkipsKeyPixelsAndClipsToTheScreen) {
  // 3 x 2, the middle column is the key colour 0.
  auto sprite = MakeSprite(3, 2, {5, 0, 6, 7, 0, 8});
  sprite->SetColourKey(0);
  display->backBuffer->Fill(9);
  EXPECT_EQ(sprite->BlitKeyedClipped(-1, 478, display->backBuffer.get()), 1);
  EXPECT_EQ(BackPixel(0, 478), 9);  // the key pixel leaves the backdrop
  EXPECT_EQ(BackPixel(1, 478), 6);
  EXPECT_EQ(BackPixel(1, 479), 8);
  // Wholly off screen: nothing drawn, still 1.
  EXPECT_EQ(sprite->BlitKeyedClipped(640, 0, display->backBuffer.get()), 1);
  EXPECT_EQ(sprite->BlitKeyedClipped(0, -2, display->backBuffer.get()), 1);
  EXPECT_EQ(BackPixel(0, 0), 9);
}

TEST_F(SpriteTest, KeyedBlitsMatchAPixelByPixelCopyAnywhere) {
  // Random pictures with runs of key pixels, drawn at places all over and
  // across the edges, against the rule itself: every non-key pixel inside
  // the screen is copied, nothing else changes.
  std::uint32_t seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  Sprite* back = display->backBuffer.get();
  for (int round = 0; round < 40; ++round) {
    const int w = 1 + next(40), h = 1 + next(40);
    std::vector<std::uint8_t> pixels(w * h);
    for (auto& p : pixels) p = next(3) == 0 ? 0 : static_cast<std::uint8_t>(1 + next(200));  // never the backdrop 0xEE
    auto sprite = MakeSprite(w, h, pixels);
    sprite->SetColourKey(0);
    const int x = next(640 + 2 * w) - w, y = next(480 + 2 * h) - h;
    back->Fill(0xEE);
    sprite->BlitKeyedClipped(x, y, back);
    // A second time after changing the picture: the new pixels are drawn.
    ASSERT_EQ(sprite->Lock(), ResultOk);
    sprite->WritePixel(0, 0, 0x33);
    sprite->Unlock();
    pixels[0] = 0x33;
    sprite->BlitKeyedClipped(x, y, back);
    const auto got = PixelsOf(*back);
    for (int j = std::max(0, y); j < std::min(480, y + h); ++j)
      for (int i = std::max(0, x); i < std::min(640, x + w); ++i) {
        const std::uint8_t p = pixels[(j - y) * w + (i - x)];
        ASSERT_EQ(got[j * 640 + i], p == 0 ? 0xEE : p) << "round " << round << " at " << i << "," << j;
      }
    // Nothing outside the picture's place changed.
    int want = 0;
    for (int j = std::max(0, y); j < std::min(480, y + h); ++j)
      for (int i = std::max(0, x); i < std::min(640, x + w); ++i) want += pixels[(j - y) * w + (i - x)] != 0;
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](std::uint8_t v) { return v != 0xEE; }), want)
        << "round " << round;
  }
}

TEST_F(SpriteTest, UnkeyedBlitsCopyKeyPixelsToo) {
  auto sprite = MakeSprite(3, 1, {5, 0, 6});
  sprite->SetColourKey(0);
  display->backBuffer->Fill(9);
  EXPECT_EQ(sprite->Blit(10, 10, display->backBuffer.get()), ResultOk);
  EXPECT_EQ(sprite->BlitClipped(10, 20, display->backBuffer.get()), ResultOk);
  EXPECT_EQ(sprite->BlitKeyed(10, 30, display->backBuffer.get()), ResultOk);
  EXPECT_EQ(BackPixel(11, 10), 0);
  EXPECT_EQ(BackPixel(11, 20), 0);
  EXPECT_EQ(BackPixel(11, 30), 9);
  EXPECT_EQ(BackPixel(12, 30), 6);
}

TEST_F(SpriteTest, MirroredBlitsShowTheMirroredPartInsideTheClip) {
  const int w = 32, h = 4;
  auto sprite = MakeSprite(w, h, Numbered(w, h));
  Sprite* back = display->backBuffer.get();

  // Left-right at x = -10: 22 columns drawn, source columns 21 down to 0.
  back->Fill(0);
  sprite->BlitMirrorLeftRight(-10, 0, back);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(BackPixel(i, 0), 1 + (21 - i)) << "column " << i;
  EXPECT_EQ(BackPixel(22, 0), 0);

  // Up-down at y = 478: 2 rows drawn, source rows 3 and 2.
  back->Fill(0);
  sprite->BlitMirrorUpDown(0, 478, back);
  EXPECT_EQ(BackPixel(0, 478), 1 + 8 * 3);
  EXPECT_EQ(BackPixel(0, 479), 1 + 8 * 2);

  // Both, unclipped: pixel (i, j) is source (w-1-i, h-1-j).
  back->Fill(0);
  sprite->BlitMirrorBoth(100, 100, back);
  EXPECT_EQ(BackPixel(100, 100), 1 + 31 + 8 * 3);
  EXPECT_EQ(BackPixel(131, 103), 1);
}

TEST_F(SpriteTest, ScaledBlitStretchesAndClips) {
  auto sprite = MakeSprite(2, 2, {1, 2, 3, 4});
  Sprite* back = display->backBuffer.get();
  back->Fill(0);
  EXPECT_EQ(sprite->BlitScaled(10, 10, 2.0f, back), ResultOk);
  const int want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BackPixel(10 + i, 10 + j), want[j][i]);
  // Half off the left edge: the right half of the scaled picture.
  back->Fill(0);
  sprite->BlitScaled(-2, 0, 2.0f, back);
  EXPECT_EQ(BackPixel(0, 0), 2);
  EXPECT_EQ(BackPixel(1, 0), 2);
  EXPECT_EQ(BackPixel(2, 0), 0);
  // A scale of zero or below draws nothing.
  EXPECT_NE(sprite->BlitScaled(0, 0, 0.0f, back), ResultOk);
  EXPECT_NE(sprite->BlitScaled(0, 0, -1.0f, back), ResultOk);
}

// Coordinates of every pixel of target that holds colour.
Pixels Written(std::vector<std::uint8_t> pixels, int width, int colour) {
  Pixels out;
  for (std::size_t k = 0; k < pixels.size(); ++k)
    if (pixels[k] == colour) out.insert({static_cast<int>(k % width), static_cast<int>(k / width)});
  return out;
}

TEST_F(SpriteTest, CheckerWritesTheEvenPixelsThatAreNotTransparent) {
  auto picture = MakeSprite(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  auto target = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 0));
  EXPECT_EQ(picture->DrawChecker(0, 0, 207, target.get()), 1);
  EXPECT_EQ(Written(PixelsOf(*target), 3, 207), (Pixels{{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}}));

  // With a key, a key pixel on the pattern is left out.
  auto keyed = MakeSprite(3, 3, {0, 1, 1, 1, 1, 1, 1, 1, 0});
  keyed->SetColourKey(0);
  auto target2 = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 0));
  keyed->DrawChecker(0, 0, 207, target2.get());
  EXPECT_EQ(Written(PixelsOf(*target2), 3, 207), (Pixels{{2, 0}, {1, 1}, {0, 2}}));
}

TEST_F(SpriteTest, CheckerAndSilhouetteStayInsideTheTarget) {
  auto picture = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 1));
  for (int x : {-2, 1, 2}) {
    auto target = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 0));
    picture->DrawChecker(x, 1, 207, target.get());
    // The pattern keeps its phase: written target pixels have i - x + j - 1 even.
    for (auto [i, j] : Written(PixelsOf(*target), 3, 207)) EXPECT_EQ((i - x + j - 1) % 2, 0);
    auto target2 = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 0));
    picture->DrawSilhouette(x, 1, 255, target2.get());
    const int inside = (std::min(3, x + 3) - std::max(0, x)) * 2;
    EXPECT_EQ(Written(PixelsOf(*target2), 3, 255).size(), static_cast<std::size_t>(inside)) << x;
  }
}

TEST_F(SpriteTest, SilhouetteCoversEveryPixelThatIsNotTheKey) {
  // Without a key (-1) every pixel counts, 255 included.
  auto picture = MakeSprite(3, 3, {0, 255, 3, 4, 5, 6, 7, 8, 255});
  auto target = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 0));
  picture->DrawSilhouette(0, 0, 200, target.get());
  EXPECT_EQ(Written(PixelsOf(*target), 3, 200).size(), 9u);

  // With key 255 only the two 255 pixels stay out.
  picture->SetColourKey(255);
  auto target2 = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 0));
  picture->DrawSilhouette(0, 0, 200, target2.get());
  const Pixels got = Written(PixelsOf(*target2), 3, 200);
  EXPECT_EQ(got.size(), 7u);
  EXPECT_FALSE(got.count({1, 0}));
  EXPECT_FALSE(got.count({2, 2}));
}

TEST_F(SpriteTest, SilhouetteIsClippedToTheScreen) {
  auto picture = MakeSprite(4, 1, std::vector<std::uint8_t>(4, 1));
  Sprite* back = display->backBuffer.get();
  back->Fill(0);
  picture->DrawSilhouette(638, 0, 255, back);
  EXPECT_EQ(BackPixel(638, 0), 255);
  EXPECT_EQ(BackPixel(639, 0), 255);
  EXPECT_EQ(BackPixel(0, 1), 0);  // nothing wrapped onto the next row
}

TEST_F(SpriteTest, BuildersDoNothingWhenALockFails) {
  auto picture = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 1));
  auto target = MakeSprite(3, 3, std::vector<std::uint8_t>(9, 0));
  ASSERT_EQ(target->Lock(), ResultOk);  // held elsewhere: the builders' lock fails
  target->Unlock();
  ASSERT_EQ(target->BeginText(), ResultOk);
  EXPECT_EQ(picture->DrawChecker(0, 0, 207, target.get()), 1);
  EXPECT_EQ(picture->DrawSilhouette(0, 0, 255, target.get()), 1);
  target->EndText();
  EXPECT_TRUE(Written(PixelsOf(*target), 3, 207).empty());
  EXPECT_TRUE(Written(PixelsOf(*target), 3, 255).empty());
  // The source was unlocked again: it can still be drawn.
  EXPECT_EQ(picture->Blit(0, 0, display->backBuffer.get()), ResultOk);
}

TEST_F(SpriteTest, OutlineRectIncludesBothEnds) {
  Sprite* back = display->backBuffer.get();
  back->Fill(0);
  const int d = 100;
  ASSERT_EQ(back->Lock(), ResultOk);
  back->OutlineRect(590, d, 628, d + 30, 255);
  back->Unlock();
  const Pixels got = Written(PixelsOf(*back), 640, 255);
  EXPECT_EQ(got.size(), 2u * 39 + 2u * 29);
  for (auto p : {std::pair{590, d}, {628, d}, {590, d + 30}, {628, d + 30}, {590, d + 15}, {628, d + 15},
                 {609, d}, {609, d + 30}})
    EXPECT_TRUE(got.count(p)) << p.first << "," << p.second;
  EXPECT_FALSE(got.count({609, d + 15}));
}

TEST_F(SpriteTest, LinesKeepTheirEndRules) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels want;
  } cases[] = {
      {5, 5, 5, 2, {}},                                          // vertical upwards: nothing
      {5, 2, 5, 5, {{5, 2}, {5, 3}, {5, 4}}},                    // vertical: end excluded
      {2, 7, 5, 7, {{2, 7}, {3, 7}, {4, 7}}},                    // horizontal: end excluded
      {5, 7, 2, 7, {}},                                          // horizontal leftwards: nothing
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},    // shallow: both ends
      {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},    // the same, ends swapped
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},    // steep
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},            // diagonal, both ends
  };
  for (const Case& c : cases) {
    auto sprite = MakeSprite(8, 8, std::vector<std::uint8_t>(64, 0));
    ASSERT_EQ(sprite->Lock(), ResultOk);
    sprite->DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    sprite->Unlock();
    EXPECT_EQ(Written(PixelsOf(*sprite), 8, 9), c.want)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(SpriteTest, PixelDrawingNeedsALockAndStaysInside) {
  auto sprite = MakeSprite(4, 4, std::vector<std::uint8_t>(16, 0));
  sprite->WritePixel(1, 1, 7);  // not locked: ignored
  ASSERT_EQ(sprite->Lock(), ResultOk);
  EXPECT_EQ(sprite->ReadPixel(1, 1), 0);
  sprite->WritePixel(1, 1, 256 + 7);  // the low byte is written
  sprite->WritePixel(-1, 0, 7);
  sprite->WritePixel(4, 0, 7);
  sprite->DrawLine(-100, 2, 100, 2, 3);
  sprite->DrawCircle(2, 2, 1000, 3);
  EXPECT_EQ(sprite->ReadPixel(1, 1), 7);
  EXPECT_EQ(sprite->ReadPixel(99, 99), 0);
  sprite->Unlock();
  const auto pixels = PixelsOf(*sprite);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7), 1);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 3), 4);  // the line's row, cut to the sprite
}

TEST_F(SpriteTest, CirclePointsLieOnTheRadius) {
  auto sprite = MakeSprite(64, 64, std::vector<std::uint8_t>(64 * 64, 0));
  ASSERT_EQ(sprite->Lock(), ResultOk);
  sprite->DrawCircle(32, 32, 20, 5);
  sprite->Unlock();
  const Pixels got = Written(PixelsOf(*sprite), 64, 5);
  EXPECT_GT(got.size(), 100u);
  for (auto [i, j] : got) EXPECT_NEAR(std::hypot(i - 32, j - 32), 20.0, 1.5) << i << "," << j;
  EXPECT_TRUE(got.count({52, 32}));  // angle 0
}

TEST_F(SpriteTest, ASpriteWithoutSurfaceIsHarmless) {
  Sprite empty;
  EXPECT_EQ(empty.CreateFromFile(display.get(), "no such picture.bmp", 0), 0);
  EXPECT_FALSE(empty.surface);
  EXPECT_TRUE(platform::headless::MessageBoxLog().empty());  // a failed load shows nothing
  Sprite* back = display->backBuffer.get();
  back->Fill(4);
  EXPECT_NE(empty.Blit(0, 0, back), ResultOk);
  EXPECT_NE(empty.BlitKeyed(0, 0, back), ResultOk);
  EXPECT_NE(empty.BlitClipped(0, 0, back), ResultOk);
  EXPECT_EQ(empty.BlitKeyedClipped(0, 0, back), 1);
  EXPECT_NE(empty.BlitScaled(0, 0, 1.0f, back), ResultOk);
  EXPECT_NE(empty.BlitMirrorLeftRight(0, 0, back), ResultOk);
  EXPECT_NE(empty.BlitMirrorUpDown(0, 0, back), ResultOk);
  EXPECT_NE(empty.BlitMirrorBoth(0, 0, back), ResultOk);
  EXPECT_NE(empty.SetColourKey(0), ResultOk);
  EXPECT_NE(empty.Lock(), ResultOk);
  EXPECT_NE(empty.Unlock(), ResultOk);
  EXPECT_NE(empty.Fill(1), ResultOk);
  EXPECT_NE(empty.BeginText(), ResultOk);
  EXPECT_EQ(empty.SelectFont(), nullptr);
  empty.PrintText(0, 0, 0xFFFFFF, "text");
  EXPECT_NE(empty.EndText(), ResultOk);
  EXPECT_NE(empty.Restore(), ResultOk);
  EXPECT_EQ(empty.DrawChecker(0, 0, 207, back), 1);
  EXPECT_EQ(empty.DrawSilhouette(0, 0, 255, back), 1);
  // And a good sprite drawn onto it draws nothing either.
  auto sprite = MakeSprite(2, 2, {1, 2, 3, 4});
  EXPECT_NE(sprite->Blit(0, 0, &empty), ResultOk);
  EXPECT_EQ(sprite->DrawChecker(0, 0, 207, &empty), 1);
  const auto pixels = PixelsOf(*back);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 4), 640 * 480);
}

TEST_F(SpriteTest, CreateEmptyReportsARefusedSurface) {
  Sprite sprite;
  EXPECT_EQ(sprite.CreateEmpty(display.get(), 0, 10), 0);
  ASSERT_EQ(platform::headless::MessageBoxLog().size(), 1u);
  EXPECT_EQ(platform::headless::MessageBoxLog()[0].caption, "Error");
  EXPECT_EQ(platform::headless::MessageBoxLog()[0].text.rfind("DirectDraw Error DDERR_", 0), 0u);

  EXPECT_EQ(sprite.CreateEmpty(display.get(), 5, 3), 1);
  EXPECT_EQ(sprite.width, 5);
  EXPECT_EQ(sprite.height, 3);
  EXPECT_EQ(sprite.colourKey, -1);
  EXPECT_EQ(sprite.sourceRect.right, 5);
  EXPECT_EQ(sprite.sourceRect.bottom, 3);
}

TEST_F(SpriteTest, PackedPictureKeepsItsNameAndComesBackAfterALoss) {
  const std::vector<std::uint8_t> pixels = {10, 20, 30, 40, 50, 60};
  WritePicture("sprite_plain.bmp", 3, 2, pixels);
  ASSERT_EQ(PackFile("sprite_plain.bmp", "SPRITE.PIC"), 0);
  Sprite sprite(display.get(), "SPRITE.PIC", 1);
  ASSERT_TRUE(sprite.surface);
  EXPECT_STREQ(sprite.fileName, "SPRITE.PIC");
  EXPECT_EQ(sprite.width, 3);
  EXPECT_EQ(sprite.height, 2);
  EXPECT_EQ(PixelsOf(sprite), pixels);

  // Another picture goes through the temporary file meanwhile.
  WritePicture("other_plain.bmp", 1, 1, {99});
  ASSERT_EQ(PackFile("other_plain.bmp", "OTHER.PIC"), 0);
  Sprite other(display.get(), "OTHER.PIC", 1);

  platform::MarkLost(sprite.surface.get());
  EXPECT_EQ(sprite.Restore(), ResultOk);
  EXPECT_EQ(PixelsOf(sprite), pixels);

  // A blit that finds its source lost restores it at once.
  platform::MarkLost(sprite.surface.get());
  EXPECT_EQ(sprite.Blit(0, 0, display->backBuffer.get()), platform::ResultSurfaceLost);
  EXPECT_EQ(platform::IsLost(sprite.surface.get()), ResultOk);
  EXPECT_EQ(PixelsOf(sprite), pixels);
}

TEST_F(SpriteTest, PlainPictureRestoresFromItsFile) {
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4};
  WritePicture("plain_restore.bmp", 2, 2, pixels);
  Sprite sprite(display.get(), "plain_restore.bmp", 0);
  ASSERT_TRUE(sprite.surface);
  platform::MarkLost(sprite.surface.get());
  EXPECT_EQ(sprite.Restore(), ResultOk);
  EXPECT_EQ(PixelsOf(sprite), pixels);
}

TEST_F(SpriteTest, TextOperationsPairUp) {
  Sprite* back = display->backBuffer.get();
  back->Fill(0);
  EXPECT_NE(back->MakeFont("Arial Bold Italic", 10, 20, 400), nullptr);
  EXPECT_EQ(back->SelectFont(), nullptr);  // no context yet
  ASSERT_EQ(back->BeginText(), ResultOk);
  back->SelectFont();
  back->PrintText(10, 10, 0xFFFFFF, "SCORE 100");
  EXPECT_EQ(back->EndText(), ResultOk);
  EXPECT_NE(back->EndText(), ResultOk);  // released once only
  const auto pixels = PixelsOf(*back);
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), 255), 0);  // white is entry 255
}

}  // namespace
}  // namespace graphics_test
