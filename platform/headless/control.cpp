// The headless control interface: scripted time, keys and window events,
// the front surface as the player would see it, and the logs.
#include "platform/headless/control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/headless/headless_state.h"
#include "platform/shared/input_backend.h"

namespace platform::headless {
namespace {

// Replaces the whole key state instead of adding to it: all 256 entries go up first, then the
// listed codes go down. Codes outside 0..255 are skipped, and an empty list releases everything.
void SetKeys(const std::vector<int>& codes) {
  State& state = TheState();
  std::memset(state.keys, 0, sizeof state.keys);
  for (int code : codes)
    if (code >= 0 && code < 256) state.keys[code] = KeyDownValue;
}

// Acts at once, whatever the frame. Escape only queues its message: the key state that ReadKeys
// copies stays as it was.
void Apply(WindowEvent event) {
  State& state = TheState();
  Window* window = GameWindow();
  switch (event) {
    case WindowEventEscape:
      state.queue.push_back(Message{window, MessageKeyDown, VirtualKeyEscape});
      break;
    case WindowEventDeactivate:
      // The input side learns of the change now, while the message waits in the queue until the
      // program takes it.
      NoteInputForeground(false);
      state.queue.push_back(Message{window, MessageActivateApp, 0});
      break;
    case WindowEventActivate:
      NoteInputForeground(true);
      state.queue.push_back(Message{window, MessageActivateApp, 1});
      break;
    case WindowEventClose:
      // Stays true after the message has been taken, until Reset.
      state.closeRequested = true;
      state.queue.push_back(Message{window, MessageClose, CloseFromDesktop});
      break;
  }
}

// Applies, in the order given, every scripted entry due by the current frame.
void ApplyDue() {
  State& state = TheState();
  auto& keys = state.keyScript;
  for (auto it = keys.begin(); it != keys.end();) {
    // An entry whose frame has already passed counts as due too.
    if (it->first <= state.frame) {
      // Each entry replaces the keys of the one before, so with {Up} and then {Left} both given
      // for frame 5, only Left is held.
      SetKeys(it->second);
      // Each entry applies once; erase hands back the next one, so the loop must not step again
      // here.
      it = keys.erase(it);
    } else {
      ++it;
    }
  }
  auto& events = state.eventScript;
  for (auto it = events.begin(); it != events.end();) {
    if (it->first <= state.frame) {
      Apply(it->second);
      // WaitForMessage advances frames until a message waits or this list is empty, so removing
      // what was applied is what lets it end.
      it = events.erase(it);
    } else {
      ++it;
    }
  }
}

// New devices are added at the back of the list, so the search runs from the back to find the
// newest one that has a front surface.
const Surface* FrontSurface() {
  const auto& devices = TheState().videoDevices;
  for (auto it = devices.rbegin(); it != devices.rend(); ++it)
    if ((*it)->front != nullptr) return (*it)->front;
  return nullptr;
}

}  // namespace

void Reset() {
  State& state = TheState();
  state.microseconds = 0;
  state.clockStep = 100;
  state.calendarSeconds = 0;
  state.frame = 0;
  std::memset(state.keys, 0, sizeof state.keys);
  state.keyScript.clear();
  state.eventScript.clear();
  ResetInputDevices();
  for (PadState& pad : state.pads) pad = PadState{};
  state.closeRequested = false;
  ForgetWindowClasses();
  // This is a reference to the queue the backends share, so messages the program posted go as
  // well.
  state.queue.clear();
  state.presents = 0;
  // An empty name makes UserFolder fall back to the scratch folder.
  for (std::string& folder : state.userFolders) folder.clear();
  ClearLogs();
}

// CalendarSeconds adds the virtual clock's whole seconds to this: 1000 set here reads as 1002 once
// the clock stands at 2,500,000.
void SetCalendarSeconds(std::int64_t seconds) { TheState().calendarSeconds = seconds; }
// At the default 100, ten reads make one millisecond; at 0 only a Pause moves the clock, so a wait
// that spins on it would not end.
void SetClockStep(std::uint64_t microseconds) { TheState().clockStep = microseconds; }
std::uint64_t VirtualMicroseconds() { return TheState().microseconds; }

void SetKeyHeld(int code, bool held) {
  if (code >= 0 && code < 256) TheState().keys[code] = held ? KeyDownValue : 0;
}
void SetKeysHeld(const std::vector<int>& codes) { SetKeys(codes); }
void ReleaseAllKeys() { SetKeys({}); }

void HoldKeysFromFrame(int frame, const std::vector<int>& codes) {
  TheState().keyScript.emplace_back(frame, codes);
  // Applied right away, so an entry for the current frame does not wait for the next AdvanceFrame.
  ApplyDue();
}

void SetPadButtons(int slot, std::uint32_t buttons) {
  if (slot < 0 || slot >= PadSlots) return;
  PadState& pad = TheState().pads[slot];
  pad.connected = true;
  pad.buttons = buttons;
  pad.stickX = pad.stickY = 0;
}

void QueueWindowEvent(WindowEvent event) { Apply(event); }

void QueueWindowEventAtFrame(int frame, WindowEvent event) {
  TheState().eventScript.emplace_back(frame, event);
  ApplyDue();
}

void AdvanceFrame() {
  ++TheState().frame;
  ApplyDue();
}

int CurrentFrame() { return TheState().frame; }

bool ReadFrontSurface(std::vector<std::uint8_t>* pixels, int* width, int* height) {
  const Surface* front = FrontSurface();
  if (front == nullptr) return false;
  if (pixels) *pixels = front->pixels;
  if (width) *width = front->width;
  if (height) *height = front->height;
  return true;
}

// On false the entries are left untouched.
bool ReadFrontPalette(PaletteEntry entries[256]) {
  const Surface* front = FrontSurface();
  if (front == nullptr || front->device == nullptr || front->device->palette == nullptr) return false;
  std::copy(front->device->palette->entries, front->device->palette->entries + 256, entries);
  return true;
}

bool SaveFrontSurface(const char* fileName) {
  const Surface* front = FrontSurface();
  if (front == nullptr || fileName == nullptr) return false;
  PaletteEntry palette[256] = {};
  // Without an attached palette the picture is written with the default mapping colours.
  if (!ReadFrontPalette(palette)) std::copy(MappingPalette(nullptr), MappingPalette(nullptr) + 256, palette);
  const std::vector<std::uint8_t> out =
      EncodeBitmap8(front->width, front->height, front->pitch, front->pixels.data(), palette);
  std::FILE* file = std::fopen(fileName, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // The file is closed even after a short write, and a failed close counts as failure because
  // buffered bytes may only be written then.
  return std::fclose(file) == 0 && written;
}

int PresentCount() { return TheState().presents; }

void MarkAllSurfacesLost() {
  for (VideoDevice* device : TheState().videoDevices)
    for (Surface* surface : device->surfaces) surface->lost = true;
}

// These are the live logs, not copies: they grow as the program runs, and ClearLogs empties them
// under the caller.
const std::vector<SoundRecord>& SoundLog() { return TheState().sounds; }
const std::vector<std::string>& MusicLog() { return TheState().music; }
const std::vector<MessageBoxRecord>& MessageBoxLog() { return TheState().boxes; }
const std::vector<std::string>& DebugLog() { return TheState().debug; }

void ClearLogs() {
  State& state = TheState();
  state.sounds.clear();
  state.music.clear();
  state.boxes.clear();
  state.debug.clear();
}

void RecordSoundStarted(const char* name, int copy, int pan, std::uint32_t flags) {
  TheState().sounds.push_back(SoundRecord{name ? name : "", copy, pan, flags, TheState().frame});
}

void RecordMusicCommand(const char* command) { TheState().music.emplace_back(command ? command : ""); }

}  // namespace platform::headless

namespace platform::headless {

// Built at the first call, so it is ready however early another file asks for it.
State& TheState() {
  static State state;
  return state;
}

}  // namespace platform::headless
