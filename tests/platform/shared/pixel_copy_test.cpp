// Copies and fills on surfaces: what lands where, and that nothing lands
// outside the target. Every case copies a 3 x 3 source (pixels 1 to 9, 0 the
// colour key) onto a 4 x 4 target of dots and shows the target afterwards.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/headless/control.h"
#include "platform/video.h"

namespace {

// A window for the device's cooperative level, which a display mode needs.
platform::WindowHandle ModeWindow() {
  // The handler answers 0 to each message. The tests want just a handle to pass to
  // SetCooperativeLevel, because SetDisplayMode fails until a window has been named.
  platform::RegisterWindowClass("mode test", [](platform::WindowHandle, const platform::Message&) { return 0; });
  return platform::CreateGameWindow("mode test", "");
}


using namespace platform;

// Each test gets a new device and two small surfaces of its own, so a case can write pixels
// directly and compare the whole target as one string.
class PixelCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    ASSERT_EQ(CreateVideoDevice(&device), ResultOk);
    ASSERT_EQ(CreateOffscreenSurface(device, 3, 3, &source), ResultOk);
    ASSERT_EQ(CreateOffscreenSurface(device, 4, 4, &target), ResultOk);
    // The nine pixels are copied in one run, which puts them in the right rows because the
    // source's pitch equals its width of 3. The key colour 0 sits in the centre, so a keyed copy
    // shows up as a hole there.
    const std::uint8_t pixels[9] = {1, 2, 3, 4, 0, 6, 7, 8, 9};
    std::copy(pixels, pixels + 9, source->pixels.begin());
    SetColourKey(source, 0);
    Clear();
  }
  void TearDown() override {
    ReleaseSurface(source);
    ReleaseSurface(target);
    ReleaseVideoDevice(device);
  }
  // 0xEE is neither a source pixel (0 to 9) nor the fill colour 5, so a pixel that still holds it
  // was not written.
  void Clear() { std::fill(target->pixels.begin(), target->pixels.end(), 0xEE); }
  // The target as rows of characters: '.' untouched, digits as copied.
  std::string Picture() const {
    std::string out;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const int v = target->pixels[y * target->pitch + x];
        // One character per pixel works for values 0 to 9, which are the ones these tests write.
        out += v == 0xEE ? '.' : static_cast<char>('0' + v);
      }
      out += y < 3 ? "/" : "";
    }
    return out;
  }

  VideoDevice* device = nullptr;
  Surface* source = nullptr;
  Surface* target = nullptr;
};

// The point is where the top left corner of the source rectangle goes, even when that corner is
// cut away. With the rectangle {-2, -2, 1, 1} at 0,0, source pixel 0,0 lies two in from the
// corner, so its 1 lands at 2,2. At -1,-2 the first column and first two rows fall off, leaving 8
// and 9 in the top row.
TEST_F(PixelCopy, ToPointCutsAtEveryEdge) {
  const struct {
    int x, y;
    Rect rect;
    bool whole;
    std::uint32_t flags;
    const char* expected;
  } cases[] = {
      {0, 0, {}, true, CopyNoColourKey, "123./406./789./...."},
      {0, 0, {}, true, CopySourceColourKey, "123./4.6./789./...."},
      {2, 2, {}, true, CopyNoColourKey, "..../..../..12/..40"},
      {-1, -2, {}, true, CopyNoColourKey, "89../..../..../...."},
      {-3, 0, {}, true, CopyNoColourKey, "..../..../..../...."},    // wholly left
      {4, 4, {}, true, CopyNoColourKey, "..../..../..../...."},     // wholly right and below
      {1, 1, {1, 1, 3, 3}, false, CopyNoColourKey, "..../.06./.89./...."},
      {0, 0, {2, 2, 5, 5}, false, CopyNoColourKey, "9.../..../..../...."},  // rect beyond the source
      {0, 0, {-2, -2, 1, 1}, false, CopyNoColourKey, "..../..../..1./...."},
      {0, 0, {2, 2, 1, 1}, false, CopyNoColourKey, "..../..../..../...."},  // inverted: nothing
      {0, 0, {}, true, CopyMirrorLeftRight, "321./604./987./...."},
      {1, 0, {}, true, CopyMirrorUpDown | CopySourceColourKey, ".789/.4.6/.123/...."},
  };
  for (const auto& c : cases) {
    Clear();
    // A null rectangle means the whole source. The {} in those rows would be an empty rectangle
    // and copy nothing.
    EXPECT_EQ(CopyToPoint(target, c.x, c.y, source, c.whole ? nullptr : &c.rect, c.flags), ResultOk);
    EXPECT_EQ(Picture(), c.expected) << "at " << c.x << "," << c.y << " flags " << c.flags;
  }
}

