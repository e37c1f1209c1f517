// The gathered sound starts and music commands.
#include "engine/audio/audio_activity.h"

#include <utility>

namespace {

// Notes pile up in one shared record only while gathering is on; taking them moves the lists out
// and leaves empty ones, without changing whether gathering goes on.
bool keeping = false;
AudioActivity gathered;

}  // namespace

void KeepAudioActivity(bool keep) {
  keeping = keep;
  if (!keep) gathered = AudioActivity();
}

void NoteSoundStarted(const std::string& name) {
  if (keeping) gathered.sounds.push_back(name);
}

void NoteMusicCommand(const char* command) {
  if (keeping) gathered.music.emplace_back(command != nullptr ? command : "");
}

AudioActivity TakeAudioActivity() { return std::exchange(gathered, AudioActivity()); }
