// The SDL video device: the 8-bit mode is a logical screen in memory. To
// show it, the front surface is converted through the attached palette into
// one streaming texture in the window's own pixel format where the renderer
// takes it (so that SDL copies it to the window as it is, with no second
// conversion of every pixel), which the renderer scales with nearest
// sampling to the largest whole multiple that fits the window (or the
// largest size of its shape), letterboxed in black, presented with vsync
// unless the player turned it off. Drawing straight onto the front surface
// and palette writes are shown too, at most once a display refresh, but a
// text finished there is shown at once. How long the first flips take to
// present tells whether vsync paces them.
#include "platform/video.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {
namespace {

struct SdlVideo {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Window* window = nullptr;
  SDL_PixelFormat* format = nullptr;  // the texture's, which the palette lookup produces
  std::uint64_t lastPresent = 0;   // performance counter at the last present
  std::uint64_t refreshTicks = 0;  // one display refresh in counter ticks
  bool pending = false;            // the front surface changed since
  // SDL's software renderer draws into the window's own picture, which keeps
  // what it holds from one present to the next: the black of the borders
  // is drawn again only after the window's picture was made anew (a new
  // renderer, a new size, an exposure, new scaling). Any other renderer
  // clears at every present.
  bool software = false;
  bool clearNeeded = true;
  // What the texture holds: the 8-bit picture and the palette it was
  // converted through. A title menu shows the same picture frame after frame,
  // and it is not converted again.
  std::vector<std::uint8_t> uploaded;
  PaletteEntry uploadedPalette[256] = {};
  bool uploadValid = false;
};

VideoDevice* current = nullptr;  // the device whose front surface the window shows
std::vector<std::uint64_t>* presentLog = nullptr;  // LogPresentTimes

SdlVideo* Backend(VideoDevice* device) { return static_cast<SdlVideo*>(device->backend); }

void DropRenderer(SdlVideo* video) {
  video->uploadValid = false;
  if (video->texture) SDL_DestroyTexture(video->texture);
  if (video->renderer) SDL_DestroyRenderer(video->renderer);
  if (video->format) SDL_FreeFormat(video->format);
  video->format = nullptr;
  video->texture = nullptr;
  video->renderer = nullptr;
  video->window = nullptr;
}

// The texture's format: the window's own where it is a 32-bit one without
// alpha that the renderer takes, ARGB8888 (which every renderer takes)
// otherwise. A texture without alpha is copied, not blended.
Uint32 TextureFormat(SDL_Renderer* renderer, SDL_Window* window) {
  const Uint32 own = SDL_GetWindowPixelFormat(window);
  SDL_RendererInfo info;
  if (own != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(own) == 4 && !SDL_ISPIXELFORMAT_ALPHA(own) &&
      !SDL_ISPIXELFORMAT_FOURCC(own) && SDL_GetRendererInfo(renderer, &info) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == own) return own;
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

// Whether SDL's accelerated renderer draws with the processor itself
// (Mesa's llvmpipe, softpipe or swrast on a machine without a graphics
// card), by its name or the name its OpenGL context gives. It is asked on a
// hidden window of its own: the game's window made an OpenGL one would have
// its picture converted again under SDL's software renderer.
bool AcceleratedIsSoftware() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return false;
  bool software = false;
  if (SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
      software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || sdl::IsSoftwareRasterizer(info.name);
      // The OpenGL renderers leave their context current: it names what draws.
      using GetString = const unsigned char* (*)(unsigned int);
      if (!software && std::strncmp(info.name, "opengl", 6) == 0)
        if (auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
          software = sdl::IsSoftwareRasterizer(reinterpret_cast<const char*>(glGetString(0x1F01)));  // GL_RENDERER
    }
    SDL_DestroyRenderer(renderer);
  }
  SDL_DestroyWindow(probe);
  return software;
}

// The renderer the options ask for. Auto takes the accelerated one unless it
// draws with the processor itself: SDL's software renderer shows the same
// picture there for a fraction of the processor. A renderer SDL_RENDER_DRIVER
// names is taken as it is. Any renderer rather than none.
SDL_Renderer* CreateRenderer(SDL_Window* window, const WindowOptions& options) {
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = (named == nullptr || *named == '\0') &&
                        (options.renderer == RendererSoftware ||
                         (options.renderer == RendererAuto && AcceleratedIsSoftware()));
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | vsync);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer;
}