// The scale comes from the full rectangles before any cutting. The expected pictures match taking
// the source pixel under the centre of each target pixel: from 3 to 4 columns the centres fall at
// 0.375, 1.125, 1.875 and 2.625, which gives columns 0, 1, 1, 2 and the row "1223". For {-3, -3,
// 3, 3} the visible part starts halfway through a doubled picture, so its first row is 0, 6, 6.
TEST_F(PixelCopy, ToRectStretchesMirrorsAndCuts) {
  const struct {
    Rect to;
    std::uint32_t flags;
    const char* expected;
  } cases[] = {
      {{0, 0, 3, 3}, CopyNoColourKey, "123./406./789./...."},
      {{0, 0, 4, 4}, CopyNoColourKey, "1223/4006/4006/7889"},
      {{0, 0, 2, 2}, CopyNoColourKey, "13../79../..../...."},
      {{0, 0, 4, 4}, CopyMirrorLeftRight | CopyMirrorUpDown | CopySourceColourKey, "9887/6..4/6..4/3221"},
      {{-3, -3, 3, 3}, CopyNoColourKey, "066./899./899./...."},
      {{2, 2, 8, 8}, CopyNoColourKey, "..../..../..11/..11"},
  };
  for (const auto& c : cases) {
    Clear();
    EXPECT_EQ(CopyToRect(target, &c.to, source, nullptr, c.flags), ResultOk);
    EXPECT_EQ(Picture(), c.expected) << "to " << c.to.left << "," << c.to.top << "," << c.to.right << "," << c.to.bottom;
  }
}

TEST_F(PixelCopy, CoordinatesAtTheEndsOfIntAreCutWithoutWrapping) {
  // Rectangles spanning INT_MIN to INT_MAX, or a point near INT_MAX plus a
  // width, must be cut as the true numbers say (the sanitizers catch wrapping).
  const Rect wide{INT_MIN, 0, INT_MAX, 3};
  const Rect whole{0, 0, 3, 3};
  const struct {
    bool toRect;
    int x, y;  // or the target rectangle
    Rect to, from;
    std::uint32_t flags;
    const char* expected;
  } cases[] = {
      {false, INT_MAX, 0, {}, whole, CopyNoColourKey, "..../..../..../...."},
      {false, INT_MAX - 1, INT_MAX - 1, {}, whole, CopySourceColourKey, "..../..../..../...."},
      {false, INT_MIN, INT_MIN, {}, whole, CopyNoColourKey, "..../..../..../...."},
      {false, 0, 0, {}, wide, CopyNoColourKey, "..../..../..../...."},        // its column 0 is far left of the source
      {false, INT_MIN, 0, {}, wide, CopyNoColourKey, "123./406./789./...."},  // lined up again
      {false, INT_MIN, 0, {}, wide, CopySourceColourKey, "123./4.6./789./...."},
      {false, INT_MAX, 0, {INT_MIN, 0, INT_MIN + 3, 3}, {}, CopyNoColourKey, "..../..../..../...."},
      {true, 0, 0, wide, whole, CopyNoColourKey, "2222/0000/8888/...."},    // the middle column, stretched
      {true, 0, 0, {-5, 0, INT_MAX, 3}, whole, CopyMirrorLeftRight, "3333/6666/9999/...."},
      {true, 0, 0, {0, 0, 4, 4}, wide, CopyNoColourKey, "..../..../..../...."},
      {true, 0, 0, {INT_MIN, INT_MIN, INT_MIN + 2, INT_MIN + 2}, whole, CopyMirrorUpDown, "..../..../..../...."},
  };
  for (const auto& c : cases) {
    Clear();
    // One table serves both calls: x and y are used by the point copy, and the target rectangle by
    // the stretching one.
    const Result r = c.toRect ? CopyToRect(target, &c.to, source, &c.from, c.flags)
                              : CopyToPoint(target, c.x, c.y, source, &c.from, c.flags);
    EXPECT_EQ(r, ResultOk);
    EXPECT_EQ(Picture(), c.expected) << (c.toRect ? "to rect " : "to point ") << c.x << "," << c.y << " from "
                                     << c.from.left << ".." << c.from.right;
  }
  // Both the width and the height overflow an int here, yet the fill must still come down to the 4
  // x 4 target.
  const Rect everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_EQ(FillRect(target, &everything, 5), ResultOk);
  EXPECT_EQ(Picture(), "5555/5555/5555/5555");
}

