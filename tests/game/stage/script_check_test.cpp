// The script checker as a stage author uses it: the verdict on good and
// broken scripts, the warnings and the timetable walk.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/packed_file.h"
#include "game/stage/script_check.h"
#include "game/stage/stage_script.h"
#include "platform/bitmap.h"
#include "tests/support/script_fixture.h"

namespace {

// Both parts must occur in the same warning, so a right place with a wrong text does not pass. The
// place is written with its leading colon, which keeps ":6:1:" from matching a warning at
// ":16:1:". The script's path can be left out because the search starts anywhere, and an empty
// place accepts a warning at any position.
bool HasWarning(const ScriptCheck& check, const std::string& where, const std::string& part) {
  for (const std::string& w : check.warnings) {
    if (w.find(where + " warning: ") != std::string::npos && w.find(part) != std::string::npos) return true;
  }
  return false;
}

// The length follows from the clock, which starts at -300: END at frame 400 comes 400 + 300 = 700
// frames in, and 17.5 seconds for that means 40 frames a second.
TEST(ScriptCheck, AGoodScriptIsOkWithItsSummary) {
  TempFolder folder;
  std::string path = WriteWithPictures(folder, QuietExample());
  ScriptCheck check = CheckScript(path);
  ASSERT_EQ(check.readable, 1) << check.error;
  // The text after << is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(check.warnings.empty()) << check.warnings.front();
  EXPECT_EQ(check.summary, (std::vector<std::string>{
                               "stage 1: Stage 1",
                               "pictures: 2 enemy, 1 enemy shot, 5 explosion, 1 background",
                               "definitions: 3", "events: 7",
                               "length: END at frame 400, 700 frames (17.5 seconds) from the "
                               "start of the lead-in"}));
}

TEST(ScriptCheck, ABrokenScriptGivesItsFirstErrorWithItsPlace) {
  TempFolder folder;
  std::string path = WriteWithPictures(folder, Replaced(QuietExample(), "2, TRACE", "4, TRACE"));
  ScriptCheck check = CheckScript(path);
  EXPECT_EQ(check.readable, 0);
  EXPECT_EQ(check.error, path + ":17:1: expected definition number 2, found \"4\"");
  // No file of this name was written. With no line to point at, the place in the error is 0:0.
  check = CheckScript(folder.path + "/NONE.SRT");
  EXPECT_EQ(check.readable, 0);
  // rfind from position 0 is a test of the beginning alone, so whatever follows "cannot open the
  // file" is left open.
  EXPECT_EQ(check.error.rfind(folder.path + "/NONE.SRT:0:0: cannot open the file", 0), 0u) << check.error;
}

TEST(ScriptCheck, WarnsAboutWhatTheGameAcceptsButWillNotDo) {
  TempFolder folder;
  std::string text = QuietExample();
  text = Replaced(text, "1, NORMAL, 1,", "1, WAVY, 1,");
  // An unknown movement is read without the five numbers between the hit points and AIR, so they
  // are taken out together with the name NORMAL. The script must stay readable for the warnings to
  // be reached.
  text = Replaced(text, "100, 0, 100, 480, 2, AIR", "AIR");
  text = Replaced(text, "3, GUIDED, 1,", "3, GUIDED, 17,");
  // The example has three definitions, so 4 names none. This was also the event that used
  // definition 1, which is why one edit gives two warnings.
  text = Replaced(text, "0, ENEMY, 1", "0, ENEMY, 4");
  text = Replaced(text, "40, ITEM, 3", "40, ITEM, 6");
  text = Replaced(text, "80, ENEMY, 3", "30, ENEMY, 3");  // listed after frame 40
  std::string path = WriteWithPictures(folder, text);
  // This has to come after WriteWithPictures, which puts the file there.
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
  EXPECT_TRUE(HasWarning(check, ":16:1:", "definition 1 is used by no ENEMY event"));
  // The event at frame 30 comes up when the clock is already past it, so the timetable waits there
  // and the END behind it is not reached.
  EXPECT_EQ(check.summary.back(), "length: END is never reached");
  // The exact number catches surplus warnings, which HasWarning would not notice. Fire pattern 17
  // and ENEMY 4 give two each; the movement, the item, the order and the lost picture give one
  // each.
  EXPECT_EQ(check.warnings.size(), 8u);
}

// The pictures a pattern is said to need are those the game fires it with:
// from pattern 6 on a pattern's shot is the picture of its own number
// (pattern 5 takes two), so pattern 7 needs the eighth.
TEST(ScriptCheck, APatternNeedsTheShotPictureItFiresWith) {
  TempFolder folder;
  // The example lists a single enemy shot picture, so the eighth is certain to be lacking.
  std::string text = Replaced(QuietExample(), "3, GUIDED, 1,", "3, GUIDED, 7,");
  ScriptCheck check = CheckScript(WriteWithPictures(folder, text));
  ASSERT_EQ(check.readable, 1) << check.error;
  EXPECT_TRUE(HasWarning(check, ":18:1:", "fire pattern 7 needs enemy shot picture 8")) << check.warnings.size();
}

TEST(ScriptCheck, WarnsAboutTextWhereANumberBelongs) {
  TempFolder folder;
  std::string text = Replaced(QuietExample(), "40, ITEM, 3", "40, ITEM, three");
  text = Replaced(text, "1, NORMAL, 1, 1, 3,", "1, NORMAL, 1, 1, x3,");
  text = Replaced(text, "480, 2, AIR", "480, 2.5 , AIR");   // read as 2
  // Without the comma, "80 ENEMY" becomes one field. The extra ", 3" keeps the event at three
  // fields, so the event on the next line is still read from its own beginning.
  text = Replaced(text, "80, ENEMY, 3", "80 ENEMY, 3, 3");  // a comma forgotten
  text = Replaced(text, "-250, SCROLL, 2", "-250, SCROLL, 2 ");  // a trailing space is harmless
  ScriptCheck check = CheckScript(WriteWithPictures(folder, text));
  ASSERT_EQ(check.readable, 1) << check.error;
  EXPECT_TRUE(HasWarning(check, ":16:18:", "\"x3\" is read as hit points, but it is no number"));
  // The column is that of the field's first character after the space: in "40, ITEM, three" the t
  // is the 11th.
  EXPECT_TRUE(HasWarning(check, ":23:11:", "\"three\" is read as an event parameter"));
  EXPECT_TRUE(HasWarning(check, ":16:40:", "\"2.5 \" is read as a speed, 2: the text after the number is ignored"));
  EXPECT_TRUE(HasWarning(check, ":24:1:", "\"80 ENEMY\" is read as an event frame, 80"));
  EXPECT_TRUE(HasWarning(check, ":24:1:", "event 5: type \"3\" is none of ENEMY, BOSS, ITEM, END and SCROLL"));
  // The event that lost its comma was the one that created definition 3.
  EXPECT_TRUE(HasWarning(check, ":18:1:", "definition 3 is used by no ENEMY event"));
  EXPECT_TRUE(HasWarning(check, ":16:1:", "definition 1: hit points 0 are below 1"));  // "x3" reads 0
  // "x3" gives two warnings, the forgotten comma three, "three" and "2.5" one each: seven, with
  // none for the trailing space.
  EXPECT_EQ(check.warnings.size(), 7u) << ::testing::PrintToString(check.warnings);
}

TEST(ScriptCheck, WarnsAboutEachMistakeAnAuthorMakes) {
  struct Case {
    const char* what;
    std::string text;
    const char* where;
    // A part of the warning is enough, so some rows stop before the end of the sentence.
    const char* warning;
  } cases[] = {
      {"a Count smaller than the list", Replaced(QuietExample(), "Count, 7", "Count, 5"), ":25:1:",
       "2 lines after the 5 counted events are never read; is the event Count too small?"},
      {"a Count larger than the list", Replaced(QuietExample(), "Count, 7", "Count, 9"), ":27:1:",
       "the file ends inside the events (where an event frame belongs): 2 of the 9 counted events are cut off"},
      {"a file cut inside an event", Replaced(QuietExample(), "500, SCROLL, 1\n", "500, SCROLL"), ":26:12:",
       "the file ends inside the events (where an event parameter belongs): 1 of the 7 counted"},
      {"fire pattern 0", Replaced(QuietExample(), "1, NORMAL, 1,", "1, NORMAL, 0,"), ":16:1:",
       "definition 1: fire pattern 0 is none of 1 to 19: its enemies never fire"},
      {"fire pattern 25", Replaced(QuietExample(), "3, GUIDED, 1,", "3, GUIDED, 25,"), ":18:1:",
       "definition 3: fire pattern 25 is none of 1 to 19"},
      {"negative hit points", Replaced(QuietExample(), "1, 3, 100, 0,", "1, -2, 100, 0,"), ":16:1:",
       "definition 1: hit points -2 are below 1: the first hit destroys its enemies"},
      {"no hit points", Replaced(QuietExample(), "1, 5, 320,", "1, 0, 320,"), ":18:1:",
       "definition 3: hit points 0 are below 1"},
      {"a racing scroll", Replaced(QuietExample(), "SCROLL, 2", "SCROLL, 40"), ":20:1:",
       "event 1: SCROLL 40 is beyond 16 pixels a frame either way"},
      {"a racing scroll upwards", Replaced(QuietExample(), "SCROLL, 2", "SCROLL, -17"), ":20:1:",
       "event 1: SCROLL -17 is beyond 16"},
      {"END as the last event", ExampleScript(), ":25:1:",
       "event 6: END is the last event, so the clock still returns to 0 after it"},
      {"a sound used as a picture", Replaced(QuietExample(), "BG1.PIC", "Item.snd"), ":13:1:",
       "\"Item.snd\" is no picture file"},
      {"an enemy that waits above the top edge", Replaced(QuietExample(), "480, 2, AIR", "480, 0, AIR"), ":16:1:",
       "definition 1: speed 0 from a start above the top edge: its enemies never come into view"},
      {"a definition no event uses", Replaced(QuietExample(), "80, ENEMY, 3", "80, ITEM, 3"), ":18:1:",
       "definition 3 is used by no ENEMY event"},
      {"a BOSS naming no definition", Replaced(QuietExample(), "80, ENEMY, 3", "80, BOSS, 9"), ":24:1:",
       "event 5: BOSS 9 names no definition (there are 3): it creates nothing"},
      {"a second BOSS", Replaced(Replaced(QuietExample(), "40, ENEMY, 2", "40, BOSS, 2"), "80, ENEMY, 3", "80, BOSS, 3"),
       ":24:1:", "event 5: a second BOSS: only the first gets the WARNING"},
      {"an event that can never fire", Replaced(QuietExample(), "80, ENEMY, 3", "39, ENEMY, 3"), ":24:1:",
       "event 5 at frame 39 is listed after frame 40 of the event before it: the timetable stalls here"},
  };
  for (const Case& c : cases) {
    // A new folder for each row keeps the files of one row from being found by the next.
    TempFolder folder;
    // The length is passed because the bytes are NULs; built from the literal alone, the string
    // would stop at the first of them.
    folder.Write("Item.snd", std::string("\0\0\0\0", 4));  // a packed empty file: no bitmap
    std::string path = WriteWithPictures(folder, c.text);
    ScriptCheck check = CheckScript(path);
    ASSERT_EQ(check.readable, 1) << c.what << ": " << check.error;
    EXPECT_TRUE(HasWarning(check, c.where, c.warning))
        << c.what << ":\n" << (check.warnings.empty() ? "no warning" : check.warnings.front());
  }
}

// An 8-bit picture of width x height whose compressed pixels are one
// end-of-picture code: a kilobyte that declares 64 million pixels.
std::string PackedBomb(int width, int height) {
  platform::PaletteEntry palette[256] = {};
  const std::uint8_t pixel = 0;
  // A real 1 x 1 bitmap supplies valid headers and a palette; the fields that matter are
  // overwritten below.
  std::vector<std::uint8_t> bmp = platform::EncodeBitmap8(1, 1, 1, &pixel, palette);
  // Bitmap header fields are little-endian, so the low byte goes first: 8192 (0x2000) is stored as
  // 00 20 00 00.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // Bytes 10 to 13 of a bitmap hold the offset of its pixels. Three of them are enough for an
  // offset below 16 MB.
  const std::uint32_t offBits = bmp[10] | bmp[11] << 8 | bmp[12] << 16;
  // This cuts off the one real pixel row and keeps everything before it, so that the compressed
  // data can start exactly at the offset the header names.
  bmp.resize(offBits);
  bmp.push_back(0);
  bmp.push_back(1);  // end of the picture
  // The file size is taken after the two code bytes are added, so the header agrees with the real
  // length and the dimensions are what is out of proportion.
  put32(2, static_cast<std::uint32_t>(bmp.size()));
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put32(30, 1);  // RLE8
  // The size of the compressed pixel data: the two bytes pushed above.
  put32(34, 2);
  std::vector<std::uint8_t> packed = PackBytes(bmp);
  return std::string(packed.begin(), packed.end());
}

// A picture of width x height as the asset builder packs them.
std::string PackedPictureOf(int width, int height) {
  // The cast comes before the multiplication so that the product is computed in size_t and not in
  // int.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 1);
  platform::PaletteEntry palette[256] = {};
  std::vector<std::uint8_t> packed = PackBytes(platform::EncodeBitmap8(width, height, width, pixels.data(), palette));
  return std::string(packed.begin(), packed.end());
}

// The example with its background section naming `name` n times.
std::string NamingBackground(const std::string& name, int n) {
  // The Count grows with the list, so the sections after it are still read in step. For n = 2 the
  // result is "Count, 2" and the name on two lines.
  std::string list = "Count, " + std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) list += name + "\n";
  return Replaced(QuietExample(), "Count, 1\nBG1.PIC\n", list);
}

