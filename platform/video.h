// Video: the exclusive 640 x 480 x 8 mode, its flip chain, off-screen
// surfaces, the 256-entry palette, and the pixel operations on surfaces.
//
// Surfaces and palettes are plain memory, the same on every backend; the
// pixel work (copies, keyed copies, mirrored and stretched copies, fills,
// locks) is shared code that never writes outside a surface: a rectangle
// reaching outside either surface is cut to fit. Only presenting the front
// surface differs per backend.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/results.h"
#include "platform/window.h"

namespace platform {

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // right, bottom exclusive
};

struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

struct VideoDevice;  // opaque; owned by the backend

struct Surface {
  VideoDevice* device = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;                     // bytes per row
  std::vector<std::uint8_t> pixels;  // one palette index a pixel
  int colourKey = -1;                // source colour key, -1 none
  bool front = false;                // the front surface of the flip chain
  bool lost = false;
  bool locked = false;
  bool hasDc = false;
  Surface* attached = nullptr;       // the back buffer of a flip chain
  bool backBuffer = false;           // released with its front surface only
  // The opaque runs of each row under keyRunsKey, made at the first keyed
  // copy from the surface and dropped whenever its pixels may change (lock,
  // drawing context, a copy or fill onto it, restore, flip); keyed copies
  // then move only the opaque pixels.
  mutable std::vector<std::uint32_t> keyRuns;  // height + 1 row starts, then start << 16 | length
  mutable int keyRunsKey = -1;                 // -1: no runs made
};

struct Palette {
  VideoDevice* device = nullptr;
  PaletteEntry entries[256];
  bool attached = false;  // attached to the front surface
};

// Device and mode.
Result CreateVideoDevice(VideoDevice** device);
Result SetCooperativeLevel(VideoDevice* device, WindowHandle window, std::uint32_t flags);
Result SetDisplayMode(VideoDevice* device, int width, int height, int bitsPerPixel);
Result RestoreDisplayMode(VideoDevice* device);
void ReleaseVideoDevice(VideoDevice* device);

// Surfaces. CreateFlipChain makes the front surface with one attached back
// buffer, both the size of the mode.
Result CreateFlipChain(VideoDevice* device, Surface** front);
Result GetAttachedSurface(Surface* front, Surface** back);
Result CreateOffscreenSurface(VideoDevice* device, int width, int height, Surface** surface);
void ReleaseSurface(Surface* surface);  // the back buffer goes with its front surface

// Exchanges front and back and presents the new front surface.
Result Flip(Surface* front);
Result IsLost(const Surface* surface);  // ResultOk or ResultSurfaceLost
Result Restore(Surface* surface);       // memory back, content undefined
// Marks a surface (and a flip chain's back buffer) lost, as the desktop may
// when the application is in the background.
void MarkLost(Surface* surface);

Result SetColourKey(Surface* surface, int key);  // -1 removes the key

// Copies flags.
enum CopyFlags : std::uint32_t {
  CopyNoColourKey = 0,
  CopySourceColourKey = 1,  // source pixels equal to the source key are skipped
  CopyMirrorLeftRight = 2,
  CopyMirrorUpDown = 4,
};

// Copies source (null: the whole surface) to the point (x, y) of target,
// unscaled. A source rectangle that is empty or inverted copies nothing and
// answers ResultOk; parts outside either surface are cut.
Result CopyToPoint(Surface* target, int x, int y, Surface* source, const Rect* sourceRect,
                   std::uint32_t flags);
// CopyToPoint cut first to clip, a rectangle of the target: when nothing of
// the source rectangle is left inside it, it answers ResultOk at once.
Result CopyToPointWithin(Surface* target, int x, int y, Surface* source, const Rect& sourceRect, const Rect& clip,
                         std::uint32_t flags);
// Copies source (null: whole) onto target's rectangle (null: whole),
// stretched with nearest sampling, mirrored by the flags.
Result CopyToRect(Surface* target, const Rect* targetRect, Surface* source, const Rect* sourceRect,
                  std::uint32_t flags);
// Fills a rectangle (null: the whole surface) with one palette index.
Result FillRect(Surface* target, const Rect* rect, std::uint8_t colour);

// Direct pixel access: while locked, pixel (i, j) is pixels[j * pitch + i].
struct LockInfo {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};
Result Lock(Surface* surface, LockInfo* info);
Result Unlock(Surface* surface);

// Palettes. A palette attached to the front surface sets the screen's colours;
// each write to it is shown at once.
Result CreatePalette(VideoDevice* device, const PaletteEntry entries[256], Palette** palette);
Result GetPaletteEntries(const Palette* palette, int first, int count, PaletteEntry* entries);
Result SetPaletteEntries(Palette* palette, int first, int count, const PaletteEntry* entries);
Result AttachPalette(Surface* front, Palette* palette);
void ReleasePalette(Palette* palette);
// The palette attached to the device's front surface, or null.
const Palette* DisplayPalette(const VideoDevice* device);

// Backend hook, called by the shared code after anything changed what the
// front surface shows (a copy or fill onto it, text on it, a write to the
// attached palette). The SDL backend presents (at most once a refresh).
void FrontChanged(VideoDevice* device);

}  // namespace platform