// Right and bottom are exclusive: {1, 1, 3, 2} fills columns 1 and 2 of row 1, and a rectangle
// starting at column 4 is already outside. A rectangle turned inside out fills nothing and still
// counts as success.
TEST_F(PixelCopy, FillCutsToTheSurface) {
  const struct {
    Rect rect;
    const char* expected;
  } cases[] = {
      {{1, 1, 3, 2}, "..../.55./..../...."},
      {{-5, 3, 2, 9}, "..../..../..../55.."},
      {{3, 0, 100, 100}, "...5/...5/...5/...5"},
      {{2, 2, 1, 1}, "..../..../..../...."},
      {{4, 0, 5, 4}, "..../..../..../...."},
  };
  for (const auto& c : cases) {
    Clear();
    EXPECT_EQ(FillRect(target, &c.rect, 5), ResultOk);
    EXPECT_EQ(Picture(), c.expected);
  }
  EXPECT_EQ(FillRect(target, nullptr, 5), ResultOk);
  EXPECT_EQ(Picture(), "5555/5555/5555/5555");
}

// Source and target overlap here, with columns 0 to 2 moving one to the right. Copying pixel by
// pixel from the left would read back the 1 it had just written and give 1111 instead of 1123.
TEST_F(PixelCopy, CopyWithinOneSurfaceReadsTheOldPixels) {
  for (int i = 0; i < 16; ++i) target->pixels[i] = static_cast<std::uint8_t>(i % 4 + 1);
  const Rect left{0, 0, 3, 1};
  EXPECT_EQ(CopyToPoint(target, 1, 0, target, &left, CopyNoColourKey), ResultOk);
  EXPECT_EQ(Picture(), "1123/1234/1234/1234");
}

TEST_F(PixelCopy, BusyAndLostSurfacesRefuseAndStayUntouched) {
  LockInfo lock;
  ASSERT_EQ(Lock(source, &lock), ResultOk);
  EXPECT_EQ(lock.pitch, 3);
  // Locks do not nest. The refused second lock adds nothing to undo, so the first Unlock below
  // frees the surface and the next one reports that it is not locked.
  EXPECT_EQ(Lock(source, &lock), ResultSurfaceBusy);
  // A locked surface cannot be copied from either, although the copy would just read it.
  EXPECT_EQ(CopyToPoint(target, 0, 0, source, nullptr, 0), ResultSurfaceBusy);
  EXPECT_EQ(Unlock(source), ResultOk);
  EXPECT_EQ(Unlock(source), ResultNotLocked);

  headless::MarkAllSurfacesLost();
  EXPECT_EQ(IsLost(target), ResultSurfaceLost);
  EXPECT_EQ(CopyToPoint(target, 0, 0, source, nullptr, 0), ResultSurfaceLost);
  EXPECT_EQ(FillRect(target, nullptr, 5), ResultSurfaceLost);
  EXPECT_EQ(Lock(target, &lock), ResultSurfaceLost);
  // Picture reads the pixel memory directly and so works on a lost surface. It shows that none of
  // the refused calls above wrote anything.
  EXPECT_EQ(Picture(), "..../..../..../....");
  EXPECT_EQ(Restore(target), ResultOk);
  EXPECT_EQ(Restore(source), ResultOk);
  EXPECT_EQ(IsLost(target), ResultOk);
  EXPECT_EQ(CopyToPoint(target, 0, 0, source, nullptr, 0), ResultOk);
}

