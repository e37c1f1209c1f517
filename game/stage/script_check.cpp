// The script checker: the reader's verdict, then the author's warnings.
#include "game/stage/script_check.h"

#include <cstdio>
#include <set>
#include <string>

#include "engine/graphics/bitmap_loader.h"
#include "game/stage/stage.h"
#include "game/enemies/enemy.h"
#include "game/stage/stage_script.h"
#include "platform/files.h"

namespace {

std::string Where(const std::string& path, int line, int column) {
  return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// "picture 5" or "pictures 4, 12": the needed pictures (counted from 1)
// beyond the have the script gives; empty when none is missing.
std::string Missing(const std::vector<int>& needed, int have) {
  // The needed numbers are indexes from 0, so k is present when k < have, and the text adds 1.
  // With have = 4, {3, 11} gives "picture 12" and {4, 11} gives "pictures 5, 12".
  std::string list;
  int missing = 0;
  for (int k : needed) {
    if (k < have) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(k + 1);
    ++missing;
  }
  if (missing == 0) return "";
  return (missing == 1 ? "picture " : "pictures ") + list;
}

// The slash is kept so that a file name can be appended directly: "stages/one.txt" gives
// "stages/". A bare file name gives "", which leaves the appended name relative.
std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Scroll speeds beyond this many pixels a frame race the background past.
constexpr int ScrollLimit = 16;

std::string Seconds(long long frames) {
  char text[32];
  // Three significant digits: 32.54 prints as 32.5. The division is done in double, so part
  // seconds are not lost.
  std::snprintf(text, sizeof text, "%.3g", frames / static_cast<double>(StageFramesPerSecond));
  return text;
}

}  // namespace

// Follows the clock through the events in listed order, without sorting them, and stops at the
// first stall or at END. Only a list that has neither gets the second pass, which stands for the
// round after the wrap.
TimetableWalk WalkTimetable(const ScriptEvent* events, int count) {
  TimetableWalk walk;
  for (int i = 0; i < count; ++i) {
    // The whole list is scanned first because the walk below can return early. An END listed
    // behind a stall therefore leaves hasEnd true and reachesEnd false, and the caller can tell
    // that from a missing END.
    if (events[i].type == EventEnd) walk.hasEnd = true;
  }
  // The clock when each event becomes the next one: the frame of the event
  // before it (the lead-in's start for the first).
  long long clock = -LeadInFrames;
  for (int i = 0; i < count; ++i) {
    // An event is stalled when its frame has already passed as it becomes the next one. Frames 0,
    // 100, 50 stall at index 2, because 50 is below 100. Equal frames pass, so several events may
    // share one.
    if (events[i].frame < clock) {
      walk.stallEvent = i;
      return walk;
    }
    clock = events[i].frame;
    if (events[i].type == EventEnd) {
      walk.reachesEnd = true;
      walk.endFrame = events[i].frame;
      walk.endEvent = i;
      return walk;
    }
  }
  // The wrap sets the clock to 0 and the timetable goes round again.
  clock = 0;
  // The first pass has shown that the frames never fall, so only event 0 can fail here, and it
  // does when its frame is negative. Frames -50, 10 pass the first round from the lead-in but give
  // stallAfterWrap = 0.
  for (int i = 0; i < count; ++i) {
    if (events[i].frame < clock) {
      walk.stallAfterWrap = i;
      break;
    }
    clock = events[i].frame;
  }
  return walk;
}

std::string ScriptPicturePath(const std::string& scriptPath, const std::string& dataFolder,
                              const std::string& name) {
  // The script's own folder wins when both folders hold a file of that name. The result is ""
  // rather than a guessed path, and Check takes that as the sign of a missing picture.
  std::string beside = FolderOf(scriptPath) + name;
  if (platform::PathExists(beside)) return beside;
  if (!dataFolder.empty()) {
    // The separator is added only when dataFolder lacks one, so "data" and "data/" give the same
    // path. back() needs the non-empty test above.
    std::string inData = dataFolder + (dataFolder.back() == '/' ? "" : "/") + name;
    if (platform::PathExists(inData)) return inData;
  }
  return "";
}

namespace {

// Shared by both public entry points. A null text means the script is read from path; otherwise
// text is parsed and path only supplies the message prefix and the folder for pictures. The checks
// run on a local Stage that the reader fills, together with the reader's notes, which hold the
// line and column of each item.
ScriptCheck Check(const std::string* text, const std::string& path, const std::string& dataFolder) {
  ScriptCheck check;
  StageScript reader;
  reader.noteLeftovers = true;
  // Pictures found nowhere else are looked for beside the script again,
  // never in the folder the checker runs in.
  reader.dataFolder = dataFolder.empty() ? platform::FolderOf(path) : dataFolder;
  Stage stage;
  // A result of 0 ends the check at once: readable stays 0, and warnings and summary stay empty,
  // since the stage's contents cannot be relied on after a failed read.
  if ((text != nullptr ? reader.ReadText(*text, &stage, path) : reader.Read(path.c_str(), &stage)) == 0) {
    check.error = Where(path, reader.error.line, reader.error.column) + reader.error.Message();
    return check;
  }
  check.readable = 1;
  // at supplies the position and message the text, so each warning carries the same
  // "path:line:column: warning: " prefix.
  auto warn = [&](const StageScript::Note& at, const std::string& message) {
    check.warnings.push_back(Where(path, at.line, at.column) + "warning: " + message);
  };

  // Pictures: beside the script, then in the data folder.
  for (int section = 0; section < 4; ++section) {
    for (const StageScript::Note& note : reader.pictureNotes[section]) {
      // A file that is absent and one that is present but does not load get different warnings, as
      // the author has to mend different things.
      std::string found = ScriptPicturePath(path, dataFolder, note.keyword);
      if (found.empty()) {
        warn(note, "picture file \"" + note.keyword + "\" does not exist beside the script" +
                       (dataFolder.empty() ? std::string(" (name the data folder with --data DIR)")
                                           : " or in the data folder " + dataFolder));
      } else if (!LoadPackedPicture(found.c_str())) {
        warn(note, "\"" + note.keyword + "\" is no picture file (a packed bitmap, as nadir-pack makes one): it shows nothing");
      }
    }
  }

  // Text where a number belongs: the game reads it as 0.
  for (const StageScript::Note& note : reader.nonNumbers) {
    warn(note, "\"" + note.keyword + "\" is read as " + note.what + ", but it is no number: it counts as 0");
  }
  for (const StageScript::Note& note : reader.partNumbers) {
    warn(note, "\"" + note.keyword + "\" is read as " + note.what + ", " +
                   std::to_string(NumberOf(note.keyword.c_str())) + ": the text after the number is ignored");
  }

  // Definitions.
  for (int i = 0; i < stage.enemyDefCount && i < static_cast<int>(reader.definitionNotes.size()); ++i) {
    // Definition i is paired with note i. The loop stops at the shorter of the two lists, so the
    // note lookup stays in range.
    const EnemyDef& def = stage.enemyDefs[i];
    const StageScript::Note& note = reader.definitionNotes[i];
    std::string name = "definition " + std::to_string(i + 1) + ": ";
    if (def.kind == 0) {
      warn(note, name + "movement \"" + note.keyword +
                     "\" is none of NORMAL, TRACE and GUIDED: its enemies are never created");
      // No enemy of this definition will exist, so the remaining tests would only add noise to the
      // one warning that matters.
      continue;
    }
    // def.image counts from 0 while the message counts from 1, as the author does. With 4 enemy
    // pictures, an image of 4 is reported as picture 5.
    if (def.image < 0 || def.image >= stage.enemyImages.count) {
      warn(note, name + "picture " + std::to_string(def.image + 1) + " is not among the " +
                     std::to_string(stage.enemyImages.count) +
                     " enemy pictures: its enemies are never created");
    }
    if (def.kind == MovementTrace && def.pointCount < 2) {
      warn(note, name + "a TRACE path needs at least 2 points: its enemies are never created");
    }
    if (def.firePattern < 1 || def.firePattern > Enemy::FirePatternCount) {
      warn(note, name + "fire pattern " + std::to_string(def.firePattern) +
                     " is none of 1 to 19: its enemies never fire");
    }
    if (def.hitPoints < 1) {
      warn(note, name + "hit points " + std::to_string(def.hitPoints) +
                     " are below 1: the first hit destroys its enemies");
    }
    // Speed 0 from a start above the top edge: the enemy waits there unseen.
    if (def.speedCount >= 1 && def.speeds[0] == 0 && def.pointValues >= 2 && def.points[1] <= 0) {
      // points[1] is the start's height, and it is read only after pointValues shows that two
      // values are there. A height of exactly 0 counts as above the edge too.
      warn(note, name + "speed 0 from a start above the top edge: its enemies never come into view, "
                        "and the stage cannot be cleared while one waits there");
    }
    // Shots and enemies are tested against separate picture lists, so one pattern can earn both
    // warnings. An empty string from Missing means that nothing is lacking.
    const FirePatternFacts needs = FirePatternFactsOf(def.firePattern);
    std::string shots = Missing(needs.shots, stage.enemyShotImages.count);
    std::string enemies = Missing(needs.enemies, stage.enemyImages.count);
    std::string pattern = "fire pattern " + std::to_string(def.firePattern);
    if (!shots.empty()) {
      warn(note, name + pattern + " needs enemy shot " + shots + " (counted from 1), but the script gives " +
                     std::to_string(stage.enemyShotImages.count));
    }
    if (!enemies.empty()) {
      warn(note, name + pattern + " needs enemy " + enemies + " (counted from 1), but the script gives " +
                     std::to_string(stage.enemyImages.count));
    }
  }

  // Events.
  int count = stage.eventCount;
  int bosses = 0;
  for (int i = 0; i < count && i < static_cast<int>(reader.eventNotes.size()); ++i) {
    const ScriptEvent& event = stage.events[i];
    const StageScript::Note& note = reader.eventNotes[i];
    std::string name = "event " + std::to_string(i + 1) + ": ";
    // The counter goes up only for BOSS events, because && skips the right side for others.
    // Comparing with exactly 2 gives one warning however many more bosses follow.
    if (event.type == EventBoss && ++bosses == 2) {
      warn(note, name + "a second BOSS: only the first gets the WARNING; this one appears as an ENEMY does");
    }
    // param names a definition counted from 1. With 3 definitions, 0 and 4 are reported while 1 to
    // 3 pass. The tests from here on form one chain, so an event gets at most one of their
    // warnings; the BOSS warning above is separate.
    if ((event.type == EventEnemy || event.type == EventBoss) &&
        (event.param < 1 || event.param > stage.enemyDefCount)) {
      warn(note, name + note.keyword + " " + std::to_string(event.param) + " names no definition (there are " +
                     std::to_string(stage.enemyDefCount) + "): it creates nothing");
    } else if (event.type == EventItem && (event.param < 0 || event.param > 5)) {
      // Items count from 0, unlike definitions, so 0 is a valid number here.
      warn(note, name + "ITEM " + std::to_string(event.param) + " is not an item from 0 to 5: it creates nothing");
    } else if (event.type == EventScroll && (event.param > ScrollLimit || event.param < -ScrollLimit)) {
      // The limit itself is allowed in both directions: 16 and -16 pass, 17 and -17 are reported.
      warn(note, name + "SCROLL " + std::to_string(event.param) + " is beyond " + std::to_string(ScrollLimit) +
                     " pixels a frame either way: the background races past");
    } else if (event.type < EventEnemy || event.type > EventBoss) {
      // Events from cutOffEvent on were not fully read, so their type may be just a missing value.
      // They are left to the cut-off warning further down, which covers them together. A negative
      // cutOffEvent means that no event was cut off.
      if (reader.cutOffEvent < 0 || i < reader.cutOffEvent) {
        warn(note, name + "type \"" + note.keyword + "\" is none of ENEMY, BOSS, ITEM, END and SCROLL: it does nothing");
      }
    }
  }
  TimetableWalk walk = WalkTimetable(stage.events.get(), count);
  // An index without a note gives a blank one, so a timetable warning is still issued, only
  // without a real position.
  auto eventNote = [&](int i) {
    return i < static_cast<int>(reader.eventNotes.size()) ? reader.eventNotes[i] : StageScript::Note{};
  };
  if (walk.stallEvent >= 0) {
    int i = walk.stallEvent;
    // The first event has no predecessor to name, so it is measured against the lead-in's start.
    // For i > 0 the event before it set the clock, and its frame is the one passed.
    std::string before = i == 0 ? "the start of the lead-in at frame -300"
                                : "frame " + std::to_string(stage.events[i - 1].frame) + " of the event before it";
    warn(eventNote(i), "event " + std::to_string(i + 1) + " at frame " + std::to_string(stage.events[i].frame) +
                           " is listed after " + before + ": the timetable stalls here and no later event fires");
  }
  if (!walk.hasEnd) {
    // The warning points at the last event, the place where the author would add END. An empty
    // timetable has no such place and gets a blank note.
    StageScript::Note at = count > 0 ? eventNote(count - 1) : StageScript::Note{};
    warn(at, "no END event: the timetable repeats for ever and the stage never clears");
    if (walk.stallEvent < 0 && walk.stallAfterWrap >= 0) {
      int i = walk.stallAfterWrap;
      warn(eventNote(i), "event " + std::to_string(i + 1) + " at frame " + std::to_string(stage.events[i].frame) +
                             " is before frame 0: after the first round the timetable stalls here");
    }
  }

  // Both conditions matter: END must be reached, and nothing may be listed after it. With 5 events
  // this is an END at index 4.
  if (walk.reachesEnd && walk.endEvent == count - 1) {
    warn(eventNote(walk.endEvent),
         "event " + std::to_string(walk.endEvent + 1) +
             ": END is the last event, so the clock still returns to 0 after it and \"Scv\" sounds again "
             "3 frames later; an event listed after END at a later frame (it never fires) keeps the clock going");
  }

  // Definitions that no event names.
  std::vector<bool> used(stage.enemyDefCount > 0 ? stage.enemyDefCount : 0, false);
  // This goes over the full event count, not just the events with notes, so that a use is not
  // overlooked. The range test in the condition keeps param - 1 inside the vector: with 3
  // definitions, param 3 marks index 2.
  for (int i = 0; i < count; ++i) {
    const ScriptEvent& event = stage.events[i];
    if ((event.type == EventEnemy || event.type == EventBoss) && event.param >= 1 && event.param <= stage.enemyDefCount)
      used[event.param - 1] = true;
  }
  for (int i = 0; i < stage.enemyDefCount && i < static_cast<int>(reader.definitionNotes.size()); ++i) {
    if (!used[i]) warn(reader.definitionNotes[i], "definition " + std::to_string(i + 1) + " is used by no ENEMY event");
  }

  // A file that ends too soon, or goes on after the counted events.
  if (reader.cutOffSeen) {
    std::string what = reader.cutOff.what.empty() ? "" : " (where " + reader.cutOff.what + " belongs)";
    std::string which;
    // The count is added only when the file ended within the events. With 10 counted events and
    // cutOffEvent 7, the text says 3 of the 10, the event that was broken off included.
    if (reader.cutOffEvent >= 0) {
      which = ": " + std::to_string(count - reader.cutOffEvent) + " of the " + std::to_string(count) +
              " counted events are cut off or missing, and what is missing reads as 0; is the Count too large?";
    }
    warn(reader.cutOff, "the file ends inside " + reader.cutOff.keyword + what + which);
  }
  // This is the opposite of the cut-off case: the file holds more than the Count announced. The
  // warning stands at the first leftover and gives the number of lines, not of tokens.
  if (reader.leftoverTokens > 0) {
    warn(reader.leftover, std::to_string(reader.leftoverLines) + (reader.leftoverLines == 1 ? " line" : " lines") +
                              " after the " + std::to_string(count) +
                              " counted events are never read; is the event Count too small?");
  }

  // The summary.
  check.summary.push_back("stage " + std::to_string(stage.number) + ": " + stage.name);
  check.summary.push_back("pictures: " + std::to_string(stage.enemyImages.count) + " enemy, " +
                          std::to_string(stage.enemyShotImages.count) + " enemy shot, " +
                          std::to_string(stage.enemyBlastImages.count) + " explosion, " +
                          std::to_string(stage.backgroundImages.count) + " background");
  check.summary.push_back("definitions: " + std::to_string(stage.enemyDefCount));
  check.summary.push_back("events: " + std::to_string(count));
  if (walk.reachesEnd) {
    // endFrame is widened before the addition, so a very large frame number cannot overflow an
    // int. With the lead-in of 300 frames, an END at frame 1000 gives 1300.
    long long frames = static_cast<long long>(walk.endFrame) + LeadInFrames;
    check.summary.push_back("length: END at frame " + std::to_string(walk.endFrame) + ", " + std::to_string(frames) +
                            " frames (" + Seconds(frames) + " seconds) from the start of the lead-in");
  } else {
    // This covers both a timetable without END and one that stalls before it; the warnings above
    // tell which.
    check.summary.push_back("length: END is never reached");
  }
  return check;
}

}  // namespace

// The null pointer selects reading from disk.
ScriptCheck CheckScript(const std::string& path, const std::string& dataFolder) {
  return Check(nullptr, path, dataFolder);
}

// The text is passed by address and used only during the call, so the caller keeps ownership. Even
// an empty string is a non-null pointer and is parsed as the script, not replaced by the file at
// path.
ScriptCheck CheckScriptText(const std::string& text, const std::string& path, const std::string& dataFolder) {
  return Check(&text, path, dataFolder);
}