// The first present writes the renderer's memory whole: the texture, and with
// the software renderer the window's own picture. Their pages are asked for
// now, in one call each, rather than a fault at a time then.
void PopulateRendering(SdlVideo* video, SDL_Window* window, int height) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(video->texture, nullptr, &pixels, &pitch) == 0) {
    PopulatePages(pixels, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    SDL_UnlockTexture(video->texture);
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(video->renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return;
  if (SDL_Surface* surface = SDL_GetWindowSurface(window))
    PopulatePages(surface->pixels, static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h));
}

void Present(VideoDevice* device, PresentKind kind) {
  SdlVideo* video = Backend(device);
  if (video->renderer == nullptr) return;
  const std::uint64_t since = SDL_GetPerformanceCounter() - video->lastPresent;
  if (kind == PresentDrawn) {
    // Text on the front surface is done and the game may now be busy for
    // long (loading): show it now, within the refresh or not. Such texts
    // come one at a time (loading, pause, ending), never a flood to pace,
    // and waiting out the refresh would only hold the loading back.
    if (video->pending) sdl::PresentNow(device);
  } else if (kind == PresentFlip || since >= video->refreshTicks) {
    sdl::PresentNow(device);
  } else {
    video->pending = true;
  }
}

}  // namespace

namespace sdl {

bool IsSoftwareRasterizer(const char* name) {
  if (name == nullptr) return false;
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"llvmpipe", "softpipe", "swrast"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

void UploadFront(VideoDevice* device) {
  SdlVideo* video = Backend(device);
  const Surface* front = device->front;
  if (video->texture == nullptr || video->format == nullptr || front == nullptr) return;
  const PaletteEntry* palette = MappingPalette(device);
  const std::size_t bytes = static_cast<std::size_t>(front->height) * front->pitch;
  if (video->uploadValid && video->uploaded.size() == bytes && front->pixels.size() >= bytes &&
      std::memcmp(video->uploadedPalette, palette, sizeof video->uploadedPalette) == 0 &&
      std::memcmp(video->uploaded.data(), front->pixels.data(), bytes) == 0)
    return;
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = SDL_MapRGBA(video->format, palette[i].red, palette[i].green, palette[i].blue, 255);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(video->texture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < front->height; ++y) {
    const std::uint8_t* in = front->pixels.data() + static_cast<size_t>(y) * front->pitch;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
    for (int x = 0; x < front->width; ++x) out[x] = colours[in[x]];
  }
  SDL_UnlockTexture(video->texture);
  ReserveFresh(video->uploaded, bytes);
  video->uploaded.assign(front->pixels.begin(), front->pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
  std::memcpy(video->uploadedPalette, palette, sizeof video->uploadedPalette);
  video->uploadValid = true;
}

void PresentNow(VideoDevice* device) {
  SdlVideo* video = Backend(device);
  if (video->renderer == nullptr) return;
  UploadFront(device);
  if (video->clearNeeded || !video->software) {
    SDL_SetRenderDrawColor(video->renderer, 0, 0, 0, 255);
    SDL_RenderClear(video->renderer);
    video->clearNeeded = false;
  }
  if (device->front != nullptr) SDL_RenderCopy(video->renderer, video->texture, nullptr, nullptr);
  SDL_RenderPresent(video->renderer);
  video->lastPresent = SDL_GetPerformanceCounter();
  if (presentLog != nullptr) presentLog->push_back(video->lastPresent);
  video->pending = false;
}

void LogPresentTimes(std::vector<std::uint64_t>* log) { presentLog = log; }

void WindowSizeChanged() {
  if (current != nullptr) Backend(current)->clearNeeded = true;
  if (current != nullptr && Backend(current)->renderer != nullptr) PresentNow(current);
}

void RenderingChanged() {
  if (current == nullptr || Backend(current)->renderer == nullptr) return;
  SdlVideo* video = Backend(current);
  const WindowOptions& options = Options();
  SDL_RenderSetIntegerScale(video->renderer, options.fitScale ? SDL_FALSE : SDL_TRUE);
  SDL_RenderSetVSync(video->renderer, options.vsync ? 1 : 0);
  video->clearNeeded = true;
}

void WindowExposed() {
  if (current != nullptr && Backend(current)->renderer != nullptr) {
    Backend(current)->pending = true;
    Backend(current)->clearNeeded = true;
  }
}

bool PresentIsPending() { return current != nullptr && Backend(current)->pending; }

void PresentPending() {
  if (current == nullptr) return;
  SdlVideo* video = Backend(current);
  if (video->pending && SDL_GetPerformanceCounter() - video->lastPresent >= video->refreshTicks) PresentNow(current);
}

void ReleaseRendererOf(SDL_Window* window) {
  if (current != nullptr && Backend(current)->window == window && window != nullptr) DropRenderer(Backend(current));
}

}  // namespace sdl

Result CreateVideoDevice(VideoDevice** device) {
  if (device == nullptr) return ResultInvalidArgument;
  *device = nullptr;
  if (!sdl::StartVideo()) return ResultFail;
  auto* created = new VideoDevice;
  created->backend = new SdlVideo;
  created->present = &Present;
  *device = created;
  return ResultOk;
}

Result SetCooperativeLevel(VideoDevice* device, WindowHandle window, std::uint32_t) {
  if (device == nullptr || sdl::NativeWindow(window) == nullptr) return ResultInvalidArgument;
  device->window = window;
  return ResultOk;
}

Result SetDisplayMode(VideoDevice* device, int width, int height, int bitsPerPixel) {
  if (Result r = CheckDisplayMode(device, width, height, bitsPerPixel); r != ResultOk) return r;
  SDL_Window* window = sdl::NativeWindow(device->window);
  if (window == nullptr) return ResultFail;
  SdlVideo* video = Backend(device);
  DropRenderer(video);
  sdl::WaitForMixerOpeningsSdlWork();  // the renderer adds to SDL's hints
  const WindowOptions& options = sdl::Options();
  video->renderer = CreateRenderer(window, options);
  if (video->renderer == nullptr) {
    std::fprintf(stderr, "Nadir Blaze: no renderer (%s)\n", SDL_GetError());
    return ResultFail;
  }
  SDL_RenderSetLogicalSize(video->renderer, width, height);
  SDL_RenderSetIntegerScale(video->renderer, options.fitScale ? SDL_FALSE : SDL_TRUE);
  const Uint32 format = TextureFormat(video->renderer, window);
  video->texture = SDL_CreateTexture(video->renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
  video->format = video->texture ? SDL_AllocFormat(format) : nullptr;
  if (video->texture == nullptr || video->format == nullptr) {
    std::fprintf(stderr, "Nadir Blaze: no texture (%s)\n", SDL_GetError());
    DropRenderer(video);
    return ResultOutOfMemory;
  }
  PopulateRendering(video, window, height);
  SDL_RendererInfo info;
  video->software = SDL_GetRendererInfo(video->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  video->clearNeeded = true;
  video->window = window;
  SDL_DisplayMode mode;
  const int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  video->refreshTicks = SDL_GetPerformanceFrequency() / rate;
  device->width = width;
  device->height = height;
  device->bitsPerPixel = bitsPerPixel;
  current = device;
  sdl::PresentNow(device);  // black until the game draws
  return ResultOk;
}

Result RestoreDisplayMode(VideoDevice* device) {
  // The desktop's mode is never changed, so there is nothing to put back.
  return device ? ResultOk : ResultInvalidArgument;
}

void ReleaseVideoDevice(VideoDevice* device) {
  if (device == nullptr) return;
  DropRenderer(Backend(device));
  DetachVideoDevice(device);
  if (current == device) current = nullptr;
  delete Backend(device);
  delete device;
}

}  // namespace platform
