// The video device in the browser: the 8-bit mode is a logical screen in
// memory. To show it, the front surface is converted through the attached
// palette into RGBA and put onto the page's 640 x 480 canvas, which the page
// scales by whole multiples with crisp pixels, letterboxed in black. A flip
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

struct WebVideo {
  std::vector<std::uint32_t> rgba;  // the converted front surface
  double lastPresent = -1e9;        // performance.now() at the last present
  bool pending = false;             // the front surface changed since
};

VideoDevice* current = nullptr;  // the device whose front surface the page shows

// flip: 1 when a flip shows it (the page counts them: the browser test reads
// the menu's tick rate from them).
EM_JS(void, nadir_present, (const std::uint32_t* pixels, int width, int height, int flip), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, flip != 0);
});

WebVideo* Backend(VideoDevice* device) { return static_cast<WebVideo*>(device->backend); }

void PresentNow(VideoDevice* device, bool flip = false) {
  WebVideo* video = Backend(device);
  video->lastPresent = emscripten_get_now();
  video->pending = false;
  const Surface* front = device->front;
  if (front == nullptr || device->width <= 0) return;
  const PaletteEntry* palette = MappingPalette(device);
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