// The set-up has a fixed order: cooperative level with a window, then display mode, then flip
// chain. The calls made too early are checked to fail before the right order is followed.
TEST(FlipChain, FlipExchangesAndShowsTheBackBuffer) {
  headless::Reset();
  VideoDevice* device = nullptr;
  Surface* front = nullptr;
  Surface* back = nullptr;
  ASSERT_EQ(CreateVideoDevice(&device), ResultOk);
  EXPECT_NE(CreateFlipChain(device, &front), ResultOk);  // no mode yet
  EXPECT_EQ(SetDisplayMode(device, 640, 480, 8), ResultFail) << "no window named yet";
  SetCooperativeLevel(device, ModeWindow(), 0);
  ASSERT_EQ(SetDisplayMode(device, 640, 480, 8), ResultOk);
  ASSERT_EQ(CreateFlipChain(device, &front), ResultOk);
  ASSERT_EQ(GetAttachedSurface(front, &back), ResultOk);
  EXPECT_EQ(back->width, 640);
  FillRect(back, nullptr, 9);
  // The count is compared with its value before the flip, so presents made during set-up do not
  // matter.
  const int shown = headless::PresentCount();
  EXPECT_EQ(Flip(front), ResultOk);
  EXPECT_GT(headless::PresentCount(), shown);
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(headless::ReadFrontSurface(&pixels, &width, &height));
  EXPECT_EQ(width, 640);
  // This is the last pixel of the last row, index 307199, so the fill and the flip must have
  // covered the full picture.
  EXPECT_EQ(pixels[640 * 479 + 639], 9);
  // The flip exchanges the pixels while both pointers stay valid for their roles: back now holds
  // the zeros that were in front. A flip that merely copied would leave 9 here.
  EXPECT_EQ(back->pixels[0], 0);

  // The chain is lost and restored as one: marking or restoring the front surface does the same to
  // the back one.
  MarkLost(front);
  EXPECT_EQ(IsLost(back), ResultSurfaceLost);
  EXPECT_EQ(Flip(front), ResultSurfaceLost);
  EXPECT_EQ(Restore(front), ResultOk);
  EXPECT_EQ(IsLost(back), ResultOk);
  EXPECT_EQ(Flip(front), ResultOk);

  ReleaseSurface(back);  // goes with the front surface only
  ReleaseSurface(front);
  ReleaseVideoDevice(device);
}

TEST(Palettes, WritesToTheAttachedPaletteAreShown) {
  headless::Reset();
  VideoDevice* device = nullptr;
  Surface* front = nullptr;
  Palette* palette = nullptr;
  ASSERT_EQ(CreateVideoDevice(&device), ResultOk);
  SetCooperativeLevel(device, ModeWindow(), 0);
  ASSERT_EQ(SetDisplayMode(device, 640, 480, 8), ResultOk);
  ASSERT_EQ(CreateFlipChain(device, &front), ResultOk);
  PaletteEntry entries[256] = {};
  entries[5] = {1, 2, 3, 4};
  ASSERT_EQ(CreatePalette(device, entries, &palette), ResultOk);
  PaletteEntry read[256];
  // There is no palette to read until one is attached to the front surface.
  EXPECT_FALSE(headless::ReadFrontPalette(read));
  EXPECT_EQ(AttachPalette(front, palette), ResultOk);
  EXPECT_EQ(DisplayPalette(device), palette);

  const int shown = headless::PresentCount();
  const PaletteEntry red{255, 0, 0, 7};
  // Entry 255 is the last one, so a count of 1 fits, while the count of 2 below would need entry
  // 256 and is refused. Changing the attached palette presents again without a flip.
  EXPECT_EQ(SetPaletteEntries(palette, 255, 1, &red), ResultOk);
  EXPECT_GT(headless::PresentCount(), shown);
  EXPECT_NE(SetPaletteEntries(palette, 255, 2, &red), ResultOk);  // beyond the last entry
  EXPECT_NE(GetPaletteEntries(palette, -1, 1, read), ResultOk);
  // Reading back through the front surface shows that the later write reached the display, that
  // flags are kept as given, and that entry 5 still has its first colours.
  ASSERT_TRUE(headless::ReadFrontPalette(read));
  EXPECT_EQ(read[255].red, 255);
  EXPECT_EQ(read[255].flags, 7);
  EXPECT_EQ(read[5].blue, 3);

  // The palette is released while still attached, and the device must then stop reporting it
  // rather than keep a pointer to it.
  ReleasePalette(palette);
  EXPECT_EQ(DisplayPalette(device), nullptr);
  ReleaseSurface(front);
  ReleaseVideoDevice(device);
}

}  // namespace

