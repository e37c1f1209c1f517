// The headless backend: its virtual clock, the message queue fed by the
// script, input lost and found with the foreground, the front surface as a
// picture, and the same run twice giving the same pixels and logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/drawing.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"
#include "platform/report.h"
#include "platform/video.h"
#include "platform/shared/video_device.h"
#include "platform/window.h"

namespace {

// A window for the device's cooperative level, which a display mode needs.
platform::WindowHandle ModeWindow() {
  // The class has to be registered first, since a window of an unknown class is refused with null.
  // The procedure answers 0 to everything.
  platform::RegisterWindowClass("mode test", [](platform::WindowHandle, const platform::Message&) { return 0; });
  return platform::CreateGameWindow("mode test", "");
}


using namespace platform;

// The backend's clock, script, queue and logs belong to the whole program, so each test starts by
// putting them back; otherwise results would depend on the order of the tests.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

TEST_F(Headless, ClockMovesOnlyWhenReadOrWaitedOn) {
  // Each reading first moves the clock one step and then gives the new time, so two readings give
  // 250 and 500. VirtualMicroseconds looks without moving it.
  headless::SetClockStep(250);
  EXPECT_EQ(headless::VirtualMicroseconds(), 0u);
  EXPECT_EQ(Microseconds(), 250u);
  EXPECT_EQ(Microseconds(), 500u);
  EXPECT_EQ(headless::VirtualMicroseconds(), 500u);
  // Pause takes milliseconds and moves the clock by exactly that: 500 + 2000000. The reading below
  // adds its step of 250 and then drops the part under a millisecond.
  Pause(2000);
  EXPECT_EQ(headless::VirtualMicroseconds(), 2000500u);
  EXPECT_EQ(Milliseconds(), 2000u);  // 2000750 microseconds
  // The 1000 is the calendar at clock zero, not at the moment of the call: two whole virtual
  // seconds have passed, hence 1002.
  headless::SetCalendarSeconds(1000);
  EXPECT_EQ(CalendarSeconds(), 1002);
  headless::Reset();
  EXPECT_EQ(Microseconds(), 100u);  // the default step
}

// Global so that Record, a plain function, can reach it. Reset does not know of it, so a test that
// looks at it clears it first.
std::vector<Message> seen;
// Notes the message and claims only the cursor one as handled. Close is left with 0, and the
// destruction that follows is the platform's doing.
int Record(WindowHandle, const Message& message) {
  seen.push_back(message);
  return message.kind == MessageSetCursor;
}

TEST_F(Headless, ScriptedEventsArriveAtTheirFrames) {
  seen.clear();
  ASSERT_TRUE(RegisterWindowClass("Nadir Blaze", &Record));
  WindowHandle window = CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CreateGameWindow("Unknown", "x"), nullptr);
  // Both events are due at frame 2 and arrive in the order they were queued. Nothing may show at
  // frames 0 and 1.
  headless::QueueWindowEventAtFrame(2, headless::WindowEventEscape);
  headless::QueueWindowEventAtFrame(2, headless::WindowEventClose);

  Message message;
  EXPECT_FALSE(PeekMessage(&message));
  headless::AdvanceFrame();
  EXPECT_FALSE(PeekMessage(&message));
  headless::AdvanceFrame();
  ASSERT_TRUE(PeekMessage(&message));
  EXPECT_EQ(message.kind, MessageKeyDown);
  EXPECT_EQ(message.param, VirtualKeyEscape);
  EXPECT_EQ(message.window, window);

  // Peeking leaves the message in the queue, so the Escape seen above is fetched again here and is
  // the first of the three recorded. Peeking before each fetch matters: GetMessage on an empty
  // queue would wait, and so move the script on.
  while (PeekMessage(&message)) {
    ASSERT_TRUE(GetMessage(&message));
    DispatchMessage(message);
  }
  // Close is handled by destroying the window, which its procedure hears.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].kind, MessageClose);
  EXPECT_EQ(seen[2].kind, MessageDestroy);

