// The game window and its message queue: one full-screen window, a queue
// with peek, get, dispatch, wait and post, and the few messages the game acts
// on. The SDL backend turns desktop events into these messages; the headless
// backend takes them from its script.
#pragma once
#include <cstdint>

#include "platform/messages.h"

namespace platform {

// Registers the class (name and procedure). A second registration of the same
// name replaces the first.
bool RegisterWindowClass(const char* className, WindowProc proc);

// How the window shows the 640 x 480 picture: full screen, or a resizable
// window windowScale times its size (smaller on a smaller desktop); scaled
// by the largest whole multiple that fits, or (fitScale) the largest size of
// the same shape; letterboxed in black. Alt+Enter switches between full
// screen and the window at any moment. Set before the window is created;
// the headless window ignores it.
// renderer picks SDL's renderer when the window's picture is first set up
// (a RendererChoice).
enum RendererChoice : int { RendererAuto, RendererSoftware, RendererAccelerated };
struct WindowOptions {
  bool fullscreen = true;
  bool fitScale = false;
  int windowScale = 2;
  bool vsync = true;
  int renderer = RendererAuto;
};
void SetWindowOptions(const WindowOptions& options);
// The same while the window is up (the options screen): each change is
// seen at once. The headless window only keeps the last of them.
void ApplyWindowOptions(const WindowOptions& options);

// Creates the full-screen, topmost window with the caption, cursor hidden.
// Null on failure.
WindowHandle CreateGameWindow(const char* className, const char* caption);
void ShowGameWindow(WindowHandle window);

// Message queue. PeekMessage looks without removing; GetMessage removes the
// next one (waiting for it if there is none). DispatchMessage calls the
// window procedure and then the default handling: MessageClose destroys the
// window (MessageDestroy is dispatched), everything else is dropped.
bool PeekMessage(Message* message);
bool GetMessage(Message* message);
void DispatchMessage(const Message& message);
// Blocks until a message is waiting; uses no processor time meanwhile.
void WaitMessage();

void PostMessage(WindowHandle window, std::uint32_t kind, std::uint64_t param);
void PostQuitMessage(int exitCode);

// True once the desktop has asked the window to close (the close message may
// still wait in the queue): from then on, pauses end at once, and the game
// skips what only a player watching would see.
bool CloseRequested();

// Window size of the screen (the desktop on SDL, 640 x 480 headless).
int ScreenWidth();
int ScreenHeight();

}  // namespace platform
