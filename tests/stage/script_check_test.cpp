// The script checker as a stage author uses it: the verdict on good and
// broken scripts, the warnings and the timetable walk.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/stage/script_check.h"
#include "game/stage/stage_script.h"
#include "script_fixture.h"

namespace {

// The example with every picture it names written beside it.
std::string WriteWithPictures(TempFolder& folder, const std::string& text) {
  for (const char* name : {"E1.PIC", "E2.PIC", "S1.PIC", "BIGBLOW1.PIC", "BIGBLOW2.PIC",
                           "BIGBLOW3.PIC", "BIGBLOW4.PIC", "BIGBLOW5.PIC", "BG1.PIC"}) {
    // One byte is enough: the good script gets no warnings with these files, although none holds a
    // real picture.
    folder.Write(name, "x");
  }
  return folder.Write("STAGE1.SRT", text);
}

// The example with fire patterns that need no more pictures than it gives.
std::string QuietExample() {
  std::string text = Replaced(ExampleScript(), "2, TRACE, 2,", "2, TRACE, 1,");
  // Replaced leaves the text as it is when nothing matches, so tests that edit "3, GUIDED, 0,"
  // further depend on this exact result.
  return Replaced(text, "3, GUIDED, 3,", "3, GUIDED, 0,");
}

// Place and message must occur in the same warning. The colon that starts where anchors the line
// number: ":1:1:" does not match a warning at 21:1.
bool HasWarning(const ScriptCheck& check, const std::string& where, const std::string& part) {
  for (const std::string& w : check.warnings) {
    if (w.find(where + " warning: ") != std::string::npos && w.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(ScriptCheck, AGoodScriptIsOkWithItsSummary) {
  TempFolder folder;
  std::string path = WriteWithPictures(folder, QuietExample());
  ScriptCheck check = CheckScript(path);
  ASSERT_EQ(check.readable, 1) << check.error;
  // The front() after << is evaluated only when the expectation fails, so it is never called on an
  // empty list.
  EXPECT_TRUE(check.warnings.empty()) << check.warnings.front();
  // The lead-in starts at frame -300, so END at 400 comes 700 frames later; at 40 frames a second
  // that is 17.5 seconds.
  EXPECT_EQ(check.summary, (std::vector<std::string>{
                               "stage 1: Stage 1",
                               "pictures: 2 enemy, 1 enemy shot, 5 explosion, 1 background",
                               "definitions: 3", "events: 6",
                               "length: END at frame 400, 700 frames (17.5 seconds) from the "
                               "start of the lead-in"}));
}

TEST(ScriptCheck, ABrokenScriptGivesItsFirstErrorWithItsPlace) {
  TempFolder folder;
  std::string path = WriteWithPictures(folder, Replaced(QuietExample(), "2, TRACE", "4, TRACE"));
  ScriptCheck check = CheckScript(path);
  EXPECT_EQ(check.readable, 0);
  EXPECT_EQ(check.error, path + ":17:1: expected definition number 2, found \"4\"");
  check = CheckScript(folder.path + "/NONE.SRT");
  EXPECT_EQ(check.readable, 0);
  // rfind from position 0 tests for a prefix, which leaves the rest of the message open. A file
  // that cannot be opened has no place, hence 0:0.
  EXPECT_EQ(check.error.rfind(folder.path + "/NONE.SRT:0:0: cannot open the file", 0), 0u) << check.error;
}

TEST(ScriptCheck, WarnsAboutWhatTheGameAcceptsButWillNotDo) {
  TempFolder folder;
  std::string text = QuietExample();
  text = Replaced(text, "1, NORMAL, 1,", "1, WAVY, 1,");
  // Takes out the five numbers that follow NORMAL's hit points, leaving "1, WAVY, 1, 1, 3, AIR,
  // 0", which must still be readable.
  text = Replaced(text, "100, 0, 100, 480, 2, AIR", "AIR");
  text = Replaced(text, "3, GUIDED, 0,", "3, GUIDED, 17,");
  text = Replaced(text, "0, ENEMY, 1", "0, ENEMY, 4");
  text = Replaced(text, "40, ITEM, 3", "40, ITEM, 6");
  text = Replaced(text, "80, ENEMY, 3", "30, ENEMY, 3");  // listed after frame 40
  std::string path = WriteWithPictures(folder, text);
  // Deleted after all pictures were written, so this is the only one missing.
  std::remove((folder.path + "/BIGBLOW3.PIC").c_str());
  ScriptCheck check = CheckScript(path);
  ASSERT_EQ(check.readable, 1) << check.error;
  EXPECT_TRUE(HasWarning(check, ":11:29:", "\"BIGBLOW3.PIC\" does not exist")) << check.warnings.size();
  EXPECT_TRUE(HasWarning(check, ":16:1:", "movement \"WAVY\" is none of NORMAL, TRACE and GUIDED"));
  EXPECT_TRUE(HasWarning(check, ":18:1:", "fire pattern 17 needs enemy shot pictures 4, 12, 17"));
  EXPECT_TRUE(HasWarning(check, ":18:1:", "fire pattern 17 needs enemy pictures 4, 7"));
  EXPECT_TRUE(HasWarning(check, ":21:1:", "ENEMY 4 names no definition"));
  EXPECT_TRUE(HasWarning(check, ":23:1:", "ITEM 6 is not an item"));
  EXPECT_TRUE(HasWarning(check, ":24:1:", "event 5 at frame 30 is listed after frame 40"));
  // The clock has reached 40 when event 5 at frame 30 comes up, so the walk waits there and never
  // gets to END.
  EXPECT_EQ(check.summary.back(), "length: END is never reached");
  // Exactly the seven above: the unreachable END shows in the summary and adds no warning.
  EXPECT_EQ(check.warnings.size(), 7u);
}

TEST(ScriptCheck, WarnsAboutTextWhereANumberBelongs) {
  TempFolder folder;
  std::string text = Replaced(QuietExample(), "40, ITEM, 3", "40, ITEM, three");
  text = Replaced(text, "1, NORMAL, 1, 1, 3,", "1, NORMAL, 1, 1, x3,");
  // This value starts at column 40, not 39, because "x3" above made the line one character longer.
  text = Replaced(text, "480, 2, AIR", "480, 2.5 , AIR");   // read as 2
  // The fields become "80 ENEMY", "3" and "3": the first still reads as 80, but the type is now
  // "3", so this one line gives two warnings.
  text = Replaced(text, "80, ENEMY, 3", "80 ENEMY, 3, 3");  // a comma forgotten
  text = Replaced(text, "-250, SCROLL, 2", "-250, SCROLL, 2 ");  // a trailing space is harmless
  ScriptCheck check = CheckScript(WriteWithPictures(folder, text));
  ASSERT_EQ(check.readable, 1) << check.error;
  EXPECT_TRUE(HasWarning(check, ":16:18:", "\"x3\" is read as hit points, but it is no number"));
  EXPECT_TRUE(HasWarning(check, ":23:11:", "\"three\" is read as an event parameter"));
  EXPECT_TRUE(HasWarning(check, ":16:40:", "\"2.5 \" is read as a speed, 2: the text after the number is ignored"));
  EXPECT_TRUE(HasWarning(check, ":24:1:", "\"80 ENEMY\" is read as an event frame, 80"));
  EXPECT_TRUE(HasWarning(check, ":24:1:", "event 5: type \"3\" is none of ENEMY, ITEM, END and SCROLL"));
  // The count also proves that the trailing space after SCROLL's 2 gives no warning.
  EXPECT_EQ(check.warnings.size(), 5u);
}

TEST(ScriptCheck, WarnsAboutAnEndlessTimetable) {
  TempFolder folder;
  std::string path = WriteWithPictures(folder, Replaced(QuietExample(), "400, END, 0", "400, SCROLL, 1"));
  ScriptCheck check = CheckScript(path);
  ASSERT_EQ(check.readable, 1);
  EXPECT_TRUE(HasWarning(check, ":25:1:", "no END event: the timetable repeats for ever"));
  // The first event at -250 can never come round again after the wrap to 0.
  EXPECT_TRUE(HasWarning(check, ":20:1:", "event 1 at frame -250 is before frame 0"));
}

TEST(ScriptCheck, TimetableWalk) {
  struct Case {
    std::vector<ScriptEvent> events;
    bool reachesEnd;
    // endFrame is 0 when END is not reached. The stalls are event indexes from 0, or -1 for none:
    // frames 50, 50, 10 stall at 2, since equal frames are fine but 10 has passed. A first event
    // at -5 fires once, then stalls as 0 after the wrap.
    int endFrame, stall, stallAfterWrap;
  } cases[] = {
      {{{-300, EventScroll, 1}, {100, EventEnd, 0}}, true, 100, -1, -1},
      {{{-301, EventScroll, 1}, {100, EventEnd, 0}}, false, 0, 0, -1},
      {{{50, EventScroll, 1}, {50, EventItem, 1}, {10, EventEnd, 0}}, false, 0, 2, -1},
      {{{50, EventScroll, 1}, {60, EventItem, 1}}, false, 0, -1, -1},
      {{{-5, EventScroll, 1}, {60, EventItem, 1}}, false, 0, -1, 0},
      {{}, false, 0, -1, -1},
  };
  for (const Case& c : cases) {
    // The last case passes a count of 0, where data() may be null.
    TimetableWalk walk = WalkTimetable(c.events.data(), static_cast<int>(c.events.size()));
    EXPECT_EQ(walk.reachesEnd, c.reachesEnd);
    EXPECT_EQ(walk.endFrame, c.endFrame);
    EXPECT_EQ(walk.stallEvent, c.stall);
    EXPECT_EQ(walk.stallAfterWrap, c.stallAfterWrap);
  }
}

}  // namespace