  // With nothing more to come, waiting ends in the quit message.
  PostQuitMessage(3);
  EXPECT_FALSE(GetMessage(&message));
  EXPECT_EQ(message.kind, MessageQuit);
  EXPECT_EQ(message.param, 3u);
  // After the quit message has been taken, waiting still returns and GetMessage still says no, so
  // a loop that asks once more does not hang.
  WaitMessage();
  EXPECT_FALSE(GetMessage(&message));
}

TEST_F(Headless, WaitingRunsTheScriptToItsNextEvent) {
  ASSERT_TRUE(RegisterWindowClass("Nadir Blaze", &Record));
  CreateGameWindow("Nadir Blaze", "Nadir Blaze");
  headless::QueueWindowEventAtFrame(50, headless::WindowEventActivate);
  // Nobody advances the frames here: waiting itself moves the script from frame 0 to 50, where the
  // next event is due. The parameter 1 below means the program came to the foreground.
  WaitMessage();
  EXPECT_EQ(headless::CurrentFrame(), 50);
  Message message;
  ASSERT_TRUE(GetMessage(&message));
  EXPECT_EQ(message.kind, MessageActivateApp);
  EXPECT_EQ(message.param, 1u);
}

TEST_F(Headless, KeysFollowTheScriptAndAreLostInTheBackground) {
  InputSystem* system = nullptr;
  InputDeviceHandle* keyboard = nullptr;
  ASSERT_EQ(CreateInputSystem(&system), ResultOk);
  ASSERT_EQ(CreateInputDevice(system, InputKeyboard, &keyboard), ResultOk);
  std::uint8_t keys[256];
  // A device that was made but never acquired answers differently from one that lost its input,
  // which the end of this test looks at.
  EXPECT_EQ(ReadKeyboardState(keyboard, keys), ResultNotAcquired);
  ASSERT_EQ(AcquireInputDevice(keyboard), ResultOk);

  // A set of held keys lasts until the next set and is replaced by it, not added to: Up is down at
  // frames 1 and 2 and is up again at 3, where only Left is held.
  headless::HoldKeysFromFrame(1, {KeyUp, KeyReturn});
  headless::HoldKeysFromFrame(3, {KeyLeft});
  ASSERT_EQ(ReadKeyboardState(keyboard, keys), ResultOk);
  EXPECT_EQ(keys[KeyUp], 0);
  headless::AdvanceFrame();
  ASSERT_EQ(ReadKeyboardState(keyboard, keys), ResultOk);
  EXPECT_EQ(keys[KeyUp], KeyDownValue);
  EXPECT_EQ(keys[KeyReturn], KeyDownValue);
  headless::AdvanceFrame();
  headless::AdvanceFrame();
  ASSERT_EQ(ReadKeyboardState(keyboard, keys), ResultOk);
  EXPECT_EQ(keys[KeyUp], 0);
  EXPECT_EQ(keys[KeyLeft], KeyDownValue);

  // A marker to show that a failed read leaves the caller's keys as they were, so old keys can
  // seem held to a caller that ignores the result.
  keys[KeyLeft] = 77;
  headless::QueueWindowEvent(headless::WindowEventDeactivate);
  EXPECT_EQ(ReadKeyboardState(keyboard, keys), ResultInputLost);
  EXPECT_EQ(keys[KeyLeft], 77);  // nothing written
  EXPECT_EQ(AcquireInputDevice(keyboard), ResultInputLost);
  // Coming back to the foreground is not enough. Reading goes on failing until the device is
  // acquired again, and acquiring fails while in the background.
  headless::QueueWindowEvent(headless::WindowEventActivate);
  EXPECT_EQ(ReadKeyboardState(keyboard, keys), ResultInputLost);
  EXPECT_EQ(AcquireInputDevice(keyboard), ResultOk);
  EXPECT_EQ(ReadKeyboardState(keyboard, keys), ResultOk);

  ReleaseInputDevice(keyboard);
  ReleaseInputSystem(system);
}

