// The settings file: a table of good and bad lines, the defaults it writes
// (which read back as the defaults), a file never written over, the file
// written back with only the changed values, and controls sharing a key.
#include "engine/settings/settings.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <sstream>

#include "platform/gamepad.h"
#include "platform/keyboard.h"

namespace {

// Checks the settings from plain text up to files on disk. Text goes through ReadSettings into a
// Settings and a list of warnings, and Read wraps that for the table tests, starting from the
// defaults so that whatever a line does not set keeps its default. LoadSettingsFile adds the
// handling of the file itself, while UpdateSettingsText and ReplaceSettingsFile cover the way back
// to disk. The file tests work in folders under the current directory and remove them first, so
// leftovers of an earlier run do not count. Two of them fork a child with a small file size limit
// to stand in for a full disk.
Settings Read(const std::string& text, std::vector<std::string>* warnings) {
  Settings settings;
  ReadSettings(text, "my.ini", &settings, warnings);
  return settings;
}

TEST(Settings, DefaultsAreTheGameAsItAlwaysPlayedWithMusicThatLoops) {
  const Settings s;
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.scale, ScaleInteger);
  EXPECT_EQ(s.windowScale, 2);
  EXPECT_TRUE(s.vsync);
  EXPECT_EQ(s.musicVolume, 100);
  EXPECT_EQ(s.effectsVolume, 100);
  EXPECT_FALSE(s.autofire);
  EXPECT_EQ(s.autofireFrames, 4);
  EXPECT_TRUE(s.loopMusic);
  EXPECT_TRUE(s.gamepads);
  EXPECT_EQ(s.difficulty, DifficultyNormal);
  // Rows are players and columns are Control values, so the order inside a row has to follow that
  // enumeration: the four directions, then fire, bomb, switch and rapid.
  const std::uint8_t keys[2][ControlCount] = {
      {platform::KeyUp, platform::KeyDown, platform::KeyLeft, platform::KeyRight, platform::KeyReturn,
       platform::KeyRightShift, platform::KeyRightControl, platform::KeySpace},
      {platform::KeyW, platform::KeyX, platform::KeyA, platform::KeyD, platform::KeyLeftControl,
       platform::KeyLeftShift, platform::KeyS, platform::KeyTab}};
  for (int p = 0; p < 2; ++p)
    for (int c = 0; c < ControlCount; ++c) EXPECT_EQ(s.keys[p][c], keys[p][c]) << p << " " << c;
}

TEST(Settings, GoodLinesSetTheirValue) {
  // Names and values are read without regard to case, spaces around them are optional, and a
  // comment may follow the value. The carriage return after 55 stands for a file with Windows line
  // ends, and none of these lines needs a newline at its end.
  const struct {
    const char* line;
    bool (*holds)(const Settings&);
  } cases[] = {
      {"fullscreen = false", [](const Settings& s) { return !s.fullscreen; }},
      {"  FULLSCREEN=no   # a window", [](const Settings& s) { return !s.fullscreen; }},
      {"scale = fit", [](const Settings& s) { return s.scale == ScaleFit; }},
      {"window_scale = 1", [](const Settings& s) { return s.windowScale == 1; }},
      {"window_scale = 8", [](const Settings& s) { return s.windowScale == 8; }},
      {"vsync = off", [](const Settings& s) { return !s.vsync; }},
      {"render = software", [](const Settings& s) { return s.render == RenderSoftware; }},
      {"render = Accelerated", [](const Settings& s) { return s.render == RenderAccelerated; }},
      {"music_volume = 0", [](const Settings& s) { return s.musicVolume == 0; }},
      {"effects_volume = 55\r", [](const Settings& s) { return s.effectsVolume == 55; }},
      {"autofire = true", [](const Settings& s) { return s.autofire; }},
      {"autofire_frames = 1", [](const Settings& s) { return s.autofireFrames == 1; }},
      {"difficulty = Hard", [](const Settings& s) { return s.difficulty == DifficultyHard; }},
      {"difficulty = easy", [](const Settings& s) { return s.difficulty == DifficultyEasy; }},
      {"loop_music = false", [](const Settings& s) { return !s.loopMusic; }},
      {"gamepads = 0", [](const Settings& s) { return !s.gamepads; }},
      {"p1_fire = Space", [](const Settings& s) { return s.keys[0][ControlFire] == 0x39; }},
      {"p1_up = keypad 8", [](const Settings& s) { return s.keys[0][ControlUp] == platform::KeyNumpad8; }},
      {"p2_switch = Right Shift", [](const Settings& s) { return s.keys[1][ControlSwitch] == platform::KeyRightShift; }},
      {"p2_rapid = F", [](const Settings& s) { return s.keys[1][ControlRapid] == 0x21; }},
      {"p2_bomb = LSHIFT", [](const Settings& s) { return s.keys[1][ControlBomb] == platform::KeyLeftShift; }},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    const Settings s = Read(c.line, &warnings);
    EXPECT_TRUE(c.holds(s)) << c.line;
    // A good line must also be silent; a value that is set but draws a warning fails here.
    EXPECT_TRUE(warnings.empty()) << c.line << ": " << (warnings.empty() ? "" : warnings[0]);
  }
}

