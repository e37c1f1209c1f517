// What the headless backend keeps between calls: the virtual clock, the
// keys, the scripted input, the video devices alive and the logs, and the
// message queue, which all backends share. One instance for the program; control.h reads and
// drives it.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/gamepad.h"
#include "platform/headless/control.h"
#include "platform/keyboard.h"
#include "platform/shared/message_queue.h"
#include "platform/shared/video_device.h"
#include "platform/window.h"

namespace platform::headless {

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
  WindowOptions appliedWindow;  // the last options applied while the window was up
  int windowChanges = 0;        // how many times they were
  // the message queue, which the backends share (message_queue.h)
  std::deque<Message>& queue = MessageQueue();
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

}  // namespace platform::headless
