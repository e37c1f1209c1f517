// Reports in the browser: a message box is an overlay on the page with an OK
// button, and the program waits until it is closed (also written to the
// console, as the desktop game writes it to standard error); debug output
// goes to standard error, which the page's console shows.
#include "platform/report.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/web/web_backend.h"

namespace platform {
namespace {

EM_JS(void, nadir_show_message, (const char* caption, const char* text), {
  Module.page.showMessage(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(int, nadir_message_open, (), { return Module.page.messageOpen() ? 1 : 0; });

}  // namespace

void ShowMessageBox(WindowHandle, const char* text, const char* caption) {
  text = text ? text : "";
  caption = caption ? caption : "";
  std::fprintf(stderr, "%s: %s\n", caption, text);
  nadir_show_message(caption, text);
  while (nadir_message_open()) web::Wait(50);
}

void DebugOutput(const char* text) {
  if (text == nullptr) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace platform