TEST_F(Headless, ReportsAreLogged) {
  ShowMessageBox(nullptr, "DirectDraw Error DDERR_SURFACELOST", "Error");
  DebugOutput("handle is null\n");
  // The size is asserted before the first entry is read. The box itself did not wait for an
  // answer; it went into the log.
  ASSERT_EQ(headless::MessageBoxLog().size(), 1u);
  EXPECT_EQ(headless::MessageBoxLog()[0].caption, "Error");
  EXPECT_EQ(headless::MessageBoxLog()[0].text, "DirectDraw Error DDERR_SURFACELOST");
  EXPECT_EQ(headless::DebugLog(), std::vector<std::string>{"handle is null\n"});
  headless::ClearLogs();
  EXPECT_TRUE(headless::DebugLog().empty());
}

// One small scene: palette, fills, a copy and text onto the front surface.
std::vector<std::uint8_t> DrawScene(std::uint64_t* microseconds) {
  // Both runs have to begin from the same clock and the same empty state, so the reset is made
  // here as well as in SetUp, which runs once for the two scenes.
  headless::Reset();
  headless::SetCalendarSeconds(42);
  VideoDevice* device = nullptr;
  Surface* front = nullptr;
  Surface* back = nullptr;
  Palette* palette = nullptr;
  CreateVideoDevice(&device);
  // The order counts: the device needs a window at its cooperative level before the mode, and the
  // mode before the chain of surfaces.
  SetCooperativeLevel(device, ModeWindow(), 0);
  SetDisplayMode(device, 640, 480, 8);
  CreateFlipChain(device, &front);
  GetAttachedSurface(front, &back);
  PaletteEntry entries[256];
  // Entry i is (i, i, 255 - i), so entry 255 is exactly the yellow the text is drawn in, and the
  // text's pixels can be counted by that index.
  for (int i = 0; i < 256; ++i) entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 0};
  CreatePalette(device, entries, &palette);
  AttachPalette(front, palette);
  const Rect band{0, 100, 640, 140};
  FillRect(back, &band, 30);
  // The band is filled on the back surface and reaches the front with the flip. The text is drawn
  // on the front afterwards, so it lies over the band.
  Flip(front);
  DrawContext* context = nullptr;
  GetDrawContext(front, &context);
  Font* font = CreateFont("Arial Bold Italic", 20, 10, 400, false);
  SelectFont(context, font);
  SetTransparentBackground(context, true);
  SetTextColour(context, Rgb(255, 255, 0));
  DrawText(context, 200, 110, "Stage Clear!!", -1);
  // The large font is taken out of the context, and the second text is drawn in the font used when
  // none is selected.
  SelectFont(context, nullptr);
  DrawText(context, 10, 10, "Loading", -1);
  ReleaseDrawContext(front, context);
  *microseconds = Microseconds() + Milliseconds();
  std::vector<std::uint8_t> pixels;
  headless::ReadFrontSurface(&pixels, nullptr, nullptr);
  ReleasePalette(palette);
  ReleaseSurface(front);
  ReleaseVideoDevice(device);
  return pixels;
}

TEST_F(Headless, TheSameRunGivesTheSamePixels) {
  std::uint64_t firstTime = 0, secondTime = 0;
  const std::vector<std::uint8_t> first = DrawScene(&firstTime);
  const std::vector<std::uint8_t> second = DrawScene(&secondTime);
  ASSERT_EQ(first.size(), 640u * 480u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(firstTime, secondTime);
  // The text is there, in the one palette entry nearest yellow (255, 255, 0).
  const int ink = 255;  // (255, 255, 0) itself
  // Counts the yellow pixels in a box around the text, which starts at 200, 110. The row at 99
  // lies just above the band and must have none, so a text set too high would be caught.
  int inked = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 190; x < 400; ++x) inked += first[y * 640 + x] == ink;
  EXPECT_GT(inked, 100);
  for (int x = 0; x < 640; ++x) EXPECT_NE(first[99 * 640 + x], ink) << "text above its line at " << x;
}

TEST_F(Headless, FacesResolveThroughFontconfig) {
  Font* font = CreateFont("Arial Bold Italic", 20, 10, 400, false);
  // Fontconfig answers Arial with Liberation Sans, so this needs that font to be installed. For
  // the unknown face the test asks only that some file was found.
  EXPECT_NE(std::string(FontFilePath(font)).find("LiberationSans-BoldItalic"), std::string::npos) << FontFilePath(font);
  Font* missing = CreateFont("No Such Face At All", 16, 0, 700, false);
  EXPECT_STRNE(FontFilePath(missing), "");  // a sans font stands in
}