TEST(Settings, BadLinesAreReportedWithTheirLineAndLeaveTheDefault) {
  const struct {
    // The line and the message own their text because the last case builds both at run time; a
    // plain pointer into those temporaries would dangle.
    std::string line;
    std::string message;  // a part of the warning
  } cases[] = {
      {"autofire = maybe", "my.ini:2: autofire is true or false, not \"maybe\""},
      {"window_scale = 9", "my.ini:2: window_scale is from 1 to 8, not 9"},
      {"window_scale = 0", "from 1 to 8"},
      {"music_volume = -1", "from 0 to 100"},
      {"effects_volume = 99999999999999999999", "from 0 to 100"},
      {"autofire_frames = four", "is a whole number"},
      {"difficulty = insane", "difficulty is easy, normal or hard, not \"insane\""},
      {"autofire_frames = 4.5", "is a whole number"},
      {"scale = stretch", "scale is integer or fit"},
      {"render = opengl", "render is auto, software or accelerated"},
      {"p1_up = Upp", "\"Upp\" is not a key"},
      {"p3_up = Up", "unknown setting \"p3_up\""},
      {"colour = red", "unknown setting \"colour\""},
      {"[section]", "not a \"key = value\" line"},
      {"= true", "no key"},
      {"vsync =", "vsync has no value"},
      {std::string(300, 'k') + " =", "\"" + std::string(80, 'k') + "\"... (300 characters) has no value"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    // The bad line stands second, between a comment and a good line. The comment counts as a line,
    // which is why each warning says 2, and the good line shows that reading goes on after the bad
    // one.
    const Settings s = Read(std::string("# first line\n") + c.line + "\nwindow_scale = 3\n", &warnings);
    // This has to stop the test on failure, since the checks below index the first warning.
    ASSERT_EQ(warnings.size(), 1u) << c.line;
    EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(warnings[0].rfind("my.ini:2: ", 0), 0u) << warnings[0];
    // The default stays, and the lines after it are still read.
    Settings defaults;
    // The last line of the text sets 3, so the expected settings are the defaults with that one
    // change.
    defaults.windowScale = 3;
    EXPECT_EQ(s.windowScale, 3) << c.line;
    EXPECT_EQ(s.autofire, defaults.autofire);
    EXPECT_EQ(s.musicVolume, defaults.musicVolume);
    EXPECT_EQ(s.autofireFrames, defaults.autofireFrames);
    EXPECT_EQ(s.keys[0][ControlUp], defaults.keys[0][ControlUp]);
  }
}

TEST(Settings, TheWrittenDefaultsReadBackAsTheDefaultsAndNameEveryKey) {
  const std::string text = DefaultSettingsText();
  std::vector<std::string> warnings;
  // Two values start away from their defaults, so the text has to set them back; starting from
  // plain defaults, a text that set nothing would pass as well.
  Settings changed;
  changed.autofire = true;
  changed.keys[1][ControlUp] = 0;
  ReadSettings(text, "defaults", &changed, &warnings);
  // The message is evaluated only when the check fails, and then there is a first warning to
  // index.
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  const Settings defaults;
  EXPECT_EQ(changed.autofire, defaults.autofire);
  // The size covers the key tables of both players, so each control is compared at once.
  EXPECT_EQ(0, std::memcmp(changed.keys, defaults.keys, sizeof defaults.keys));
  // Reading back would also succeed if writer and reader agreed on some other spelling, so these
  // lines pin the names that players see in the file.
  for (const char* line : {"p1_up = Up", "p1_fire = Return", "p1_bomb = Right Shift", "p1_switch = Right Ctrl",
                           "p2_down = X", "p2_fire = Left Ctrl", "p2_switch = S", "loop_music = true",
                           "scale = integer"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(Settings, AMissingFileIsWrittenOnceAndNeverWrittenOver) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::current_path() / "config" / "nadir-blaze";
  // The parent folder goes too, so the load that writes the file has to make both levels of
  // folders.
  fs::remove_all(fs::current_path() / "config");
  const std::string path = (folder / "nadir-blaze.ini").string();
  Settings s;
  std::vector<std::string> warnings;
  // With false as the second argument a missing file is only reported; with true it is created
  // with the defaults.
  EXPECT_EQ(LoadSettingsFile(path, false, &s, &warnings), SettingsFileMissing);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(LoadSettingsFile(path, true, &s, &warnings), SettingsFileWritten);
  EXPECT_TRUE(warnings.empty());
  {
    // The inner block closes the stream, so the text is on disk before the next load reads it.
    std::ofstream out(path);
    out << "autofire = yes\nbad line\n";
  }
  // The flag that allows writing is still true, but a file with content is read and left alone.
  EXPECT_EQ(LoadSettingsFile(path, true, &s, &warnings), SettingsFileRead);
  EXPECT_TRUE(s.autofire);
  ASSERT_EQ(warnings.size(), 1u);
  // The good first line took effect although the second is bad, and the warning carries the full
  // path and the line number.
  EXPECT_EQ(warnings[0], path + ":2: not a \"key = value\" line");
  std::ifstream in(path);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "autofire = yes\nbad line\n");
  // A folder in its place is reported, not read.
  warnings.clear();
  EXPECT_EQ(LoadSettingsFile(folder.string(), true, &s, &warnings), SettingsFileFailed);
  EXPECT_EQ(warnings.size(), 1u);
}

// What a hostile or broken settings file meets, each within its limit.
TEST(Settings, HostileFilesMeetTheirLimit) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::current_path() / "hostile";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The temporary stream is closed at the end of its statement, so the file is complete when its
  // path is returned.
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream((folder / name).string(), std::ios::binary) << text;
    return (folder / name).string();
  };
  std::string manyBad;
  // Of the 2000 bad lines the first 20 are reported one by one and the other 1980 in a single
  // closing line, which makes 21 warnings.
  for (int i = 0; i < 2000; ++i) manyBad += "bad line\n";
  const std::string longValue = write("long.ini", "scale = " + std::string(200000, 'x') + "\n");
  const std::string bad = write("bad.ini", manyBad);
  const std::string big = write("big.ini", "");
  // Only the size is set and no data is written, so the test needs no 2 GB of disk. The load must
  // refuse it by its limit of 1048576 bytes, while the file with the long value, at about 200000
  // bytes, is below that limit and is read.
  fs::resize_file(big, std::uintmax_t{2} << 30);  // 2 GB, sparse
  const std::string fifo = (folder / "fifo.ini").string();
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a load
  // that simply opened it would hang the test.
  mkfifo(fifo.c_str(), 0600);
  struct Case {
    std::string path;
    SettingsFileResult result;
    std::vector<std::string> warnings;  // each a part of the warning at that place
  } cases[] = {
      {longValue, SettingsFileRead,
       {":1: scale is integer or fit, not \"" + std::string(80, 'x') + "\"... (200000 characters); the default"}},
      {bad, SettingsFileRead, std::vector<std::string>(20, ": not a \"key = value\" line")},
      {big, SettingsFileFailed, {": cannot read the settings (larger than 1048576 bytes)"}},
      {fifo, SettingsFileFailed, {": cannot read the settings (it is a FIFO, not an ordinary file)"}},
  };
  // The closing line follows the 20 single warnings and has no line number, since it speaks for
  // many lines.
  cases[1].warnings.push_back("bad.ini: and 1980 more lines that cannot be read");
  for (const Case& c : cases) {
    Settings s;
    std::vector<std::string> warnings;
    EXPECT_EQ(LoadSettingsFile(c.path, false, &s, &warnings), c.result) << c.path;
    // The loop below indexes both lists by the same position, so unequal sizes must end the test
    // first.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << c.path;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
      // Even the value of 200000 characters gives a short warning, because only its first 80
      // characters are quoted.
      EXPECT_LT(warnings[i].size(), 300u);
    }
  }
}

