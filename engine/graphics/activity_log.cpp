// The gathered sound starts, music commands, message boxes and debug lines.
#include "engine/graphics/activity_log.h"

#include <utility>

namespace {

bool keeping = false;
Activity gathered;

}  // namespace

// Switching off drops notes not yet taken, so call TakeActivity first; switching on again while
// gathering loses nothing.
void KeepActivity(bool keep) {
  keeping = keep;
  if (!keep) gathered = Activity();
}

void NoteSoundStarted(const std::string& name) {
  if (keeping) gathered.sounds.push_back(name);
}

void NoteMusicCommand(const char* command) {
  if (keeping) gathered.music.emplace_back(command != nullptr ? command : "");
}

// A null part counts as empty: a null caption with text "Hi" is kept as ": Hi".
void NoteMessageBox(const char* caption, const char* text) {
  if (keeping) gathered.messages.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
}

void NoteDebugLine(const char* text) {
  if (keeping) gathered.debug.emplace_back(text ? text : "");
}

// Leaves the keeping flag alone, so gathering goes on into the emptied log.
Activity TakeActivity() { return std::exchange(gathered, Activity()); }
