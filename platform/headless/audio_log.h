// The headless sound log with everything a sound was started with: file
// name (as given to NameSoundBuffer), copy, pan and play flags, and the frame.
// The music commands are in control.h's MusicLog. Also a machine whose sound
// device refuses the program, so that the reports can be seen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/control.h"
#include "platform/results.h"

namespace platform::headless {

struct SoundStart {
  std::string name;          // "" when the buffer was never named
  int copy = 0;              // 0 the original buffer, 1.. its duplicates in creation order
  int pan = 0;
  std::uint32_t flags = 0;
  int frame = 0;             // CurrentFrame when it started
};

// Every sound started since start-up or the last ClearAudioLogs.
const std::vector<SoundStart>& SoundStartLog();
// Empties SoundStartLog (control.h's ClearLogs empties the others).
void ClearAudioLogs();

// What creating the sound system and setting its cooperative level answer
// from now on (a failed creation makes no system); ResultOk for both at
// start-up and until set again.
void SetSoundSystemResults(Result create, Result cooperativeLevel);

}  // namespace platform::headless
