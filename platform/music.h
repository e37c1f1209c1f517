// The music sequencer, driven by command strings:
//   "open FILE type sequencer alias NAME"  reads the whole file at once
//   "play NAME from 0 notify"               from the beginning
//   "play NAME notify"                      from where it stopped
//   "play NAME from 0 repeat N"             from the beginning, N more times
//   "stop NAME"                             pause, keeping the position
//   "close NAME", "close all"               stop and free
// The game uses the alias MUSIC. Only one piece sounds at a time: playing
// one stops any other. "notify" asks for MessageMusicDone to be posted to
// the notify window when the piece has finished. 0 is success; an unknown
// command, an alias not open, or a file that cannot be read answers a
// non-zero code (ResultMusic... below).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/results.h"
#include "platform/window.h"

namespace platform {

constexpr Result ResultMusicUnknownCommand = 261;  // the sequencer does not know the command
constexpr Result ResultMusicUnknownAlias = 263;    // no piece is open under that alias
constexpr Result ResultMusicNoSequencer = 266;     // no sequencer (or sound font) on this machine
constexpr Result ResultMusicCannotOpen = 275;      // the file cannot be read or is no MIDI
constexpr Result ResultMusicDuplicateAlias = 289;  // a piece is already open under that alias

Result SendMusicCommand(const char* command, WindowHandle notifyWindow);

// A piece the sequencer may read ahead, on the thread that opens the audio
// device (OpenSoundAhead, which must come after), while the window comes
// up. An open command for a file holding exactly these bytes then takes
// what that reading gave, as if it had read the file itself just then; any
// other open reads its file as ever. Headless and in the browser it does
// nothing.
void ReadMusicAhead(std::vector<std::uint8_t> piece);

// The player's music volume, 0 to 100 percent (100 at start).
void SetMusicLevel(int percent);

// Posts MessageMusicDone for a piece that has finished since the last call.
// The window's event pump calls it, so the message comes from the thread of
// the message loop.
void PollAudioEvents();

}  // namespace platform
