// The game window and its message queue: one full-screen window, a queue
// with peek, get, dispatch, wait and post, and the few messages the game acts
// on. The SDL backend turns desktop events into these messages; the headless
// backend takes them from its script.
#pragma once
#include <cstdint>

namespace platform {

struct Window;  // opaque; owned by the backend
using WindowHandle = Window*;

enum MessageKind : std::uint32_t {
  MessageNone = 0,
  MessageActivateApp,  // param: 1 gained the foreground, 0 lost it
  MessageKeyDown,      // param: virtual key (VirtualKeyEscape)
  MessageSetCursor,
  MessageClose,        // the window is asked to close
  MessageDestroy,      // the window is being destroyed
  MessageQuit,         // param: exit code; ends the message loop
  MessageMusicDone,    // the sequencer finished a piece ("notify")
};

constexpr std::uint32_t VirtualKeyEscape = 0x1B;
// The param of a MessageClose that the desktop sent (its close button, the
// session ending, SIGTERM); the game's own closes carry 0.
constexpr std::uint64_t CloseFromDesktop = 1;

struct Message {
  WindowHandle window = nullptr;
  std::uint32_t kind = MessageNone;
  std::uint64_t param = 0;
};

// The window procedure: answers 1 when it handled the message and the
// default handling must be skipped (only MessageSetCursor uses that).
using WindowProc = int (*)(WindowHandle window, const Message& message);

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
// seen at once. The headless window keeps them for a test to read.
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
