// The SDL video device: the 8-bit mode is a logical screen in memory. To
// show it, the front surface is converted through the attached palette into
// one streaming texture in the window's own pixel format where the renderer
// takes it (so that SDL copies it to the window as it is, with no second
// conversion of every pixel), which the renderer scales with nearest
// sampling to the largest whole multiple that fits the window (or the
// largest size of its shape), letterboxed in black, presented with vsync
// unless the player turned it off. With SDL's software renderer at a scale
// of 1 the texture is passed by: the picture is converted straight into the
// window's own, only the runs of it that changed, and only its place is
// given to the desktop (the black around it stays). Drawing straight onto
// the front surface and palette writes are shown too, at most once a
// display refresh, but a text finished there is shown at once. How long
// the first flips take to present tells whether vsync paces them.
#include "platform/video.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // What was last converted: the 8-bit picture, the palette and its colours
  // in the texture's format. A title menu shows the same picture frame after
  // frame, and it is not converted again; the colours are made anew only
  // when the palette changes.
  std::vector<std::uint8_t> uploaded;
  PaletteEntry uploadedPalette[256] = {};
  std::uint32_t colours[256] = {};
  bool coloursValid = false;
  bool uploadValid = false;  // the texture holds `uploaded`
  // With SDL's software renderer at a scale of 1 the picture is converted
  // straight into the window's own, where the renderer would have copied the
  // texture; this is the window's picture that then holds `uploaded` at
  // `directAt`, null when none does.
  SDL_Surface* directSurface = nullptr;
  int directWidth = 0, directHeight = 0, directPitch = 0;
  SDL_Point directAt = {0, 0};
};

VideoDevice* current = nullptr;  // the device whose front surface the window shows
std::vector<std::uint64_t>* presentLog = nullptr;  // LogPresentTimes

SdlVideo* Backend(VideoDevice* device) { return static_cast<SdlVideo*>(device->backend); }