// An empty file (a first start on a full disk left one) is no settings: it
// is written with the defaults. A disk that fills up while they are written
// leaves no file at all, and says why.
TEST(Settings, AnEmptyFileIsMissingAndAFullDiskLeavesNoFile) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::current_path() / "full";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "nadir-blaze.ini").string();
  // Opening and closing the stream leaves a file of 0 bytes.
  std::ofstream(path).close();
  Settings s;
  std::vector<std::string> warnings;
  EXPECT_EQ(LoadSettingsFile(path, true, &s, &warnings), SettingsFileWritten);
  // The size is that of the whole default text, so nothing was cut off.
  EXPECT_EQ(fs::file_size(path), DefaultSettingsText().size());
  // The child must start with no file at all, so that whatever is left afterwards comes from its
  // failed write.
  fs::remove(path);
  // The limit applies to the whole process and, once its hard part is lowered, an ordinary process
  // cannot raise it again. In a child it ends with the child and does not touch the later tests.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing past the limit raises this signal, which by default ends the process; with it
    // ignored the write fails with an error that the code can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{40, 40};  // the disk is full after 40 bytes
    setrlimit(RLIMIT_FSIZE, &limit);
    Settings t;
    std::vector<std::string> said;
    const bool failed = LoadSettingsFile(path, true, &t, &said) == SettingsFileFailed;
    // The child leaves with _exit so that it neither goes on to run the remaining tests nor
    // flushes output buffered before the fork a second time. Its exit status is its verdict, 0 for
    // the expected failure with its one warning, because a failed check inside the child would not
    // be recorded in the parent.
    _exit(failed && said.size() == 1 && said[0].find("cannot write the default settings") != std::string::npos ? 0
                                                                                                            : 1);
  }
  int status = 0;
  // The parent has to wait before it lists the folder, or it could look while the child is still
  // writing.
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status, so both parts are needed.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> left;
  // Listing the whole folder also finds a temporary file under another name.
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  EXPECT_TRUE(left.empty()) << left.front();
}