TEST_F(Headless, AFontIsMadeOncePerFaceAndSize) {
  // The title menu asks for its font on every visit.
  Font* menu = CreateFont("Arial Bold Italic", 20, 10, 400, false);
  // The same face, height, width and weight give the same pointer, so callers share one font. The
  // lines below change one of the four at a time, and a change in any of them has to make another
  // font.
  EXPECT_EQ(CreateFont("Arial Bold Italic", 20, 10, 400, false), menu);
  EXPECT_NE(CreateFont("Arial Bold Italic", 21, 10, 400, false), menu);
  EXPECT_NE(CreateFont("Arial Bold Italic", 20, 11, 400, false), menu);
  EXPECT_NE(CreateFont("Arial Bold Italic", 20, 10, 700, false), menu);
  EXPECT_NE(CreateFont("Arial", 20, 10, 400, false), menu);
}

TEST_F(Headless, SavedFrontSurfaceReadsBackAsTheSamePicture) {
  VideoDevice* device = nullptr;
  Surface* front = nullptr;
  Palette* palette = nullptr;
  CreateVideoDevice(&device);
  SetCooperativeLevel(device, ModeWindow(), 0);
  SetDisplayMode(device, 5, 3, 8);
  CreateFlipChain(device, &front);
  PaletteEntry entries[256] = {};
  entries[4] = {9, 8, 7, 0};
  CreatePalette(device, entries, &palette);
  AttachPalette(front, palette);
  // Covers columns 3 and 4 of rows 1 and 2, away from the top left, so a picture saved upside down
  // or mirrored would not compare equal.
  const Rect corner{3, 1, 5, 3};
  FillRect(front, &corner, 4);
  const std::string path = "front.bmp";
  ASSERT_TRUE(headless::SaveFrontSurface(path.c_str()));
  auto bitmap = LoadBitmapFile(path.c_str());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 5);
  // Compares the whole pixel store with 15 indices, which holds because the rows of this surface
  // follow each other without padding. In the file a row of 5 is padded to 8, and that has to be
  // gone after loading.
  EXPECT_EQ(bitmap->indices, front->pixels);
  ASSERT_EQ(bitmap->colourTable.size(), 256u);
  EXPECT_EQ(bitmap->colourTable[4].red, 9);
  EXPECT_EQ(bitmap->colourTable[4].blue, 7);
  EXPECT_EQ(MapToPalette(*bitmap, entries), front->pixels);  // entries 0 and others repeat black
  ReleasePalette(palette);
  ReleaseSurface(front);
  ReleaseVideoDevice(device);
}

}  // namespace

