// The SDL scancode table gives the PC key codes the game is written against.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_backend.h"

namespace {

TEST(SdlKeyTable, GameKeysGiveTheirPcCodes) {
  const struct {
    SDL_Scancode scancode;
    int code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_W, 0x11},      {SDL_SCANCODE_S, 0x1F},
      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_D, 0x20},      {SDL_SCANCODE_X, 0x2D},
      {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_KP_2, 0x50},   {SDL_SCANCODE_KP_4, 0x4B},
      {SDL_SCANCODE_KP_6, 0x4D},   {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::sdl::PcKeyCode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
}

TEST(SdlKeyTable, EveryCodeHasAName) {
  // Each code the table gives can be written in an input file, and keys the
  // table does not know read as nothing.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const int code = platform::sdl::PcKeyCode(scancode);
    if (code != 0) {
      EXPECT_NE(platform::KeyName(code), nullptr) << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    }
  }
  EXPECT_EQ(platform::sdl::PcKeyCode(SDL_SCANCODE_UNKNOWN), 0);
}

}  // namespace
