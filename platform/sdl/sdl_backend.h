// What the SDL backend's services tell each other: the native window of a
// game window, the event pump that turns desktop events into messages, the
// keys it hands the keyboard, and the video device's presenting.
// Only platform/sdl and its own tests and benchmarks include this header.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/shared/message_queue.h"
#include "platform/shared/video_device.h"
#include "platform/window.h"

namespace platform::sdl {

// Starts SDL's video, events and timer once; false when there is no display.
bool StartVideo();
bool VideoStarted();

SDL_Window* NativeWindow(WindowHandle window);
// How the window shows the picture (SetWindowOptions).
const WindowOptions& Options();

// Takes back every message of that kind still waiting in the queue (message_queue.h).
using platform::WithdrawMessages;

// Takes every waiting desktop event into the message queue (none is handed
// to the game) and shows a front surface that waits to be shown.
void PumpEvents();

// Video: shows a front surface still waiting to be shown, when a refresh has
// passed since the last present; the window is about to go, so the renderer
// must go first; present now; and convert and upload the front surface into
// the texture without showing it (what a benchmark measures).
void PresentPending();
bool PresentIsPending();
void ReleaseRendererOf(SDL_Window* window);
void PresentNow(VideoDevice* device);
void UploadFront(VideoDevice* device);
// While given a log, every present appends the performance counter
// (SDL_GetPerformanceCounter) at its end to it; null stops it. For a
// benchmark's present intervals: the game never sets one.
void LogPresentTimes(std::vector<std::uint64_t>* log);
// Whether a renderer's or OpenGL's name is that of a rasterizer that draws
// with the processor (llvmpipe, softpipe, swrast; any case).
bool IsSoftwareRasterizer(const char* name);

// The PC key code of an SDL scancode, 0 for a key the table does not have.
int PcKeyCode(int scancode);

// Keyboard: a key went down or up (so that a tap between two reads still
// counts at the next one, and a key pressed while input is dropped, or
// hidden, stays unseen until released: input_device.h).
void NoteKey(int scancode, bool down, bool hide = false);
// Pads: an SDL event about a game controller (attached, taken away, a button).
void NotePadEvent(const SDL_Event& event);

// Video: switch between full screen and the window, keeping the picture;
// the window's size changed (show the picture again now); the desktop
// uncovered or resized the window (show it again at the next present due,
// so that the events a window's coming up brings cost one present at most).
void ToggleFullscreen();
void WindowSizeChanged();
// The scaling and vsync of the options took anew by the renderer.
void RenderingChanged();
void WindowExposed();

}  // namespace platform::sdl
