// The game window's handle and the messages of its queue: plain types and
// constants, which every layer may use (window.h has the window and the
// queue themselves).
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

}  // namespace platform