void DropRenderer(SdlVideo* video) {
  video->uploadValid = false;
  video->coloursValid = false;
  video->directSurface = nullptr;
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

// The colours of the palette in the texture's format, made anew only when
// the palette changed; true when it did (every pixel is then converted anew).
bool TakeColours(SdlVideo* video, const PaletteEntry* palette) {
  if (video->coloursValid && std::memcmp(video->uploadedPalette, palette, sizeof video->uploadedPalette) == 0)
    return false;
  for (int i = 0; i < 256; ++i)
    video->colours[i] = SDL_MapRGBA(video->format, palette[i].red, palette[i].green, palette[i].blue, 255);
  std::memcpy(video->uploadedPalette, palette, sizeof video->uploadedPalette);
  video->coloursValid = true;
  return true;
}

// Whether the copy kept is of a picture the front surface's size.
bool UploadedIsFront(const SdlVideo* video, const Surface* front) {
  const std::size_t bytes = static_cast<std::size_t>(front->height) * front->pitch;
  return video->uploaded.size() == bytes && front->pixels.size() >= bytes;
}

// Makes the copy kept the front surface's size; what it held is then no
// longer known to be anywhere.
void KeepUploaded(SdlVideo* video, const Surface* front) {
  if (UploadedIsFront(video, front)) return;
  ReserveFresh(video->uploaded, static_cast<std::size_t>(front->height) * front->pitch);
  video->uploaded.assign(static_cast<std::size_t>(front->height) * front->pitch, 0);
  video->uploadValid = false;
  video->directSurface = nullptr;
}

// Whether 64 pixels are the same in the two pictures.
inline bool SameRun(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  for (int i = 16; i < 64; i += 16)
    same = _mm_and_si128(same, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
  return _mm_movemask_epi8(same) == 0xFFFF;
#else
  return std::memcmp(a, b, 64) == 0;
#endif
}

// Converts a run of pixels through the colours. Into the window's picture
// the run is written past the caches: that memory is the desktop's to read
// next, and writing it as usual would first fetch each line from wherever
// the desktop's process left it (three times as slow, depending on which
// core that process ran).
inline void ConvertRun(const std::uint8_t* in, const std::uint32_t* colours, std::uint32_t* out, int count,
                       bool pastCaches) {
  int i = 0;
#if defined(__SSE2__)
  if (pastCaches && (reinterpret_cast<std::uintptr_t>(out) & 15) == 0)
    for (; i + 4 <= count; i += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_setr_epi32(static_cast<int>(colours[in[i]]), static_cast<int>(colours[in[i + 1]]),
                                      static_cast<int>(colours[in[i + 2]]), static_cast<int>(colours[in[i + 3]])));
#else
  (void)pastCaches;
#endif
  for (; i < count; ++i) out[i] = colours[in[i]];
}

// Converts the front surface through the colours into 32-bit rows `pitch`
// bytes apart, and brings the copy kept (`kept`, laid out as the front
// surface) up to date. With `all` false the destination holds the
// conversion of `kept` already, and a run of 64 pixels the front surface has
// unchanged is left as it is: a stage's panels and a menu's still parts
// are not converted again.
void ConvertChanged(const Surface* front, const std::uint32_t* colours, std::uint8_t* kept, void* pixels, int pitch,
                    bool all, bool pastCaches) {
  constexpr int Run = 64;
  for (int y = 0; y < front->height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * front->pitch;
    const std::uint8_t* in = front->pixels.data() + row;
    std::uint8_t* was = kept + row;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch);
    int x = 0;
    for (; x + Run <= front->width; x += Run) {
      if (!all && SameRun(in + x, was + x)) continue;
      ConvertRun(in + x, colours, out + x, Run, pastCaches);
      std::memcpy(was + x, in + x, Run);
    }
    ConvertRun(in + x, colours, out + x, front->width - x, pastCaches);
    std::memcpy(was + x, in + x, static_cast<std::size_t>(front->width - x));
  }
#if defined(__SSE2__)
  if (pastCaches) _mm_sfence();  // all of it written before the desktop reads it
#endif
}

// The window's own picture when the picture goes there 1:1: SDL's software
// renderer, a scale of 1, the window's picture in the texture's format and
// big enough for the picture where the renderer places it. Null otherwise:
// the texture and the renderer show it.
SDL_Surface* DirectSurface(SdlVideo* video, const Surface* front) {
  if (!video->software || front == nullptr || video->format == nullptr || video->window == nullptr) return nullptr;
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(video->renderer, &scaleX, &scaleY);
  if (scaleX != 1.0f || scaleY != 1.0f) return nullptr;
  SDL_Rect viewport;
  SDL_RenderGetViewport(video->renderer, &viewport);
  SDL_Surface* surface = SDL_GetWindowSurface(video->window);
  if (surface == nullptr || surface->format->format != video->format->format || viewport.x < 0 || viewport.y < 0 ||
      viewport.w != front->width || viewport.h != front->height || viewport.x + front->width > surface->w ||
      viewport.y + front->height > surface->h || SDL_MUSTLOCK(surface))
    return nullptr;
  return surface;
}

// Shows the front surface by converting what changed of it straight into
// the window's picture: black around it when that picture is new (or the
// window was uncovered), then the picture's place alone given to the
// desktop while the black around it stays as it was.
void PresentDirect(SdlVideo* video, VideoDevice* device, SDL_Surface* surface) {
  const Surface* front = device->front;
  SDL_Rect viewport;
  SDL_RenderGetViewport(video->renderer, &viewport);
  const bool newColours = TakeColours(video, MappingPalette(device));
  KeepUploaded(video, front);
  const bool cleared = video->clearNeeded || video->directSurface != surface || video->directWidth != surface->w ||
                       video->directHeight != surface->h || video->directPitch != surface->pitch ||
                       video->directAt.x != viewport.x || video->directAt.y != viewport.y;
  if (cleared) SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
  auto* at = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(viewport.y) * surface->pitch +
             static_cast<std::size_t>(viewport.x) * 4;
  ConvertChanged(front, video->colours, video->uploaded.data(), at, surface->pitch, cleared || newColours, true);
  video->clearNeeded = false;
  video->uploadValid = false;  // the texture holds something older
  video->directSurface = surface;
  video->directWidth = surface->w;
  video->directHeight = surface->h;
  video->directPitch = surface->pitch;
  video->directAt = {viewport.x, viewport.y};
  const SDL_Rect picture{viewport.x, viewport.y, front->width, front->height};
  if (cleared) SDL_UpdateWindowSurface(video->window);
  else SDL_UpdateWindowSurfaceRects(video->window, &picture, 1);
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
  const bool newColours = TakeColours(video, MappingPalette(device));
  if (!newColours && UploadedIsFront(video, front) &&
      std::memcmp(video->uploaded.data(), front->pixels.data(), video->uploaded.size()) == 0)
    return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(video->texture, nullptr, &pixels, &pitch) != 0) return;
  KeepUploaded(video, front);
  // A locked texture's old pixels are not to be read or kept: all of it.
  ConvertChanged(front, video->colours, video->uploaded.data(), pixels, pitch, true, false);
  SDL_UnlockTexture(video->texture);
  video->uploadValid = true;
}

void PresentNow(VideoDevice* device) {
  SdlVideo* video = Backend(device);
  if (video->renderer == nullptr) return;
  if (SDL_Surface* surface = DirectSurface(video, device->front)) {
    PresentDirect(video, device, surface);
  } else {
    UploadFront(device);
    if (video->clearNeeded || !video->software) {
      SDL_SetRenderDrawColor(video->renderer, 0, 0, 0, 255);
      SDL_RenderClear(video->renderer);
      video->clearNeeded = false;
    }
    if (device->front != nullptr) SDL_RenderCopy(video->renderer, video->texture, nullptr, nullptr);
    SDL_RenderPresent(video->renderer);
    video->directSurface = nullptr;  // the texture now holds the picture, the window's picture another
  }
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
