// Reports: a modal message box (it waits until closed) and the debug output
// (standard error on the SDL backend; recorded headless).
#pragma once
#include "platform/window.h"

namespace platform {

void ShowMessageBox(WindowHandle owner, const char* text, const char* caption);
void DebugOutput(const char* text);

}  // namespace platform
