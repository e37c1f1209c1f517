// The video device as every backend shares it: the mode, every surface and
// palette made on it (so that all can be marked lost or let go together),
// and the one hook by which the shared pixel code asks the backend to show
// the front surface. Only the platform layer includes this header.
#pragma once
#include <vector>

#include "platform/video.h"

namespace platform {

// How urgently the backend is to show the front surface.
enum PresentKind {
  PresentFlip,     // a flip: show it now (and wait for the display, as a flip does)
  PresentChanged,  // drawing or a palette write: show it soon, at most once a refresh
  PresentDrawn,    // text drawing on it is done: show now what still waits to be shown,
                   // since nothing may come to show it for a while (a loading text)
};

struct VideoDevice {
  WindowHandle window = nullptr;
  int width = 0, height = 0, bitsPerPixel = 0;  // the mode; 0 until it is set
  Surface* front = nullptr;                     // the front surface of the flip chain
  Palette* palette = nullptr;                   // the palette attached to it
  std::vector<Surface*> surfaces;               // every surface alive, flip chain included
  std::vector<Palette*> palettes;               // every palette alive
  void (*present)(VideoDevice* device, PresentKind kind) = nullptr;
  void* backend = nullptr;                      // the backend's own state
};

// Lets go of every surface and palette still alive on the device (as the
// device does when it is released before them: they stay valid but belong
// to no device any more).
void DetachVideoDevice(VideoDevice* device);

// The arguments of SetDisplayMode, as every backend checks them: a device
// whose cooperative level named its window, a size of 1 to 8192 pixels a
// side, 8 bits a pixel.
Result CheckDisplayMode(const VideoDevice* device, int width, int height, int bitsPerPixel);

// What the surfaces (video.cpp) and the blitter (blitter.cpp) share: a
// surface that cannot take part in a copy or fill answers why; the keyed
// runs of a surface whose pixels may change are made again when next
// needed; a change to the front surface is to be shown.
Result SurfaceUsable(const Surface* surface);
void DropKeyRuns(Surface* surface);
void NoteSurfaceChange(Surface* target);

// Nearest entry of the palette to a colour (squared distance, ties to the
// lowest index).
int NearestPaletteIndex(const PaletteEntry palette[256], int red, int green, int blue);

// The palette colours are mapped through: the device's display palette, or
// the default 3-3-2 palette while none is attached.
const PaletteEntry* MappingPalette(const VideoDevice* device);

}  // namespace platform
