// The gathered reports.
#include "platform/report_log.h"

#include <utility>

namespace platform {

namespace {

// Gathers message boxes and debug output while keeping is on; turning it off discards what was
// gathered, and TakeReports hands everything over, leaving an empty set behind.
bool keeping = false;
Reports gathered;

}  // namespace

void KeepReports(bool keep) {
  keeping = keep;
  if (!keep) gathered = Reports();
}

void NoteMessageBox(const char* caption, const char* text) {
  if (keeping) gathered.messages.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
}

void NoteDebugOutput(const char* text) {
  if (keeping) gathered.debug.emplace_back(text ? text : "");
}

Reports TakeReports() { return std::exchange(gathered, Reports()); }

}  // namespace platform
