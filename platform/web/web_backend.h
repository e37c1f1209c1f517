// What the browser backend's services tell each other: the event pump that
// takes the page's events into the message queue, the keys it hands the
// keyboard, and the waits that hand the thread back to the page.
// Every wait goes through Asyncify: the program's stack is put aside, the
// page runs its events, and the program carries on where it was.
// Only platform/web includes this header.
#pragma once
#include "platform/shared/message_queue.h"

namespace platform::web {

// Takes every message of the kind out of the queue (message_queue.h).
using platform::WithdrawMessages;

// Takes every waiting page event (keys, focus) into the message queue (none
// is handed to the game), and notices a piece of music that has ended.
void PumpEvents();

// A key went down or up (a PC key code).
void NoteKey(int code, bool down);

// Gives the thread to the page for the time given (0: one turn of its event
// loop), or until its next animation frame.
void Wait(double milliseconds);
void WaitForFrame();

}  // namespace platform::web

namespace platform::web {

// Shows a front surface that waits to be shown, once a frame has passed
// since the last present.
void PresentPending();

}  // namespace platform::web
