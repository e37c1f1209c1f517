// The sequencer's command language, read the same way by every backend:
// keywords in any case, the file name of "open" taken whole (spaces and all)
// up to " type sequencer alias ", optionally in double quotes.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

enum MusicVerb { MusicVerbOpen, MusicVerbPlay, MusicVerbStop, MusicVerbClose, MusicVerbCloseAll };

struct MusicCommand {
  MusicVerb verb = MusicVerbCloseAll;
  std::string alias;  // upper case
  std::string file;   // open only
  bool fromStart = false;
  bool notify = false;
  int repeats = 0;  // play: how many times more after the first
};

// False for a text that is no command of the language.
bool ParseMusicCommand(const char* text, MusicCommand* command);

// A music file longer than this is refused unread (a device that never
// ends, say); the game's pieces are a few kilobytes.
constexpr std::size_t MaxMidiBytes = std::size_t{64} << 20;

// True when the bytes start like a standard MIDI file.
bool LooksLikeMidi(const unsigned char* data, std::size_t size);

// Reads a whole music file for "open" (a bare name that the scratch folder
// holds, such as "temp.$$$", from there): false when it cannot be read, is
// longer than MaxMidiBytes, or is no MIDI file.
bool ReadMidiFile(const std::string& name, std::vector<unsigned char>* data);

// The playing time of a standard MIDI file in seconds, through its tempo
// changes (or its SMPTE time base); -1 when the bytes are no readable MIDI.
double MidiDurationSeconds(const unsigned char* data, std::size_t size);

}  // namespace platform
