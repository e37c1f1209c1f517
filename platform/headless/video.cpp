// The headless video device: surfaces in memory only; presenting counts,
// so a test can tell that something was shown.
#include "platform/video.h"

#include <algorithm>

#include "platform/headless/headless_state.h"

namespace platform {
namespace {

// Headless nothing ever waits to be shown, so the end of drawing shows nothing new.
void CountPresent(VideoDevice*, PresentKind kind) {
  if (kind != PresentDrawn) ++headless::TheState().presents;
}

}  // namespace

Result CreateVideoDevice(VideoDevice** device) {
  if (device == nullptr) return ResultInvalidArgument;
  *device = new VideoDevice;
  (*device)->present = &CountPresent;
  headless::TheState().videoDevices.push_back(*device);
  return ResultOk;
}

Result SetCooperativeLevel(VideoDevice* device, WindowHandle window, std::uint32_t) {
  if (device == nullptr) return ResultInvalidArgument;
  device->window = window;
  return ResultOk;
}

Result SetDisplayMode(VideoDevice* device, int width, int height, int bitsPerPixel) {
  if (Result r = CheckDisplayMode(device, width, height, bitsPerPixel); r != ResultOk) return r;
  device->width = width;
  device->height = height;
  device->bitsPerPixel = bitsPerPixel;
  return ResultOk;
}

Result RestoreDisplayMode(VideoDevice* device) { return device ? ResultOk : ResultInvalidArgument; }

void ReleaseVideoDevice(VideoDevice* device) {
  if (device == nullptr) return;
  DetachVideoDevice(device);
  auto& devices = headless::TheState().videoDevices;
  devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
  delete device;
}

}  // namespace platform
