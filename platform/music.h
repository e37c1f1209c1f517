// The music sequencer, driven by command strings: "close all",
// "open FILE type sequencer alias MUSIC", "play MUSIC from 0 notify",
// "play MUSIC notify", "stop MUSIC". 0 is success; an unknown command or
// alias answers a non-zero code. A piece that ends posts MessageMusicDone
// to the notify window.
#pragma once
#include "platform/results.h"
#include "platform/window.h"

namespace platform {

Result SendMusicCommand(const char* command, WindowHandle notifyWindow);

}  // namespace platform
