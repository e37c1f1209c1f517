// Surfaces and palettes as every backend shares them: flip chains and
// offscreen surfaces, lost and restored, locked, colour keys, palettes
// made, read, written and attached. The copies and fills between surfaces
// are the blitter's (blitter.cpp).
#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "platform/shared/video_device.h"

namespace platform {
namespace {

// At this limit a surface holds 8192 x 8192 = 67108864 bytes, so sizes and pixel offsets still fit
// an int, and a row position fits the 16-bit halves of a packed key run.
constexpr int MaxSurfaceSide = 8192;

// Takes the pointer out of the list without deleting the surface; a pointer that is not listed
// changes nothing.
void Forget(std::vector<Surface*>& list, Surface* surface) {
  list.erase(std::remove(list.begin(), list.end(), surface), list.end());
}

// The device's list only records the surface. Whoever receives the pointer owns it and frees it
// through ReleaseSurface. The size is not checked here, so callers must have done that.
Surface* NewSurface(VideoDevice* device, int width, int height) {
  auto* surface = new Surface;
  surface->device = device;
  surface->width = width;
  surface->height = height;
  // Rows follow each other without padding, so row j starts at byte j * width.
  surface->pitch = width;
  // A screen-sized surface is written whole at once: its pages come in one call.
  ReserveFresh(surface->pixels, static_cast<size_t>(width) * height);
  surface->pixels.assign(static_cast<size_t>(width) * height, 0);
  device->surfaces.push_back(surface);
  return surface;
}

}  // namespace

// --- surfaces ----------------------------------------------------------

Result CreateFlipChain(VideoDevice* device, Surface** front) {
  if (device == nullptr || front == nullptr) return ResultInvalidArgument;
  *front = nullptr;
  if (device->width <= 0 || device->height <= 0) return ResultFail;  // no mode set
  // The chain's front surface must be released before another chain can be made, for instance
  // after a change of mode.
  if (device->front != nullptr) return ResultFail;                   // one flip chain a device
  Surface* primary = NewSurface(device, device->width, device->height);
  Surface* back = NewSurface(device, device->width, device->height);
  primary->front = true;
  // The front surface owns the back buffer from here on: ReleaseSurface deletes both through this
  // pointer.
  primary->attached = back;
  back->backBuffer = true;
  device->front = primary;
  *front = primary;
  return ResultOk;
}

// An off-screen surface or a back buffer has nothing attached, so it gives null and ResultFail.
// The pointer handed out is borrowed and dies with the front surface.
Result GetAttachedSurface(Surface* front, Surface** back) {
  if (front == nullptr || back == nullptr) return ResultInvalidArgument;
  *back = front->attached;
  return front->attached ? ResultOk : ResultFail;
}

Result CreateOffscreenSurface(VideoDevice* device, int width, int height, Surface** surface) {
  if (device == nullptr || surface == nullptr) return ResultInvalidArgument;
  *surface = nullptr;
  if (width <= 0 || height <= 0) return ResultInvalidArgument;
  // A side that is too large answers out of memory, while a zero or negative one is an invalid
  // argument.
  if (width > MaxSurfaceSide || height > MaxSurfaceSide) return ResultOutOfMemory;
  *surface = NewSurface(device, width, height);
  return ResultOk;
}

void ReleaseSurface(Surface* surface) {
  if (surface == nullptr) return;
  VideoDevice* device = surface->device;
  // The back buffer belongs to its flip chain and goes with the front surface.
  if (surface->backBuffer) return;
  Surface* back = surface->attached;
  // The device is null once DetachVideoDevice has run; the surface is then just deleted.
  if (device != nullptr) {
    Forget(device->surfaces, surface);
    if (back) Forget(device->surfaces, back);
    if (device->front == surface) device->front = nullptr;
  }
  // The palette outlives the flip chain. It is only unmarked, so that later writes to it ask for
  // no present, and it can be attached to a new front surface.
  if (surface->front && device != nullptr && device->palette != nullptr) {
    device->palette->attached = false;
    device->palette = nullptr;
  }
  delete back;
  delete surface;
}

// The two Surface objects keep their roles and only their pixel storage changes hands, so callers'
// pointers to front and back stay right and no pixels are copied.
Result Flip(Surface* front) {
  if (front == nullptr || !front->front || front->attached == nullptr) return ResultInvalidArgument;
  Surface* back = front->attached;
  if (front->lost || back->lost) return ResultSurfaceLost;
  // A lock hands out a raw pointer into the pixels; swapping under it would leave the holder
  // writing to the other surface.
  if (front->locked || back->locked || front->hasDc || back->hasDc) return ResultSurfaceBusy;
  std::swap(front->pixels, back->pixels);
  // The runs describe pixels that now belong to the other surface, so both sets go.
  DropKeyRuns(front);
  DropKeyRuns(back);
  VideoDevice* device = front->device;
  // Calls the hook directly because FrontChanged would pass PresentChanged, which may be shown
  // later than a flip.
  if (device != nullptr && device->present != nullptr) device->present(device, PresentFlip);
  return ResultOk;
}

Result IsLost(const Surface* surface) {
  if (surface == nullptr) return ResultInvalidArgument;
  return surface->lost ? ResultSurfaceLost : ResultOk;
}

// Restoring a front surface also restores its back buffer, but restoring the back buffer alone
// leaves the front lost.
Result Restore(Surface* surface) {
  if (surface == nullptr) return ResultInvalidArgument;
  // The memory comes back blank; the owner draws or reloads its content.
  for (Surface* s : {surface, surface->attached}) {
    // A surface that was not lost keeps its pixels, so calling this without need does no harm.
    if (s == nullptr || !s->lost) continue;
    s->lost = false;
    std::fill(s->pixels.begin(), s->pixels.end(), 0);
    DropKeyRuns(s);
  }
  return ResultOk;
}

// Only the flags change. The pixels stay in memory until Restore blanks them, and until then Lock
// and Flip refuse the surface.
void MarkLost(Surface* surface) {
  if (surface == nullptr) return;
  surface->lost = true;
  if (surface->attached) surface->attached->lost = true;
}

Result SetColourKey(Surface* surface, int key) {
  if (surface == nullptr) return ResultInvalidArgument;
  // Any negative key means none; others keep their low byte, so 300 becomes 44.
  surface->colourKey = key < 0 ? -1 : (key & 255);
  DropKeyRuns(surface);
  return ResultOk;
}

Result Lock(Surface* surface, LockInfo* info) {
  if (surface == nullptr || info == nullptr) return ResultInvalidArgument;
  if (surface->lost) return ResultSurfaceLost;
  if (surface->locked || surface->hasDc) return ResultSurfaceBusy;
  // Writes through the pointer cannot be seen here, so the runs are dropped before it is given
  // out.
  DropKeyRuns(surface);
  surface->locked = true;
  info->pixels = surface->pixels.data();
  info->pitch = surface->pitch;
  info->width = surface->width;
  info->height = surface->height;
  return ResultOk;
}

Result Unlock(Surface* surface) {
  if (surface == nullptr) return ResultInvalidArgument;
  // Loss is not checked, so a surface marked lost while locked can still be unlocked.
  if (!surface->locked) return ResultNotLocked;
  surface->locked = false;
  NoteSurfaceChange(surface);  // pixels written straight onto the front surface show
  return ResultOk;
}

// --- palettes ----------------------------------------------------------

Result CreatePalette(VideoDevice* device, const PaletteEntry entries[256], Palette** palette) {
  if (device == nullptr || palette == nullptr) return ResultInvalidArgument;
  auto* created = new Palette;
  created->device = device;
  // Without entries the palette stays all zero, which is black.
  if (entries != nullptr) std::copy(entries, entries + 256, created->entries);
  device->palettes.push_back(created);
  *palette = created;
  return ResultOk;
}

Result GetPaletteEntries(const Palette* palette, int first, int count, PaletteEntry* entries) {
  if (palette == nullptr || entries == nullptr) return ResultInvalidArgument;
  // Written as a subtraction so that a huge count cannot overflow first + count. With first 250, a
  // count of 6 passes (250 > 250 is false) and 7 is refused (250 > 249).
  if (first < 0 || count < 0 || first > 256 - count) return ResultInvalidArgument;
  std::copy(palette->entries + first, palette->entries + first + count, entries);
  return ResultOk;
}

Result SetPaletteEntries(Palette* palette, int first, int count, const PaletteEntry* entries) {
  if (palette == nullptr || entries == nullptr) return ResultInvalidArgument;
  if (first < 0 || count < 0 || first > 256 - count) return ResultInvalidArgument;
  std::copy(entries, entries + count, palette->entries + first);
  // Writing to a palette that is not attached changes nothing on the screen, so no present is
  // asked for.
  if (palette->attached) FrontChanged(palette->device);
  return ResultOk;
}

Result AttachPalette(Surface* front, Palette* palette) {
  if (front == nullptr || palette == nullptr) return ResultInvalidArgument;
  VideoDevice* device = front->device;
  if (!front->front || device == nullptr || palette->device != device) return ResultInvalidArgument;
  // Unmarking the old palette comes before marking the new one, so attaching the same palette
  // again leaves it marked. The replaced palette stays alive.
  if (device->palette != nullptr) device->palette->attached = false;
  device->palette = palette;
  palette->attached = true;
  FrontChanged(device);
  return ResultOk;
}

void ReleasePalette(Palette* palette) {
  if (palette == nullptr) return;
  if (VideoDevice* device = palette->device) {
    device->palettes.erase(std::remove(device->palettes.begin(), device->palettes.end(), palette),
                           device->palettes.end());
    // Clearing this keeps DisplayPalette from returning freed memory; colours are then mapped
    // through the default palette.
    if (device->palette == palette) device->palette = nullptr;
  }
  delete palette;
}

const Palette* DisplayPalette(const VideoDevice* device) { return device ? device->palette : nullptr; }

void FrontChanged(VideoDevice* device) {
  // Before a flip chain exists, or after it is released, there is nothing to show and the call is
  // ignored.
  if (device != nullptr && device->present != nullptr && device->front != nullptr)
    device->present(device, PresentChanged);
}

// --- shared helpers ----------------------------------------------------

Result CheckDisplayMode(const VideoDevice* device, int width, int height, int bitsPerPixel) {
  // CreateFlipChain takes the mode's size without checking the upper limit, so it has to be
  // enforced here.
  if (device == nullptr || width <= 0 || height <= 0 || width > MaxSurfaceSide || height > MaxSurfaceSide ||
      bitsPerPixel != 8)
    return ResultInvalidArgument;
  if (device->window == nullptr) return ResultFail;  // the cooperative level names the window first
  return ResultOk;
}

// A surface that cannot take part in a copy or fill answers why.
Result SurfaceUsable(const Surface* surface) {
  if (surface == nullptr) return ResultInvalidArgument;
  if (surface->lost) return ResultSurfaceLost;
  if (surface->locked || surface->hasDc) return ResultSurfaceBusy;
  return ResultOk;
}

// The pixels may change: the keyed runs are made again when next needed.
void DropKeyRuns(Surface* surface) {
  // Real keys are 0 to 255, so -1 matches none of them and forces the runs to be rebuilt.
  surface->keyRunsKey = -1;
  surface->keyRuns.clear();
}

void NoteSurfaceChange(Surface* target) {
  // The target must not be null. Changes to a back buffer ask for nothing, since they show at the
  // next flip.
  if (target->front) FrontChanged(target->device);
}


// Nothing is freed. Clearing the back pointers lets the owners release their surfaces and palettes
// later without reaching a device that is gone.
void DetachVideoDevice(VideoDevice* device) {
  if (device == nullptr) return;
  for (Surface* surface : device->surfaces) surface->device = nullptr;
  for (Palette* palette : device->palettes) {
    palette->device = nullptr;
    palette->attached = false;
  }
  device->surfaces.clear();
  device->palettes.clear();
  device->front = nullptr;
  device->palette = nullptr;
}

int NearestPaletteIndex(const PaletteEntry palette[256], int red, int green, int blue) {
  int best = 0;
  // Larger than any distance between 8-bit colours, at most 3 * 255 * 255 = 195075, so entry 0 is
  // always taken first.
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const int dr = palette[i].red - red, dg = palette[i].green - green, db = palette[i].blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so the lowest index wins a tie.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return best;
}

const PaletteEntry* MappingPalette(const VideoDevice* device) {
  // Built once at the first call and kept for the rest of the program, so the returned pointer
  // stays valid.
  static const auto fallback = [] {
    static PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i) {
      // Bits 7 to 5 give red, 4 to 2 green, 1 and 0 blue, each spread over 0 to 255. Index 102
      // (binary 011 001 10) gives red 3 * 255 / 7 = 109, green 36 and blue 170.
      entries[i].red = static_cast<std::uint8_t>(((i >> 5) & 7) * 255 / 7);
      entries[i].green = static_cast<std::uint8_t>(((i >> 2) & 7) * 255 / 7);
      entries[i].blue = static_cast<std::uint8_t>((i & 3) * 255 / 3);
    }
    return entries;
  }();
  const Palette* palette = DisplayPalette(device);
  // This points into the live palette, so it shows later writes and must not be kept past
  // ReleasePalette.
  return palette ? palette->entries : fallback;
}

}  // namespace platform
