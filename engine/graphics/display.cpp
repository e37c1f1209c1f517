// The display: set-up and teardown of the full-screen mode and flip chain,
// flipping, the palette and its fades.
#include "engine/graphics/display.h"

#include <algorithm>
#include <cstdio>

#include "engine/files/asset_problems.h"
#include "engine/files/packed_file.h"
#include "engine/graphics/error_report.h"
#include "engine/graphics/sprite.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/drawing.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/keyboard.h"
#include "platform/files.h"

namespace {

using platform::Result;
using platform::ResultOk;

// Full screen, exclusive, with the reboot keys and mode X allowed.
constexpr std::uint32_t CooperativeLevel = 1 + 2 + 16 + 64;

// Palette operations return this code while no palette has been loaded. SetPaletteEntries and
// GetPaletteEntries also return it for a null entries array, so a caller cannot tell the two cases
// apart.
constexpr Result ResultNoPalette = platform::ResultNoPaletteAttached;

// Clamps in 64 bits before narrowing, so a step past either end stops there: 254 + 3 = 257 gives
// 255, where a bare cast would wrap to 1.
std::uint8_t Saturate(std::int64_t value) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// One component's step towards t: 3 at a time, the last 5 at once.
std::uint8_t StepTowards(std::int64_t c, std::int64_t t) {
  // A gap of 6 or more moves by 3, and a smaller one lands exactly on t, so the value never swings
  // around the target. From 100 towards 90: 97, 94, then 90.
  if (c > t + 5) return Saturate(c - 3);
  if (c < t - 5) return Saturate(c + 3);
  return static_cast<std::uint8_t>(t & 255);
}

}  // namespace

Display::Display() {
  timer.budget = 0;
  timer.lastReading = 0;
  timer.previousReading = FrameTimer::ReadCounter();
}

// Follows the order DirectDraw needs: device, exclusive level, display mode, flip chain, then the
// back buffer attached to it. Nothing is thrown on failure; the handles that could not be filled
// stay empty, and methods such as Flip and LoadBackBuffer test for that.
Display::Display(platform::WindowHandle window, int width, int height, int bitsPerPixel)
    : window(window), width(width), height(height), bitsPerPixel(bitsPerPixel) {
  // Both sprites exist even when the device is refused, so a non-null sprite does not prove that
  // there is a surface behind it.
  primary = std::make_unique<Sprite>();
  backBuffer = std::make_unique<Sprite>();

  // Each refusal is reported; later steps run only on what exists.
  platform::VideoDevice* device = nullptr;
  Result result = platform::CreateVideoDevice(&device);
  if (result != ResultOk || device == nullptr) {
    // A success code that came with a null device is turned into ResultFail, so that the box does
    // not report a success value as the error.
    ReportDirectDrawError(result != ResultOk ? result : platform::ResultFail, window);
  } else {
    directDraw.reset(device);
    result = platform::SetCooperativeLevel(device, window, CooperativeLevel);
    if (result != ResultOk) ReportDirectDrawError(result, window);
    // A refused cooperative level or mode does not stop the set-up: the flip chain is still tried,
    // and one start can show several boxes.
    result = platform::SetDisplayMode(device, width, height, bitsPerPixel);
    if (result != ResultOk) ReportDirectDrawError(result, window);

    platform::Surface* front = nullptr;
    result = platform::CreateFlipChain(device, &front);
    if (result != ResultOk || front == nullptr) {
      ReportDirectDrawError(result != ResultOk ? result : platform::ResultFail, window);
    } else {
      // The primary is owned before the back buffer is asked for, so it is kept and later released
      // even if that request fails.
      primary->surface.reset(front);
      platform::Surface* back = nullptr;
      result = platform::GetAttachedSurface(front, &back);
      if (result != ResultOk || back == nullptr) {
        ReportDirectDrawError(result != ResultOk ? result : platform::ResultFail, window);
      } else {
        backBuffer->surface.reset(back);
      }
    }
  }

  clipRect = Rect{0, 0, width, height};
  timer.budget = 0;
  timer.lastReading = 0;
  timer.previousReading = FrameTimer::ReadCounter();
}

Display::~Display() {
  platform::RemoveFile(TempFilePath());
  if (directDraw) platform::RestoreDisplayMode(directDraw.get());
  // The back buffer belongs to its flip chain and goes with the primary.
  if (backBuffer) backBuffer->surface.release();
  backBuffer.reset();
  primary.reset();
  palette.reset();
  directDraw.reset();
}

void Display::ShowNotice(const std::string& text, int flips) {
  notice = text;
  noticeFlips = flips;
}

