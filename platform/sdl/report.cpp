// Reports on SDL: a modal message box (also written to standard error, so
// that it is seen where no box can be shown) and debug output on standard
// error.
#include "platform/report.h"

#include <cstdio>

#include "platform/sdl/sdl_backend.h"

namespace platform {

void ShowMessageBox(WindowHandle owner, const char* text, const char* caption) {
  text = text ? text : "";
  caption = caption ? caption : "";
  std::fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, sdl::NativeWindow(owner));
}

void DebugOutput(const char* text) {
  if (text == nullptr) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace platform
