// Control of the headless backend, for tests and tools: what the desktop
// and the player would do (calendar time, keys, window events), what the
// screen shows (the front surface and its palette), and the logs of what the
// program asked for (sounds, music commands, message boxes, debug lines).
//
// A run is driven frame by frame: the replay runner scripts keys and window
// events at frame numbers, then calls AdvanceFrame between the game's
// frames; what is due at the new frame takes effect then. Everything is
// deterministic, and Reset puts it all back as at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

namespace platform::headless {

// Back to start-up: clock at 0, calendar seconds 0, frame 0, no keys, empty
// message queue and logs, no scripted input, no window class registered,
// the player's folders in the scratch folder.
// Devices and surfaces still alive stay valid.
void Reset();

// --- time --------------------------------------------------------------
void SetCalendarSeconds(std::int64_t seconds);  // what CalendarSeconds answers
// Each read of Milliseconds or Microseconds moves the virtual clock by this
// many microseconds first (default 100); a Pause moves it by its length.
void SetClockStep(std::uint64_t microseconds);
std::uint64_t VirtualMicroseconds();  // the clock without moving it

// --- keys (PC key codes, see keyboard.h) -------------------------------
void SetKeyHeld(int code, bool held);                      // now
void SetKeysHeld(const std::vector<int>& codes);           // exactly these, now
void ReleaseAllKeys();
// From the given frame on (until a later entry), exactly these keys are held.
void HoldKeysFromFrame(int frame, const std::vector<int>& codes);

// --- pads (PadButton bits, see gamepad.h) -------------------------------
// Attaches the pad of the slot (if it is not) and holds exactly these
// buttons, its stick at rest.
void SetPadButtons(int slot, std::uint32_t buttons);

// --- window events -----------------------------------------------------
enum WindowEvent {
  WindowEventEscape,      // the Escape key goes down: MessageKeyDown VirtualKeyEscape
  WindowEventDeactivate,  // MessageActivateApp 0; input is lost until acquired again
  WindowEventActivate,    // MessageActivateApp 1
  WindowEventClose,       // MessageClose from the desktop (CloseRequested is then true)
};
void QueueWindowEvent(WindowEvent event);             // into the queue now
void QueueWindowEventAtFrame(int frame, WindowEvent event);

// --- frames ------------------------------------------------------------
// Moves to the next frame and applies what is scripted for it.
void AdvanceFrame();
int CurrentFrame();

// --- the screen --------------------------------------------------------
// The front surface of the latest flip chain: false when there is none.
bool ReadFrontSurface(std::vector<std::uint8_t>* pixels, int* width, int* height);
// The palette attached to the front surface: false when none is attached.
bool ReadFrontPalette(PaletteEntry entries[256]);
// Writes the front surface with its palette as an 8-bit BMP; false on failure.
bool SaveFrontSurface(const char* fileName);
// How often the front surface was presented (flips, front-surface drawing,
// palette writes), so a test can see that something was shown.
int PresentCount();
// Marks every surface of every device lost, as the desktop does when the
// game is in the background; the game restores them.
void MarkAllSurfacesLost();

// --- the player's folders (platform/paths.h) ---------------------------
// The folders UserFolder hands out, taken as they are and made when missing.
// Until they are set (and after Reset) they lie in the scratch folder, as
// "config", "data" and "state" there, so a run touches no real home.
void SetUserFolders(const std::string& config, const std::string& data, const std::string& state);

// --- logs --------------------------------------------------------------
// Every sound started: its name, copy, pan and play flags, and the frame.
struct SoundRecord {
  std::string name;  // the name given by NameSoundBuffer ("" when none)
  int copy = 0;      // 0 the original buffer, 1.. its duplicates in creation order
  int pan = 0;
  std::uint32_t flags = 0;
  int frame = 0;     // CurrentFrame when it started
};
struct MessageBoxRecord {
  std::string caption;
  std::string text;
};
const std::vector<SoundRecord>& SoundLog();
const std::vector<std::string>& MusicLog();  // each command string as sent
const std::vector<MessageBoxRecord>& MessageBoxLog();
const std::vector<std::string>& DebugLog();  // each DebugOutput text as given
void ClearLogs();

// What creating the sound system and setting its cooperative level answer
// from now on (a failed creation makes no system): a machine whose sound
// device refuses the program, so that the reports can be seen. ResultOk for
// both at start-up and until set again.
void SetSoundSystemResults(Result create, Result cooperativeLevel);

// Called by the headless sound and music services to fill the logs.
void RecordSoundStarted(const char* name, int copy, int pan, std::uint32_t flags);
void RecordMusicCommand(const char* command);

}  // namespace platform::headless
