// Headless reports: message boxes close at once and, like debug lines, are
// kept in the logs of control.h.
#include "platform/report.h"

#include "platform/headless/headless_state.h"

namespace platform {

void ShowMessageBox(WindowHandle, const char* text, const char* caption) {
  headless::TheState().boxes.push_back(headless::MessageBoxRecord{caption ? caption : "", text ? text : ""});
}

void DebugOutput(const char* text) {
  headless::TheState().debug.emplace_back(text ? text : "");
}

}  // namespace platform