// What a stage that only claims memory or names what is not a picture file
// meets: an error at the picture with the limit, or a warning, within a
// second and without the memory it asks for.
TEST(ScriptCheck, HostileScriptsAreRefusedAtTheirLimit) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;  // part of the error; null: readable, with the warning
  } cases[] = {
      {"a picture outside the folder", Replaced(QuietExample(), "BG1.PIC", "../BG1.PIC"),
       ":13:1: expected a picture file name of the script's folder or the data folder"},
      {"a picture further up", Replaced(QuietExample(), "BG1.PIC", "SUB/../../BG1.PIC"), ":13:1: expected a picture"},
      {"the bitmap bomb", Replaced(QuietExample(), "BG1.PIC", "BOMB.PIC"), nullptr},
      {"the bitmap bomb 34 times", NamingBackground("BOMB.PIC", 34), nullptr},
      {"a picture 20,000 times", NamingBackground("BIG.PIC", 20000),
       "the picture \"BIG.PIC\" (640 x 480) takes the stage's pictures past the 64 MB"},
      {"a FIFO as a picture", Replaced(QuietExample(), "BG1.PIC", "FIFO.PIC"), nullptr},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // 8192 x 8192 is 67,108,864 pixels, 64 MB at a byte a pixel, declared by a file with two bytes
    // of pixel data.
    folder.Write("BOMB.PIC", PackedBomb(8192, 8192));
    // One of these is 640 x 480 = 307,200 pixels. At a byte a pixel about 218 of them fill 64 MB,
    // so the list of 20,000 goes far past the limit.
    folder.Write("BIG.PIC", PackedPictureOf(640, 480));
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    mkfifo((folder.path + "/FIFO.PIC").c_str(), 0600);
    const std::string path = WriteWithPictures(folder, c.text);
    const auto start = std::chrono::steady_clock::now();
    ScriptCheck check = CheckScript(path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    if (c.expected != nullptr) {
      EXPECT_EQ(check.readable, 0) << c.what;
      EXPECT_NE(check.error.find(c.expected), std::string::npos) << c.what << ": " << check.error;
    } else {
      EXPECT_EQ(check.readable, 1) << c.what << ": " << check.error;
      // The empty place matches any line, since the rows name their picture at different positions
      // and numbers of times.
      EXPECT_TRUE(HasWarning(check, "", "is no picture file")) << c.what;
    }
  }
}