namespace {

TEST_F(Headless, TextAndPicturesStayInsideTheSurface) {
  // Under the sanitizers a write past the surface's pixels fails the run.
  VideoDevice* device = nullptr;
  Surface* small = nullptr;
  CreateVideoDevice(&device);
  ASSERT_EQ(CreateOffscreenSurface(device, 6, 4, &small), ResultOk);
  DrawContext* context = nullptr;
  ASSERT_EQ(GetDrawContext(small, &context), ResultOk);
  DrawContext* second = nullptr;
  // A surface lends out one context at a time; a second request fails until the first is released.
  EXPECT_EQ(GetDrawContext(small, &second), ResultCantCreateDc);
  SetTransparentBackground(context, true);
  SetTextColour(context, Rgb(255, 255, 255));
  // The places lie partly over the left and top, partly over the right and bottom, and wholly
  // outside. Next to INT_MAX adding the text's width or height to the position would overflow an
  // int, so clipping must not rely on that sum.
  for (const auto& at : {std::pair{-3, -6}, std::pair{4, 2}, std::pair{-100, 0}, std::pair{0, 100},
                         std::pair{INT_MAX - 2, 0}, std::pair{0, INT_MAX - 2}, std::pair{INT_MIN, INT_MIN}})
    EXPECT_EQ(DrawText(context, at.first, at.second, "WWW", 3), ResultOk);
  int inked = 0;
  for (std::uint8_t v : small->pixels) inked += v != 0;
  // Clipping must not go as far as drawing nothing: the texts that overlap the surface have to
  // leave some pixel other than 0.
  EXPECT_GT(inked, 0);
  // Column 6 is the first one outside a surface 6 wide, and -1 the first on the other side. Both
  // calls report it by their result.
  EXPECT_EQ(SetPixelColour(context, 6, 0, Rgb(255, 0, 0)), ColourInvalid);
  EXPECT_EQ(GetPixelColour(context, -1, 0), ColourInvalid);

  Bitmap picture;
  picture.width = 3;
  picture.height = 2;
  picture.colourTable.assign(256, PaletteEntry{});
  picture.colourTable[1] = {255, 255, 255, 0};
  picture.indices = {1, 0, 1, 0, 1, 0};
  // A source width and height of 0 stand for the whole picture. The last of the three calls starts
  // so far out that origin plus size no longer fits an int.
  EXPECT_EQ(StretchBitmap(context, &picture, 0, 0, 0, 0), ResultOk);
  EXPECT_EQ(StretchBitmap(context, &picture, 2, 1, 5, 5), ResultOk);  // reaches past the picture
  EXPECT_EQ(StretchBitmap(context, &picture, INT_MAX, INT_MAX, INT_MAX, INT_MAX), ResultOk);
  EXPECT_EQ(small->pixels.size(), 24u);
  EXPECT_EQ(ReleaseDrawContext(small, context), ResultOk);
  ReleaseSurface(small);
  ReleaseVideoDevice(device);
}

// A picture put on a surface gives each pixel the picture's pixel under its
// centre, whether it is copied as it is, stretched, shrunk, moved or only
// partly over the surface; what is outside the picture keeps its pixels. In
// the display's own colours each index stays as it is; in others it becomes
// the nearest display colour's.
TEST_F(Headless, PicturesStretchPixelUnderTheCentre) {
  VideoDevice* device = nullptr;
  CreateVideoDevice(&device);
  const PaletteEntry* display = MappingPalette(device);
  Bitmap own, other;
  for (Bitmap* picture : {&own, &other}) {
    picture->width = 5;
    picture->height = 3;
    // Fifteen different indices, 10 to 24, so a pixel taken from the wrong place shows in the
    // picture with the display's own colours.
    for (int i = 0; i < 15; ++i) picture->indices.push_back(static_cast<std::uint8_t>(10 + i));
  }
  own.colourTable.assign(display, display + 256);
  for (int i = 0; i < 256; ++i)
    other.colourTable.push_back({static_cast<std::uint8_t>(i), 40, static_cast<std::uint8_t>(255 - i), 0});
  EXPECT_EQ(MapToPalette(own, display), own.indices);
  // Makes sure the second picture really is changed by the mapping; otherwise both rounds below
  // would test the same thing.
  EXPECT_NE(MapToPalette(other, display), other.indices);
  struct Case {
    int width, height, sx, sy, sw, sh;
  };
  for (const Bitmap* picture : {&own, &other}) {
    const std::vector<std::uint8_t> mapped = MapToPalette(*picture, display);
    // In order: copied as it is, stretched, shrunk, moved one column so that the last is missing,
    // reaching past the right and bottom, starting before the left and top, and starting before
    // the left while reaching past the right.
    for (const Case& c : {Case{5, 3, 0, 0, 0, 0}, Case{7, 4, 0, 0, 0, 0}, Case{3, 2, 0, 0, 0, 0}, Case{4, 3, 1, 0, 4, 3},
                          Case{6, 3, 2, 1, 5, 5}, Case{5, 3, -2, -1, 5, 3}, Case{8, 2, -3, 0, 13, 3}}) {
      Surface* surface = nullptr;
      ASSERT_EQ(CreateOffscreenSurface(device, c.width, c.height, &surface), ResultOk);
      // Fills the surface with a marker, to be found again wherever the picture does not reach.
      std::fill(surface->pixels.begin(), surface->pixels.end(), std::uint8_t{0xEE});
      DrawContext* context = nullptr;
      ASSERT_EQ(GetDrawContext(surface, &context), ResultOk);
      EXPECT_EQ(StretchBitmap(context, picture, c.sx, c.sy, c.sw, c.sh), ResultOk);
      const int sw = c.sw ? c.sw : picture->width, sh = c.sh ? c.sh : picture->height;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          // The centre of pixel x is (2x + 1) / (2 * width) of the way across. Shrinking 5 columns
          // to 3 gives 5/6, 15/6 and 25/6, so columns 0, 2 and 4. The origin is added after the
          // division: a negative one inside it would round towards zero and shift the pixels at
          // the edge.
          const int bx = c.sx + (2 * x + 1) * sw / (2 * c.width), by = c.sy + (2 * y + 1) * sh / (2 * c.height);
          // With an origin of -2 and no scaling, surface columns 0 and 1 fall on picture columns
          // -2 and -1 and keep the marker; column 2 is the picture's first.
          const bool inside = bx >= 0 && bx < picture->width && by >= 0 && by < picture->height;
          EXPECT_EQ(surface->pixels[static_cast<size_t>(y) * surface->pitch + x], inside ? mapped[by * 5 + bx] : 0xEE)
              << c.width << "x" << c.height << " from " << c.sx << "," << c.sy << " " << sw << "x" << sh << " at " << x
              << "," << y;
        }
      ReleaseDrawContext(surface, context);
      ReleaseSurface(surface);
    }
  }
  ReleaseVideoDevice(device);
}

}  // namespace

