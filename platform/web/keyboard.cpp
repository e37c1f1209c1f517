// Keyboard and mouse in the browser: the page's key events, by PC key code
// (page.js maps the page's key codes through one table), make the key state
// here; the page keeps the mouse's motion and buttons over the canvas. The
// devices themselves, and their loss with the page's focus, are shared
// (platform/shared/keyboard.cpp).
#include <emscripten.h>

#include <bitset>

#include "platform/shared/input_backend.h"
#include "platform/web/web_backend.h"

namespace platform {
namespace {

std::bitset<256> held;
KeyTaps taps;  // by PC key code

// Motion since the last read (x, y) and the buttons (left, right, middle).
EM_JS(void, nadir_read_mouse, (std::int32_t* values), {
  const m = Module.page.takeMouse();
  HEAP32.set(m, values >> 2);
});

}  // namespace

namespace web {

void NoteKey(int code, bool down) {
  if (code <= 0 || code > 255) return;
  held.set(code, down);
  taps.Note(code, down);
}

}  // namespace web

namespace backend {

void ReadKeys(std::uint8_t keys[256]) {
  web::PumpEvents();
  for (int code = 0; code < 256; ++code) keys[code] = taps.ReadsDown(code, held[code]) ? KeyDownValue : 0;
  taps.ForgetTaps();
}

void ReadMouse(MouseState* state) {
  std::int32_t values[5];
  nadir_read_mouse(values);
  state->x = values[0];
  state->y = values[1];
  for (int i = 0; i < 3; ++i) state->buttons[i] = values[2 + i] ? KeyDownValue : 0;
}

void StartMouseMotion() {
  std::int32_t values[5];
  nadir_read_mouse(values);
}

// Keys let go of in another window are never told.
void ForgetKeys() {
  held.reset();
  taps.ForgetTaps();
}

void TakeDroppedInput() { web::PumpEvents(); }

}  // namespace backend
}  // namespace platform
