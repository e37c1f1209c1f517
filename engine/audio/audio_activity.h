// What the game asked of its speakers, by name: every sound effect that
// started (named by the file it was loaded from) and every music command
// sent. Nothing is kept until someone wants it (a trace writer), so a game
// without one gathers nothing.
#pragma once
#include <string>
#include <vector>

struct AudioActivity {
  std::vector<std::string> sounds;
  std::vector<std::string> music;
};

// Starts (true) or stops and empties (false) the gathering.
void KeepAudioActivity(bool keep);
void NoteSoundStarted(const std::string& name);
void NoteMusicCommand(const char* command);
// What was noted since the last call; forgets it.
AudioActivity TakeAudioActivity();
