// What the headless backend keeps between calls: the virtual clock, the
// keys, the message queue and windows, the scripted input, the devices
// alive and the logs. One instance for the program; control.h reads and
// drives it.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gamepad.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"
#include "platform/video_device.h"
#include "platform/window.h"

namespace platform {

struct Window {
  std::string className;
  WindowProc proc = nullptr;
  bool destroyed = false;
};

namespace headless {

struct State {
  // time
  std::uint64_t microseconds = 0;
  std::uint64_t clockStep = 100;
  std::int64_t calendarSeconds = 0;
  // input
  int frame = 0;
  std::uint8_t keys[256] = {};
  std::vector<std::pair<int, std::vector<int>>> keyScript;  // (frame, keys held), in order given
  std::vector<std::pair<int, WindowEvent>> eventScript;     // (frame, event), in order given
  PadState pads[PadSlots];
  bool closeRequested = false;  // the desktop asked the window to close
  // windows and messages
  std::map<std::string, WindowProc> classes;
  std::vector<std::unique_ptr<Window>> windows;  // every window made; kept while the program runs
  std::deque<Message> queue;
  // video
  std::vector<VideoDevice*> videoDevices;
  int presents = 0;
  // the player's folders (empty: in the scratch folder)
  std::string userFolders[3];
  // logs
  std::vector<SoundRecord> sounds;
  std::vector<std::string> music;
  std::vector<MessageBoxRecord> boxes;
  std::vector<std::string> debug;
};

State& TheState();

// The window scripted events are sent to: the latest one not destroyed.
Window* GameWindow();

}  // namespace headless
}  // namespace platform
