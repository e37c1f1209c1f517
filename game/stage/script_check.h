// The stage author's check of a script: it is read exactly as the game reads
// it, and then looked over for what the game accepts but will not do as the
// author probably meant (a stalled or endless timetable, numbers that name
// nothing, missing pictures). Used by the nadir-script tool.
#pragma once
#include <string>
#include <vector>

struct ScriptCheck {
  // 1: the script reads; 0: it does not (error holds the first error).
  int readable = 0;
  // "FILE:LINE:COLUMN: message" of the first error.
  std::string error;
  // "FILE:LINE:COLUMN: warning: message", in file order.
  std::vector<std::string> warnings;
  // The summary lines of a readable script.
  std::vector<std::string> summary;
};

// Reads and checks the script at path; picture files are looked for in the
// script's own folder, then in the data folder when one is given.
ScriptCheck CheckScript(const std::string& path, const std::string& dataFolder = std::string());
// The same for a script's text in memory: path names it in the messages and
// its folder is where pictures are looked for first.
ScriptCheck CheckScriptText(const std::string& text, const std::string& path,
                            const std::string& dataFolder = std::string());

// Where a picture the script names is found, as CheckScript looks: beside
// the script, then in the data folder; "" when in neither.
std::string ScriptPicturePath(const std::string& scriptPath, const std::string& dataFolder,
                              const std::string& name);

struct ScriptEvent;

// The timetable followed from the start of the lead-in, as the stage's event
// step follows it.
struct TimetableWalk {
  bool hasEnd = false;      // an END event is listed
  bool reachesEnd = false;  // and the timetable gets to it
  int endFrame = 0;         // the frame END names
  int endEvent = -1;        // its index
  int stallEvent = -1;      // the first event that can never fire, or -1
  int stallAfterWrap = -1;  // without END: where the round after the wrap stalls
};
TimetableWalk WalkTimetable(const ScriptEvent* events, int count);
