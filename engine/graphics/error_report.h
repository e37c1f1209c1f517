// Tells the player that the video or the sound device refused the engine:
// the failing result code is named in a modal message box ("Error"), then
// the message loop is asked to end the program. The reporters return to
// their caller; the program ends when the loop takes the quit request.
#pragma once
#include <cstdint>

#include "platform/results.h"
#include "platform/window.h"

// The name of a video result code ("DDERR_SURFACELOST"), "Unknown Error"
// for a code not in the table.
const char* DirectDrawErrorName(platform::Result result);
// The name of a sound result code ("DSERR_BUFFERLOST"), "Unknown Error"
// for a code not in the table.
const char* DirectSoundErrorName(platform::Result result);

// "DirectDraw Error <name>" in a box owned by window, then the quit request.
void ReportDirectDrawError(platform::Result result, platform::WindowHandle window);
// "DirectSound Error <name>" in a box owned by window, then the quit request.
void ReportDirectSoundError(platform::Result result, platform::WindowHandle window);

// A modal message box and a debug line, as every report of the engine and
// the game makes them: noted in the activity log (activity_log.h), then
// shown by the platform.
void ShowReport(platform::WindowHandle owner, const char* text, const char* caption);
void DebugReport(const char* text);

// The rows of both tables, for whoever needs to walk them.
struct ErrorName {
  std::uint32_t code;
  const char* name;
};
extern const ErrorName DirectDrawErrors[];
extern const int DirectDrawErrorCount;  // 100
extern const ErrorName DirectSoundErrors[];
extern const int DirectSoundErrorCount;  // 15