// The script itself as a device, a FIFO, a 2 GB file: an error at once.
TEST(ScriptCheck, AScriptThatIsNoFileIsRefusedAtOnce) {
  TempFolder folder;
  const std::string fifo = folder.path + "/FIFO.SRT";
  mkfifo(fifo.c_str(), 0600);
  const std::string big = folder.path + "/BIG.SRT";
  // truncate lengthens the file to 2,147,483,648 bytes without writing them. The shift is done in
  // off_t because 2 << 30 does not fit a 32-bit int. The first line is a valid heading, so the
  // size is what gets the script refused.
  truncate(folder.Write("BIG.SRT", "Nadir Blaze Script File\n").c_str(), off_t{2} << 30);
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {"/dev/zero", "/dev/zero:0:0: cannot read the file: it is a device, not an ordinary file"},
      {fifo, "cannot read the file: it is a FIFO, not an ordinary file"},
      {folder.path, "cannot read the file: it is a folder, not an ordinary file"},
      {big, "cannot read the file: it is larger than 4194304 bytes, too large for a stage script"},
  };
  // /dev/zero never comes to an end and the FIFO has no writer, so a checker that simply read
  // until the end of the file would not return for either.
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    ScriptCheck check = CheckScript(c.path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
    EXPECT_EQ(check.readable, 0);
    EXPECT_NE(check.error.find(c.error), std::string::npos) << check.error;
  }
}