Result Display::Flip() {
  if (!primary || !primary->surface) return platform::ResultFail;
  if (noticeFlips > 0 && backBuffer) {
    --noticeFlips;
    constexpr int NoticeX = 8, NoticeY = 456, MaxNotice = 60;
    const std::string shown = notice.size() > MaxNotice ? notice.substr(0, MaxNotice - 3) + "..." : notice;
    if (backBuffer->BeginText() == ResultOk) {
      backBuffer->SelectFont();
      backBuffer->PrintText(NoticeX + 1, NoticeY + 1, platform::Rgb(0, 0, 0), shown.c_str());
      backBuffer->PrintText(NoticeX, NoticeY, platform::Rgb(255, 255, 0), shown.c_str());
      backBuffer->EndText();
    }
  }
  const Result result = platform::Flip(primary->surface.get());
  if (result == platform::ResultSurfaceLost) RestorePrimary();
  return result;
}

void Display::RestorePrimary() {
  // IsLost answers ResultOk for a surface that is still intact, so any other result leads to the
  // restore.
  if (primary && primary->surface && platform::IsLost(primary->surface.get()) != ResultOk) {
    platform::Restore(primary->surface.get());
  }
}

Result Display::ClearBackBuffer(std::int32_t colour) {
  if (!backBuffer) return platform::ResultFail;
  return backBuffer->Fill(colour);
}

int Display::LoadBackBuffer(const char* fileName, std::int32_t packed) {
  if (fileName == nullptr || !backBuffer || !backBuffer->surface) return 0;
  const AssetSource source = PrepareAsset(fileName, packed);
  if (ReloadBitmap(backBuffer->surface.get(), source.name) == ResultOk) return 1;
  if (source.readable) ReportAssetProblem(fileName, "not a picture");
  return 0;
}

int Display::LoadPalette(const char* fileName, std::int32_t packed) {
  if (fileName == nullptr) return 0;
  const AssetSource source = PrepareAsset(fileName, packed);
  // A file without a colour table leaves the default palette.
  if (source.readable && PaletteEntriesIn(source.name) == 0)
    ReportAssetProblem(fileName, "not a picture with a palette");
  PalettePtr loaded = LoadPaletteFile(directDraw.get(), source.name);
  if (!loaded) return 0;
  if (primary && primary->surface) platform::AttachPalette(primary->surface.get(), loaded.get());
  palette = std::move(loaded);
  return 1;
}

Result Display::SetPaletteEntry(std::int32_t index, std::int32_t red, std::int32_t green,
                                std::int32_t blue) {
  if (!palette) return ResultNoPalette;
  PaletteEntry entry;
  // Reads the entry first so that anything it holds besides the three colours is written back
  // unchanged. If the read fails, its code is returned and nothing is written.
  const Result read = platform::GetPaletteEntries(palette.get(), index, 1, &entry);
  if (read != ResultOk) return read;
  // Keeps the low eight bits instead of clamping: 256 becomes 0 and -1 becomes 255.
  entry.red = static_cast<std::uint8_t>(red & 255);
  entry.green = static_cast<std::uint8_t>(green & 255);
  entry.blue = static_cast<std::uint8_t>(blue & 255);
  return platform::SetPaletteEntries(palette.get(), index, 1, &entry);
}

void Display::GetPaletteEntry(std::int32_t index, std::int32_t* red, std::int32_t* green,
                              std::int32_t* blue) {
  PaletteEntry entry;  // all zero when it cannot be read
  if (palette) platform::GetPaletteEntries(palette.get(), index, 1, &entry);
  if (red) *red = entry.red;
  if (green) *green = entry.green;
  if (blue) *blue = entry.blue;
}

Result Display::SetPaletteEntries(std::int32_t first, std::int32_t count,
                                  const PaletteEntry* entries) {
  if (!palette || entries == nullptr) return ResultNoPalette;
  return platform::SetPaletteEntries(palette.get(), first, count, entries);
}

Result Display::GetPaletteEntries(std::int32_t first, std::int32_t count, PaletteEntry* entries) {
  if (!palette || entries == nullptr) return ResultNoPalette;
  return platform::GetPaletteEntries(palette.get(), first, count, entries);
}

Result Display::FillPalette(std::int32_t red, std::int32_t green, std::int32_t blue) {
  if (!palette) return ResultNoPalette;
  PaletteEntry entries[256];
  // All 256 entries are read so that entry 0, which the loop skips, goes back with its own colour.
  platform::GetPaletteEntries(palette.get(), 0, 256, entries);
  for (int i = 1; i < 256; ++i) {
    entries[i].red = static_cast<std::uint8_t>(red & 255);
    entries[i].green = static_cast<std::uint8_t>(green & 255);
    entries[i].blue = static_cast<std::uint8_t>(blue & 255);
  }
  return platform::SetPaletteEntries(palette.get(), 0, 256, entries);
}

