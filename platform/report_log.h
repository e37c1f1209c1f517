// The reports made while someone listens (a trace writer): every message box
// ("caption: text") and debug line, on both backends alike. Nothing is kept
// until KeepReports(true).
#pragma once
#include <string>
#include <vector>

namespace platform {

struct Reports {
  std::vector<std::string> messages;
  std::vector<std::string> debug;
};

// Starts (true) or stops and empties (false) the gathering.
void KeepReports(bool keep);
// Called by each backend's ShowMessageBox and DebugOutput.
void NoteMessageBox(const char* caption, const char* text);
void NoteDebugOutput(const char* text);
// What was noted since the last call; forgets it.
Reports TakeReports();

}  // namespace platform