namespace {

// Texts are rendered once and then drawn from the font's store of texts:
// a text drawn again, after the store has been filled and emptied, in
// another colour or on an opaque background, or in a font of the same face
// at another size, is each time the same picture as when first drawn.
TEST_F(Headless, TextDrawnAgainIsTheSamePicture) {
  VideoDevice* device = nullptr;
  Surface* surface = nullptr;
  CreateVideoDevice(&device);
  ASSERT_EQ(CreateOffscreenSurface(device, 160, 40, &surface), ResultOk);
  Font* small = CreateFont("Arial Bold Italic", 20, 10, 400, false);
  Font* large = CreateFont("Arial Bold Italic", 30, 15, 400, false);
  // The surface is filled anew and a new context is taken for each drawing, so the result depends
  // on the arguments and on what the fonts have stored, not on the drawing before. The pixels are
  // returned as a copy, which later drawings leave alone.
  auto draw = [&](Font* font, const char* text, Colour colour, bool transparent) {
    FillRect(surface, nullptr, 7);
    DrawContext* context = nullptr;
    EXPECT_EQ(GetDrawContext(surface, &context), ResultOk);
    SelectFont(context, font);
    SetTransparentBackground(context, transparent);
    SetTextColour(context, colour);
    EXPECT_EQ(DrawText(context, 3, 2, text, -1), ResultOk);
    ReleaseDrawContext(surface, context);
    return surface->pixels;
  };
  const auto score = draw(small, "  1230", Rgb(0, 255, 0), true);
  const auto scoreLarge = draw(large, "  1230", Rgb(0, 255, 0), true);
  const auto scoreRed = draw(small, "  1230", Rgb(255, 0, 0), false);
  // The three pictures have to differ, or the comparisons below could not tell a text taken from
  // the wrong font or colour.
  EXPECT_NE(score, scoreLarge);
  EXPECT_NE(score, scoreRed);
  // The numbers 0 to 199 are 200 different texts, none of them the score, and they go through the
  // small font while the large one is left alone.
  for (int i = 0; i < 200; ++i) draw(small, std::to_string(i).c_str(), Rgb(0, 255, 0), true);
  EXPECT_EQ(draw(large, "  1230", Rgb(0, 255, 0), true), scoreLarge);
  EXPECT_EQ(draw(small, "  1230", Rgb(0, 255, 0), true), score);
  EXPECT_EQ(draw(small, "  1230", Rgb(255, 0, 0), false), scoreRed);
  // The green text is asked for once more right after the red one on an opaque background, to show
  // that neither colour nor background stays with the stored text.
  EXPECT_EQ(draw(small, "  1230", Rgb(0, 255, 0), true), score);
  ReleaseSurface(surface);
  ReleaseVideoDevice(device);
}

}  // namespace