TEST(ScriptCheck, LooksForPicturesBesideTheScriptThenInTheDataFolder) {
  TempFolder data, stage;
  // The pictures go into the data folder alone; the script's own folder starts with none.
  for (const char* name : examplePictures) data.Write(name, PackedPicture());
  std::string path = stage.Write("MINE.SRT", QuietExample());
  EXPECT_TRUE(CheckScript(path, data.path).warnings.empty());
  // Without the second argument there is no data folder to fall back on, so the same script now
  // lacks its pictures.
  EXPECT_TRUE(HasWarning(CheckScript(path), ":13:1:", "\"BG1.PIC\" does not exist beside the script"));
  stage.Write("BG1.PIC", "not packed");  // the one beside the script is taken first
  // A bad picture beside the script is reported; the good one of the same name in the data folder
  // does not stand in for it.
  EXPECT_TRUE(HasWarning(CheckScript(path, data.path), ":13:1:", "\"BG1.PIC\" is no picture file"));
}

TEST(ScriptCheck, WarnsAboutAnEndlessTimetable) {
  TempFolder folder;
  std::string path = WriteWithPictures(folder, Replaced(QuietExample(), "400, END, 0", "400, SCROLL, 1"));
  ScriptCheck check = CheckScript(path);
  ASSERT_EQ(check.readable, 1);
  EXPECT_TRUE(HasWarning(check, ":26:1:", "no END event: the timetable repeats for ever"));
  // The first event at -250 can never come round again after the wrap to 0.
  EXPECT_TRUE(HasWarning(check, ":20:1:", "event 1 at frame -250 is before frame 0"));
}