Result Display::GreyPalette() {
  if (!palette) return ResultNoPalette;
  PaletteEntry entries[256];
  platform::GetPaletteEntries(palette.get(), 0, 256, entries);
  for (PaletteEntry& entry : entries) {
    // Plain mean, rounded down: (10, 20, 31) gives 61 / 3 = 20. Entry 0 is greyed too, and the
    // colours are lost unless the caller saved them with GetPaletteEntries.
    const auto v = static_cast<std::uint8_t>((entry.red + entry.green + entry.blue) / 3);
    entry.red = entry.green = entry.blue = v;
  }
  return platform::SetPaletteEntries(palette.get(), 0, 256, entries);
}

bool Display::SaveScreenshot(const char* fileName, std::string* reason) {
  if (!primary || primary->surface == nullptr || fileName == nullptr) return false;
  const platform::Surface* front = primary->surface.get();
  PaletteEntry entries[256] = {};
  if (palette) platform::GetPaletteEntries(palette.get(), 0, 256, entries);
  return platform::WritePng8(fileName, front->width, front->height, front->pitch, front->pixels.data(), entries,
                             reason);
}

template <typename Step>
Result Display::Fade(std::int32_t delay, Step step) {
  if (!palette) return ResultNoPalette;
  PaletteEntry working[256];
  platform::GetPaletteEntries(palette.get(), 0, 256, working);
  // Each entry of a step is followed by delay x 10 us; the waits are kept
  // as one deadline per step on the clock, so the pace does not depend on
  // the processor and no time is lost to rounding.
  const std::uint64_t stepMicroseconds =
      static_cast<std::uint64_t>(std::max(delay, 0)) * 256 * FadeMicrosecondsPerEntry;
  const std::uint64_t start = platform::Microseconds();
  Result result = ResultOk;
  // Nothing reads the keys while the screen fades: what goes down meanwhile
  // is dropped, as in the blocking pauses around it, on every backend.
  platform::BeginDroppingInput();
  for (int s = 1; s <= FadeSteps; ++s) {
    for (int i = 0; i < 256; ++i) {
      working[i].red = step(working[i].red, i, 0);
      working[i].green = step(working[i].green, i, 1);
      working[i].blue = step(working[i].blue, i, 2);
    }
    const std::uint64_t deadline = start + static_cast<std::uint64_t>(s) * stepMicroseconds;
    while (platform::Microseconds() < deadline) {
      // A window that is closing is not kept waiting for the fade.
      if (platform::CloseRequested()) {
        platform::EndDroppingInput();
        return result;
      }
    }
    result = platform::SetPaletteEntries(palette.get(), 0, 256, working);
  }
  platform::EndDroppingInput();
  return result;
}

Result Display::FadeToPalette(std::int32_t delay, const PaletteEntry target[256]) {
  // Refused before the fade starts, as the step function reads target for every entry. The fade
  // blocks, so the array need only live until this call returns.
  if (target == nullptr) return platform::ResultInvalidArgument;
  return Fade(delay, [target](int c, int entry, int component) {
    const PaletteEntry& t = target[entry];
    return StepTowards(c, component == 0 ? t.red : component == 1 ? t.green : t.blue);
  });
}

void Display::FadeToBlack(std::int32_t delay) {
  // The same rule as StepTowards with a target of 0: 9 goes to 6, 3, then 0. The result is
  // dropped, so a missing palette passes silently.
  Fade(delay, [](int c, int, int) { return static_cast<std::uint8_t>(c > 5 ? c - 3 : 0); });
}

Result Display::FadeToColour(std::int32_t red, std::int32_t green, std::int32_t blue,
                             std::int32_t delay) {
  // The step ignores the entry number, so all 256 entries head for the one colour, entry 0
  // included, unlike in FillPalette.
  return Fade(delay, [red, green, blue](int c, int, int component) {
    return StepTowards(c, component == 0 ? red : component == 1 ? green : blue);
  });
}

void Display::ApplyWindowOptions(const platform::WindowOptions& options) { platform::ApplyWindowOptions(options); }

bool WindowCloseRequested() { return platform::CloseRequested(); }

void RequestWindowClose(platform::WindowHandle window) {
  platform::PostMessage(window, platform::MessageClose, 0);
}
