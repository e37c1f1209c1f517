// The video device in the browser: the 8-bit mode is a logical screen in
// memory. To show it, the front surface and the attached palette go to the
// page as they are, and the page's WebGL looks each pixel up in the palette
// onto its 640 x 480 canvas; a page without WebGL has the front surface
// converted through the palette into RGBA here, to put onto the canvas. The
// page scales the canvas by whole multiples with crisp pixels, letterboxed
// in black. A flip
// shows it and hands the page one turn of its event loop; it does not wait
// for the page's next frame, which would hold every tick of the menu back to
// the display's refresh (60 a second cannot carry 40 ticks evenly: the menu
// ran at 35). The page paints the canvas at its next frame. Drawing straight
// onto the front surface and palette writes are shown too, at most once a
// frame.
#include "platform/video.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/shared/video_device.h"
#include "platform/web/web_backend.h"

namespace platform {
namespace {

constexpr double FrameMilliseconds = 1000.0 / 60;

static_assert(sizeof(PaletteEntry) == 4, "the page reads the palette as four bytes an entry");

struct WebVideo {
  int takesIndices = -1;            // the page draws 8-bit pixels itself (WebGL); -1 not asked yet
  std::vector<std::uint32_t> rgba;  // the converted front surface, for a page without WebGL
  double lastPresent = -1e9;        // performance.now() at the last present
  bool pending = false;             // the front surface changed since
};

VideoDevice* current = nullptr;  // the device whose front surface the page shows

// flip: 1 when a flip shows it (the page counts them: the browser test reads
// the menu's tick rate from them).
EM_JS(void, nadir_present, (const std::uint32_t* pixels, int width, int height, int flip), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, flip != 0);
});

EM_JS(void, nadir_present_indices,
      (const std::uint8_t* pixels, int pitch, int width, int height, const PaletteEntry* palette, int flip), {
  Module.page.presentIndices(HEAPU8.subarray(pixels, pixels + pitch * height), pitch, width, height,
                             HEAPU8.subarray(palette, palette + 1024), flip != 0);
});
EM_JS(int, nadir_page_takes_indices, (), { return Module.page.takesIndices() ? 1 : 0; });

WebVideo* Backend(VideoDevice* device) { return static_cast<WebVideo*>(device->backend); }

void PresentNow(VideoDevice* device, bool flip = false) {
  WebVideo* video = Backend(device);
  video->lastPresent = emscripten_get_now();
  video->pending = false;
  const Surface* front = device->front;
  if (front == nullptr || device->width <= 0) return;
  const PaletteEntry* palette = MappingPalette(device);
  if (video->takesIndices < 0) video->takesIndices = nadir_page_takes_indices();
  if (video->takesIndices == 1) {
    nadir_present_indices(front->pixels.data(), front->pitch, front->width, front->height, palette, flip ? 1 : 0);
    return;
  }
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | std::uint32_t{palette[i].blue} << 16 | std::uint32_t{palette[i].green} << 8 | palette[i].red;
  video->rgba.resize(static_cast<size_t>(front->width) * front->height);
  for (int y = 0; y < front->height; ++y) {
    const std::uint8_t* in = front->pixels.data() + static_cast<size_t>(y) * front->pitch;
    std::uint32_t* out = video->rgba.data() + static_cast<size_t>(y) * front->width;
    for (int x = 0; x < front->width; ++x) out[x] = colours[in[x]];
  }
  nadir_present(video->rgba.data(), front->width, front->height, flip ? 1 : 0);
}

void Present(VideoDevice* device, PresentKind kind) {
  WebVideo* video = Backend(device);
  switch (kind) {
    case PresentFlip:
      PresentNow(device, true);
      web::Wait(0);
      break;
    case PresentChanged:
      if (emscripten_get_now() - video->lastPresent >= FrameMilliseconds) PresentNow(device);
      else video->pending = true;
      break;
    case PresentDrawn:
      // Text on the front surface is done and the game may now be busy for
      // long (loading): let the page paint it.
      if (!video->pending) return;
      PresentNow(device);
      web::WaitForFrame();
      break;
  }
}

}  // namespace

namespace web {

void PresentPending() {
  if (current != nullptr && Backend(current)->pending &&
      emscripten_get_now() - Backend(current)->lastPresent >= FrameMilliseconds)
    PresentNow(current);
}

}  // namespace web

Result CreateVideoDevice(VideoDevice** device) {
  if (device == nullptr) return ResultInvalidArgument;
  auto* created = new VideoDevice;
  created->backend = new WebVideo;
  created->present = &Present;
  *device = created;
  return ResultOk;
}

Result SetCooperativeLevel(VideoDevice* device, WindowHandle window, std::uint32_t) {
  if (device == nullptr || window == nullptr) return ResultInvalidArgument;
  device->window = window;
  return ResultOk;
}

Result SetDisplayMode(VideoDevice* device, int width, int height, int bitsPerPixel) {
  if (Result r = CheckDisplayMode(device, width, height, bitsPerPixel); r != ResultOk) return r;
  device->width = width;
  device->height = height;
  device->bitsPerPixel = bitsPerPixel;
  current = device;
  return ResultOk;
}

Result RestoreDisplayMode(VideoDevice* device) { return device ? ResultOk : ResultInvalidArgument; }


void ReleaseVideoDevice(VideoDevice* device) {
  if (device == nullptr) return;
  DetachVideoDevice(device);
  if (current == device) current = nullptr;
  delete Backend(device);
  delete device;
}

}  // namespace platform