// The worked example of the stage script reference reads and checks clean
// against the built data folder.
TEST(ScriptCheck, TheReferencesWorkedExampleIsClean) {
  std::ifstream doc(NADIR_SOURCE_DIR "/docs/stage-scripts.md");
  ASSERT_TRUE(doc.good());
  std::string line, example;
  bool inside = false;
  // Collects the indented block that starts with the script heading. The first line without four
  // leading spaces ends it, a blank line included, so the example in the document must not contain
  // one.
  while (std::getline(doc, line)) {
    if (line == "    Nadir Blaze Script File") inside = true;
    if (inside && line.rfind("    ", 0) != 0) break;
    // The indent is removed because it belongs to the document's layout and not to the script.
    if (inside) example += line.substr(4) + "\n";
  }
  // If the heading in the document changes, nothing is collected; this stops the test there
  // instead of checking an empty script.
  ASSERT_FALSE(example.empty());
  TempFolder folder;
  ScriptCheck check = CheckScript(folder.Write("practice.srt", example), NADIR_DATA_DIR);
  ASSERT_EQ(check.readable, 1) << check.error;
  EXPECT_TRUE(check.warnings.empty()) << ::testing::PrintToString(check.warnings);
  // 900 frames and the 300 of the lead-in make 1200, which is 30 seconds at 40 frames a second.
  EXPECT_EQ(check.summary.back(), "length: END at frame 900, 1200 frames (30 seconds) from the start of the lead-in");
}

// An event fires when the clock equals its frame. The clock starts at -300, so an event at -301 is
// already missed, and so is one at 10 listed after 50. One at -5 fires the first time but not
// after the wrap to 0, which is a stall after the wrap. Events at 50 and 60 without END simply
// repeat: no stall, and no end.
TEST(ScriptCheck, TimetableWalk) {
  struct Case {
    std::vector<ScriptEvent> events;
    bool reachesEnd;
    // Both stalls are indexes from 0, with -1 for none, while the checker's warnings count events
    // from 1. The end frame is 0 when END is not reached.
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
    // For the empty list data() may be null, so a count of 0 has to be enough for the walk to read
    // nothing.
    TimetableWalk walk = WalkTimetable(c.events.data(), static_cast<int>(c.events.size()));
    EXPECT_EQ(walk.reachesEnd, c.reachesEnd);
    EXPECT_EQ(walk.endFrame, c.endFrame);
    EXPECT_EQ(walk.stallEvent, c.stall);
    EXPECT_EQ(walk.stallAfterWrap, c.stallAfterWrap);
  }
}

}  // namespace