namespace {

// Keyed rows of every width from 1 to 70, sparse and dense in keyed pixels
// (a checkerboard among them), each copied whole and cut at both edges of
// the target: every opaque pixel lands where it belongs and nothing else
// changes, whichever way the row is copied.
TEST(KeyedRows, EveryWidthCopiesItsOpaquePixelsOnly) {
  headless::Reset();
  VideoDevice* device = nullptr;
  ASSERT_EQ(CreateVideoDevice(&device), ResultOk);
  constexpr int TargetWidth = 80;
  constexpr int Rows = 5;  // an odd number: rows go two at a time where they can
  for (int width = 1; width <= 70; ++width) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      Surface* source = nullptr;
      Surface* target = nullptr;
      ASSERT_EQ(CreateOffscreenSurface(device, width, Rows, &source), ResultOk);
      ASSERT_EQ(CreateOffscreenSurface(device, TargetWidth, Rows, &target), ResultOk);
      for (int y = 0; y < Rows; ++y)
        for (int x = 0; x < width; ++x) {
          // Pattern 0 keys about one pixel in five, pattern 1 is the checkerboard, and pattern 2
          // has runs of three opaque pixels followed by six keyed ones.
          const bool keyed = pattern == 0 ? (x * 7 + y) % 5 == 0 : pattern == 1 ? (x + y) % 2 == 0 : x % 9 > 2;
          // Opaque values run from 1 to 200, so they cannot be mistaken for the key 0 or for the
          // untouched 0xEE (238).
          source->pixels[y * source->pitch + x] = keyed ? 0 : static_cast<std::uint8_t>(1 + (x * 13 + y * 5) % 200);
        }
      SetColourKey(source, 0);
      // The row is placed at the left edge, three pixels beyond it, two pixels over the right edge
      // and in the middle. Narrow rows can miss the target entirely: width 1 in the third place
      // starts at column 81 of 80, and nothing may change.
      for (int at : {0, -3, TargetWidth - width + 2, TargetWidth / 2 - width / 2}) {
        std::fill(target->pixels.begin(), target->pixels.end(), 0xEE);
        ASSERT_EQ(CopyToPoint(target, at, 0, source, nullptr, CopySourceColourKey), ResultOk);
        for (int y = 0; y < Rows; ++y)
          for (int x = 0; x < TargetWidth; ++x) {
            // Each target column is traced back to its source column. Outside the source it counts
            // as keyed, so one comparison covers both holes and the surroundings.
            const int sx = x - at;
            const std::uint8_t in = sx >= 0 && sx < width ? source->pixels[y * source->pitch + sx] : 0;
            const std::uint8_t expected = in != 0 ? in : 0xEE;
            ASSERT_EQ(target->pixels[y * target->pitch + x], expected)
                << "width " << width << " pattern " << pattern << " at " << at << ": pixel " << x << "," << y;
          }
      }
      // Surfaces are released in each round, as the loops make 210 pairs of them on one device.
      ReleaseSurface(source);
      ReleaseSurface(target);
    }
  }
  ReleaseVideoDevice(device);
}

}  // namespace
