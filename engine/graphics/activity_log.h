// The one log of what the game showed and sounded besides its pictures:
// every sound effect that started (named by the file it was loaded from),
// every music command sent, every message box ("caption: text") and every
// debug line. The engine notes each where it hands it to the platform.
// Nothing is kept until someone wants it (a trace writer), so a game
// without one gathers nothing.
#pragma once
#include <string>
#include <vector>

struct Activity {
  std::vector<std::string> sounds;
  std::vector<std::string> music;
  std::vector<std::string> messages;
  std::vector<std::string> debug;
};

// Starts (true) or stops and empties (false) the gathering.
void KeepActivity(bool keep);
void NoteSoundStarted(const std::string& name);
void NoteMusicCommand(const char* command);
void NoteMessageBox(const char* caption, const char* text);
void NoteDebugLine(const char* text);
// What was noted since the last call; forgets it.
Activity TakeActivity();
