// The display: palette operations, the three fades, flipping a lost
// surface, loading palettes and the back buffer, and teardown.
#include <cstdio>
#include <fstream>

#include "engine/files/packed_file.h"
#include "graphics_fixture.h"
#include "platform/clock.h"

namespace graphics_test {
namespace {

using platform::ResultOk;

bool Exists(const char* name) {
  std::FILE* f = std::fopen(name, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Adds a palette to the plain fixture, whose own SetUp leaves the display without one. Set and Get
// go through the display one entry at a time, so a test can plant colours and read back what an
// operation made of them.
class PaletteTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A null name is refused with 0, while a name that can't be found still counts as success and
    // leaves the default palette in place.
    ASSERT_EQ(display->LoadPalette(nullptr, 0), 0);
    ASSERT_EQ(display->LoadPalette("no such palette.bmp", 0), 1);  // the default palette
    ASSERT_TRUE(display->palette);
  }
  void Set(int index, int r, int g, int b, int flags = 0) {
    PaletteEntry e{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                   static_cast<std::uint8_t>(flags)};
    ASSERT_EQ(display->SetPaletteEntries(index, 1, &e), ResultOk);
  }
  PaletteEntry Get(int index) {
    PaletteEntry e;
    display->GetPaletteEntries(index, 1, &e);
    return e;
  }
};

void ExpectEntry(const PaletteEntry& e, int r, int g, int b, int flags) {
  EXPECT_EQ(e.red, r);
  EXPECT_EQ(e.green, g);
  EXPECT_EQ(e.blue, b);
  EXPECT_EQ(e.flags, flags);
}

// A channel moves by 3 a step for 83 steps, at most 249 in all: 255 ends at 6 and 252 at 3. 251
// would be left with 2, less than a step, and is expected at 0.
TEST_F(PaletteTest, FadeToBlackEndsShortOnlyFromFarAway) {
  struct Case {
    PaletteEntry start;
    PaletteEntry end;
  } cases[] = {
      {{255, 255, 255, 0}, {6, 6, 6, 0}},
      {{251, 251, 251, 0}, {0, 0, 0, 0}},
      {{252, 10, 0, 0}, {3, 0, 0, 0}},
      {{5, 6, 7, 0x5A}, {0, 0, 0, 0x5A}},  // the flags byte stays
  };
  // The cases sit in entries 10 to 13, so one fade covers them together. Both loops count to 4 by
  // hand; a fifth row would go unchecked unless both are changed.
  for (int i = 0; i < 4; ++i) Set(10 + i, cases[i].start.red, cases[i].start.green, cases[i].start.blue, cases[i].start.flags);
  display->FadeToBlack(0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectEntry(Get(10 + i), cases[i].end.red, cases[i].end.green, cases[i].end.blue, cases[i].end.flags);
  }
}

TEST_F(PaletteTest, FadeToPaletteAndToColourReachTheirTargets) {
  PaletteEntry target[256];
  // The target's flags are 0 while entry 1 starts with 0x42, so the check on entry 1 shows that a
  // fade leaves the palette's own flags alone.
  for (auto& e : target) e = PaletteEntry{200, 3, 255, 0};
  Set(1, 0, 0, 0, 0x42);
  Set(2, 255, 255, 255);
  EXPECT_EQ(display->FadeToPalette(0, target), ResultOk);
  ExpectEntry(Get(1), 200, 3, 249, 0x42);  // 255 is 255 away: 6 short
  ExpectEntry(Get(2), 200, 6, 255, 0);   // 252 away: 3 short

  // The channels cover rising, staying and falling: 0 to 100, 128 unmoved, and 255 towards 0,
  // which stops at 255 - 249 = 6.
  Set(1, 0, 128, 255);
  EXPECT_EQ(display->FadeToColour(100, 128, 0, 0), ResultOk);
  ExpectEntry(Get(1), 100, 128, 6, 0);
  EXPECT_NE(display->FadeToPalette(0, nullptr), ResultOk);
}

TEST_F(PaletteTest, FadesWriteThePalette83TimesAtTheirPace) {
  // Every write to the shown palette is presented once.
  const int before = platform::headless::PresentCount();
  const std::uint64_t start = platform::headless::VirtualMicroseconds();
  display->FadeToBlack(3);
  // Time and presents are compared as differences from before the fade, so whatever SetUp added to
  // either drops out.
  const std::uint64_t took = platform::headless::VirtualMicroseconds() - start;
  EXPECT_EQ(platform::headless::PresentCount() - before, 83);
  // 83 steps x 256 entries x 3 x 10 us, give or take a clock step.
  EXPECT_GE(took, 83u * 256 * 3 * 10);
  EXPECT_LT(took, 83u * 256 * 3 * 10 + 20000);
}

TEST_F(PaletteTest, GreyFillAndSingleEntries) {
  Set(0, 1, 2, 3);
  Set(1, 10, 20, 31, 7);
  Set(2, 255, 255, 254);
  // The expected greys are the mean of the three channels, cut and not rounded: 61 / 3 gives 20
  // and 764 / 3 gives 254.
  EXPECT_EQ(display->GreyPalette(), ResultOk);
  ExpectEntry(Get(1), 20, 20, 20, 7);
  ExpectEntry(Get(2), 254, 254, 254, 0);

  EXPECT_EQ(display->FillPalette(255, 0, 0), ResultOk);
  ExpectEntry(Get(0), 2, 2, 2, 0);  // entry 0 keeps its (greyed) colour
  for (int i : {1, 128, 255}) ExpectEntry(Get(i), 255, 0, 0, i == 1 ? 7 : 0);

  Set(5, 1, 1, 1, 0x33);
  // The call takes no flags, so 0x33 must survive. 300 doesn't fit a byte and keeps its low eight
  // bits: 300 - 256 = 44.
  EXPECT_EQ(display->SetPaletteEntry(5, 300, 20, 30), ResultOk);
  ExpectEntry(Get(5), 300 & 255, 20, 30, 0x33);
  int r = -1, g = -1, b = -1;
  display->GetPaletteEntry(5, &r, &g, &b);
  EXPECT_EQ(r, 44);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  EXPECT_NE(display->SetPaletteEntry(256, 1, 2, 3), ResultOk);
}

TEST_F(DisplayTest, PaletteOperationsWithoutPaletteAreRefused) {
  PaletteEntry entries[256];
  EXPECT_NE(display->GetPaletteEntries(0, 256, entries), ResultOk);
  EXPECT_NE(display->SetPaletteEntries(0, 256, entries), ResultOk);
  EXPECT_NE(display->GreyPalette(), ResultOk);
  EXPECT_NE(display->FadeToColour(0, 0, 0, 1), ResultOk);
  display->FadeToBlack(1);
  int r = -1, g = -1, b = -1;
  display->GetPaletteEntry(3, &r, &g, &b);
  // Left untouched, the three would add up to -3.
  EXPECT_EQ(r + g + b, 0);
}

TEST_F(DisplayTest, LoadPaletteTakesThePackedPicturesTableAndShowsIt) {
  BmpLayout layout;
  layout.table = DefaultTable();
  // Entry 7 is made to differ from the default palette, so finding 1, 2, 3 on the front shows that
  // the picture's table was used and not the fallback.
  layout.table[7] = PaletteEntry{1, 2, 3, 0};
  layout.pixels = {7};
  WriteFile("palette_plain.bmp", BmpBytes(layout));
  ASSERT_EQ(PackFile("palette_plain.bmp", "PALETTE.PIC"), 0);
  EXPECT_EQ(display->LoadPalette("PALETTE.PIC", 1), 1);
  PaletteEntry shown[256];
  ASSERT_TRUE(platform::headless::ReadFrontPalette(shown));
  ExpectEntry(shown[7], 1, 2, 3, 0);
  ExpectEntry(shown[255], 255, 255, 255, 0);
}

TEST_F(DisplayTest, LoadBackBufferAndClear) {
  WritePicture("back_plain.bmp", 2, 1, {5, 6});
  // Unlike LoadPalette, a missing file has no fallback here and gives 0, just as a null name does.
  EXPECT_EQ(display->LoadBackBuffer(nullptr, 0), 0);
  EXPECT_EQ(display->LoadBackBuffer("missing back.bmp", 0), 0);
  EXPECT_EQ(display->LoadBackBuffer("back_plain.bmp", 0), 1);
  EXPECT_EQ(BackPixel(0, 0), 5);   // stretched over the whole buffer
  EXPECT_EQ(BackPixel(639, 479), 6);
  EXPECT_EQ(display->ClearBackBuffer(3), ResultOk);
  EXPECT_EQ(BackPixel(320, 240), 3);
}

TEST_F(DisplayTest, FlipShowsTheBackBufferAndRestoresALostPrimary) {
  EXPECT_EQ(display->clipRect.right, 640);
  EXPECT_EQ(display->clipRect.bottom, 480);
  display->backBuffer->Fill(17);
  EXPECT_EQ(display->Flip(), ResultOk);
  std::vector<std::uint8_t> front;
  int w = 0, h = 0;
  ASSERT_TRUE(platform::headless::ReadFrontSurface(&front, &w, &h));
  EXPECT_EQ(front[0], 17);

  platform::MarkLost(display->primary->surface.get());
  // Flip reports the loss even though both surfaces are restored by the time it returns; the next
  // Flip is the one that succeeds.
  EXPECT_EQ(display->Flip(), platform::ResultSurfaceLost);
  EXPECT_EQ(platform::IsLost(display->primary->surface.get()), ResultOk);
  EXPECT_EQ(platform::IsLost(display->backBuffer->surface.get()), ResultOk);
  EXPECT_EQ(display->Flip(), ResultOk);

  platform::MarkLost(display->primary->surface.get());
  display->RestorePrimary();
  EXPECT_EQ(platform::IsLost(display->primary->surface.get()), ResultOk);
}

TEST(DisplayTeardown, DeletesTheTemporaryFileWhetherOrNotItExists) {
  platform::headless::Reset();
  std::remove(TempFilePath());
  { Display display(TestWindow(), 640, 480, 8); }  // no file: no error
  EXPECT_TRUE(platform::headless::MessageBoxLog().empty());
  { std::ofstream(TempFilePath()) << "left over"; }
  // Without this check a failed write would let the last expectation pass with nothing deleted.
  ASSERT_TRUE(Exists(TempFilePath()));
  { Display display(TestWindow(), 640, 480, 8); }
  EXPECT_FALSE(Exists(TempFilePath()));
}

TEST(DisplaySetUp, EmptyDisplayHasNothing) {
  // LoadPalette gives 0 here for a name, where a display that was set up falls back to the default
  // palette and gives 1.
  Display display;
  EXPECT_FALSE(display.directDraw);
  EXPECT_FALSE(display.primary);
  EXPECT_FALSE(display.palette);
  EXPECT_EQ(display.timer.budget, 0);
  EXPECT_EQ(display.Flip(), platform::ResultFail);
  EXPECT_EQ(display.LoadPalette("x", 0), 0);
}

}  // namespace
}  // namespace graphics_test