// The options screen's writes: only the values that changed, in place, the
// player's spacing, comments and unknown lines kept byte for byte.
TEST(Settings, WritingBackChangesOnlyTheChangedValuesAndKeepsEverythingElse) {
  // A setting with a line is changed in that line, even where the old value was bad or absent, and
  // one that stands twice is changed in both places. A setting without a line is added at the end:
  // the text "colour = red" first gets its missing newline, then a blank line, a comment and the
  // new line. An empty text gets no blank line in front.
  const struct {
    const char* before;
    void (*change)(Settings*);
    const char* after;
  } cases[] = {
      {"# my settings\ncolour = red\nmusic_volume=100 # loud\n", [](Settings* s) { s->musicVolume = 80; },
       "# my settings\ncolour = red\nmusic_volume=80 # loud\n"},
      {"  music_volume   =   100   # x\n", [](Settings* s) { s->musicVolume = 80; },
       "  music_volume   =   80   # x\n"},
      {"vsync = yes\nmusic_volume = 100\n", [](Settings* s) { s->musicVolume = 0; },
       "vsync = yes\nmusic_volume = 0\n"},
      {"colour = red", [](Settings* s) { s->musicVolume = 80; },
       "colour = red\n\n# music volume, 0 to 100\nmusic_volume = 80\n"},
      {"fullscreen = true\r\n# a window\r\n", [](Settings* s) { s->fullscreen = false; },
       "fullscreen = false\r\n# a window\r\n"},
      {"scale = integer\nscale = integer\n", [](Settings* s) { s->scale = ScaleFit; }, "scale = fit\nscale = fit\n"},
      {"window_scale = 99\n", [](Settings* s) { s->windowScale = 3; }, "window_scale = 3\n"},
      {"window_scale =\n", [](Settings* s) { s->windowScale = 3; }, "window_scale = 3\n"},
      {"p1_fire = Return  # player 1 fires\n", [](Settings* s) { s->keys[0][ControlFire] = platform::KeySpace; },
       "p1_fire = Space  # player 1 fires\n"},
      {"", [](Settings* s) { s->keys[1][ControlBomb] = platform::KeyReturn; },
       "p2_bomb = Return  # player 2 drops a bomb\n"},
      {"pad_fire = X\n", [](Settings* s) { s->padButtons[ControlFire] = platform::PadButtonY; }, "pad_fire = Y\n"},
      {"# nothing changes\nodd line\n", [](Settings*) {}, "# nothing changes\nodd line\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Settings before;
    // Some of these texts hold bad or unknown lines; a null list means that their warnings are not
    // collected.
    ReadSettings(c.before, "my.ini", &before, nullptr);
    // Starting from a copy, the two settings differ only in what the case changes.
    Settings after = before;
    c.change(&after);
    // What gets written follows from the difference between before and after, not from comparing
    // the text with after. So "vsync = yes" keeps its wording when only the music volume changes.
    const std::string text = UpdateSettingsText(c.before, before, after);
    EXPECT_EQ(text, c.after);
    // What is written reads back as what the player chose.
    Settings read;
    ReadSettings(text, "my.ini", &read, nullptr);
    // The comparison is of whole settings, so an edit that disturbed another value would show here
    // even if the expected text were wrong too.
    EXPECT_TRUE(SameSettings(read, after));
  }
}

// A file that cannot be written (here the disk fills up after 40 bytes)
// leaves the old one whole, leaves no temporary file and says why.
TEST(Settings, ASettingsFileThatCannotBeReplacedStaysAsItWas) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::current_path() / "replace";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "nadir-blaze.ini").string();
  // These 25 bytes are below the limit of 40, but the replacement adds 101 more and comes to 126,
  // so its write fails partway.
  const std::string old = "# mine\nmusic_volume = 50\n";
  std::ofstream(path) << old;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As in the full disk test above, the signal is ignored so that the child lives to see the
    // error and judge it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{40, 40};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    const bool failed = !ReplaceSettingsFile(path, old + std::string(100, '#') + "\n", &why);
    // The reason has to begin with the path the caller asked for, so a message naming some
    // temporary file instead would fail.
    _exit(failed && why.rfind("cannot write " + path + ": ", 0) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The old text is compared byte for byte, which a file opened for overwriting and then cut short
  // would not pass.
  EXPECT_EQ(text.str(), old);
  int files = 0;
  // Each ordinary file adds 1, so a total of 1 means the old file alone, with no temporary one
  // beside it.
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  // A folder that cannot be made: a file stands in its place.
  std::string why;
  // The path is an ordinary file, so it cannot serve as the folder of another file.
  EXPECT_FALSE(ReplaceSettingsFile(path + "/inside.ini", "x\n", &why));
  EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
}

TEST(Settings, ControlsThatShareAKeyOrAPadButtonAreNamed) {
  // Each text changes one binding so that it meets a default; the empty text shows that the
  // defaults share nothing. A key shared between the two players counts as well, as with both up
  // controls, and pad buttons are checked like keys. The names follow the order of the controls,
  // not of the file: p1_fire comes first although p1_bomb is the line that was set.
  const struct {
    const char* text;
    std::vector<std::string> doubled;
  } cases[] = {
      {"", {}},
      {"p1_bomb = Return\n", {"p1_fire and p1_bomb are both Return"}},
      {"p2_up = Up\n", {"p1_up and p2_up are both Up"}},
      {"pad_bomb = X\n", {"pad_fire and pad_bomb are both X"}},
  };
  for (const auto& c : cases) {
    Settings s;
    ReadSettings(c.text, "my.ini", &s, nullptr);
    // Comparing the whole list also rules out extra reports, such as the same pair named a second
    // time in reverse.
    EXPECT_EQ(DoubledBindings(s), c.doubled) << c.text;
  }
}

}  // namespace
