// The music player's and the segment player's command strings, and the
// headless sequencer that answers them.
#include "engine/audio/music_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/segment_player.h"
#include "engine/files/packed_file.h"
#include "platform/headless/control.h"
#include "platform/music.h"
#include "platform/clock.h"
#include "platform/music_command.h"
#include "platform/window.h"

namespace {

using Commands = std::vector<std::string>;

// Each test gets a new scratch folder as current directory, because the folder member is built
// before SetUp runs and removed after the test. Relative names such as "song.mid" and "temp.$$$"
// therefore resolve inside it, and no temp.$$$ is left over from an earlier test.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    // This command is logged like any other, so the logs are cleared after it; otherwise the
    // expected lists would start with an extra "close all".
    platform::SendMusicCommand("close all", nullptr);
    platform::headless::ClearLogs();
    ASSERT_TRUE(WriteBytes("song.mid", MakeMidi()));
  }
  Commands Log() const { return platform::headless::MusicLog(); }

  ScratchFolder folder{"nadir-music"};
};

// The player answers 1 for success and 0 for failure, the reverse of SendMusicCommand, where
// ResultOk is 0. The last Stop is still sent and logged; its 0 is the sequencer's refusal.
TEST_F(MusicTest, PlayClosesOpensAndStartsInThatOrder) {
  MusicPlayer music(nullptr);
  EXPECT_EQ(music.Play("song.mid", 0), 1);
  EXPECT_EQ(music.Stop(), 1);
  EXPECT_EQ(music.Resume(), 1);
  EXPECT_EQ(music.Restart(), 1);
  EXPECT_EQ(music.CloseAll(), 1);
  EXPECT_EQ(music.Stop(), 0) << "nothing is open after close all";
  EXPECT_EQ(Log(), (Commands{"close all", "open song.mid type sequencer alias MUSIC",
                             "play MUSIC from 0 notify", "stop MUSIC", "play MUSIC notify",
                             "play MUSIC from 0 notify", "close all", "stop MUSIC"}));
}

// The headless sequencer plays a piece for its length on the virtual clock
// (0.5 s here): stopped time does not count, the end is told once, and a
// command sent before the end was looked at takes it back.
TEST_F(MusicTest, TheHeadlessSequencerTellsWhenAPieceEndsOnTheVirtualClock) {
  platform::RegisterWindowClass("music test", [](platform::WindowHandle, const platform::Message&) { return 0; });
  platform::WindowHandle window = platform::CreateGameWindow("music test", "");
  ASSERT_NE(window, nullptr);
  // Drains the whole queue, so a second call sees just what was posted since the first. Messages
  // are read here directly, which is why the window procedure can be empty.
  auto ended = [] {
    bool done = false;
    platform::Message message;
    while (platform::PeekMessage(&message)) {
      platform::GetMessage(&message);
      done = done || message.kind == platform::MessageMusicDone;
    }
    return done;
  };
  MusicPlayer music(window);
  ASSERT_EQ(music.Play("song.mid", 0), 1);
  platform::Pause(400);
  EXPECT_FALSE(ended());
  music.Stop();
  platform::Pause(1000);
  EXPECT_FALSE(ended()) << "stopped time does not count";
  music.Resume();
  // 400 ms before the stop and 150 ms now make 550 ms, past the 500 ms of the piece. The 1000 ms
  // spent stopped must not have ended it already.
  platform::Pause(150);
  EXPECT_TRUE(ended());
  platform::Pause(1000);
  EXPECT_FALSE(ended()) << "told once";
  music.Restart();
  platform::Pause(600);
  // Posts the end without draining the queue, so that CloseAll has a waiting message to withdraw.
  // Calling ended() here would consume it and the last check would prove nothing.
  platform::PollAudioEvents();  // the end is posted, not yet handled
  music.CloseAll();
  EXPECT_FALSE(ended()) << "the end of a piece that was closed is not told";
}

// A piece another took the stream from has lost its place: played again it
// starts from its beginning, as on the desktop and in the browser. Here a
// 1 s piece is cut off after 0.6 s; kept, its place would end it 0.4 s
// after it is played again.
TEST_F(MusicTest, APieceInterruptedByAnotherStartsAgainFromItsBeginning) {
  // 192 ticks at 96 a quarter note are two quarters of 0.5 s, hence 1 s.
  ASSERT_TRUE(WriteBytes("long.mid", MakeMidi(192)));
  platform::RegisterWindowClass("music test", [](platform::WindowHandle, const platform::Message&) { return 0; });
  platform::WindowHandle window = platform::CreateGameWindow("music test", "");
  ASSERT_NE(window, nullptr);
  auto ended = [] {
    bool done = false;
    platform::Message message;
    while (platform::PeekMessage(&message)) {
      platform::GetMessage(&message);
      done = done || message.kind == platform::MessageMusicDone;
    }
    return done;
  };
  ASSERT_EQ(platform::SendMusicCommand("open long.mid type sequencer alias FIRST", nullptr), 0);
  ASSERT_EQ(platform::SendMusicCommand("open song.mid type sequencer alias SECOND", nullptr), 0);
  ASSERT_EQ(platform::SendMusicCommand("play FIRST from 0 notify", window), 0);
  platform::Pause(600);
  // SECOND is played without notify and without a window, so a done message seen below can come
  // from FIRST alone.
  ASSERT_EQ(platform::SendMusicCommand("play SECOND from 0", nullptr), 0);
  platform::Pause(200);
  ASSERT_EQ(platform::SendMusicCommand("stop SECOND", nullptr), 0);
  // There is no "from 0" here: the command would normally resume, so starting over must come from
  // the interruption itself.
  ASSERT_EQ(platform::SendMusicCommand("play FIRST notify", window), 0);
  platform::Pause(600);
  EXPECT_FALSE(ended()) << "0.6 s into the piece played again";
  // 600 + 450 = 1050 ms, just past the full second. A kept place would have ended the piece at 400
  // ms and failed the check before this one.
  platform::Pause(450);
  EXPECT_TRUE(ended()) << "the whole second";
  EXPECT_EQ(platform::SendMusicCommand("close all", nullptr), 0);
}

// The second argument of Play says that the file is packed. Both plays open the same temporary
// name, so the log shows the same three commands twice, with the close ahead of the second open.
TEST_F(MusicTest, APackedPieceIsOpenedFromTheTemporaryFile) {
  ASSERT_EQ(PackFile("song.mid", "MENU.MUS"), 0);
  MusicPlayer music(nullptr);
  EXPECT_EQ(music.Play("MENU.MUS", 1), 1);
  EXPECT_EQ(music.Play("MENU.MUS", 1), 1) << "a second piece replaces the first";
  EXPECT_EQ(Log(), (Commands{"close all", "open temp.$$$ type sequencer alias MUSIC",
                             "play MUSIC from 0 notify", "close all",
                             "open temp.$$$ type sequencer alias MUSIC", "play MUSIC from 0 notify"}));
}

TEST_F(MusicTest, PlayStopsAtTheFirstFailingCommand) {
  struct Case {
    const char* what;
    std::string name;
    int packed;
    Commands sent;
  };
  // A name at the limit gets as far as the open command and fails there because no such file
  // exists. One character more is refused before anything is sent, even "close all", so the music
  // already playing is not cut off.
  std::string longest(MusicFileNameLimit, 'a');
  std::string tooLong(MusicFileNameLimit + 1, 'a');
  // Fourteen bytes, as long as a MIDI header chunk, but beginning with another tag.
  ASSERT_TRUE(WriteBytes("notmidi.mid", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const Case cases[] = {
      {"a missing file", "missing.mid", 0, {"close all", "open missing.mid type sequencer alias MUSIC"}},
      {"a file that is no MIDI", "notmidi.mid", 0,
       {"close all", "open notmidi.mid type sequencer alias MUSIC"}},
      {"a missing packed file", "missing.MUS", 1, {"close all", "open temp.$$$ type sequencer alias MUSIC"}},
      {"227 characters fit the command", longest, 0,
       {"close all", "open " + longest + " type sequencer alias MUSIC"}},
      {"228 characters do not", tooLong, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::headless::ClearLogs();
    MusicPlayer music(nullptr);
    EXPECT_EQ(music.Play(c.name.c_str(), c.packed), 0);
    EXPECT_EQ(Log(), c.sent);
  }
  MusicPlayer music(nullptr);
  platform::headless::ClearLogs();
  EXPECT_EQ(music.Play(nullptr, 0), 0);
  EXPECT_TRUE(Log().empty());
}

// The rows run in order on one sequencer and depend on each other: the first open takes the alias
// that the second is refused, and "close MUSIC" is what makes the following stop fail. The "PLAY
// music" row shows that case does not matter.
TEST_F(MusicTest, TheSequencerRefusesWhatItDoesNotKnow) {
  struct Case {
    const char* command;
    bool ok;
  };
  const Case cases[] = {
      {"open song.mid type sequencer alias MUSIC", true},
      {"open song.mid type sequencer alias MUSIC", false},  // the alias is taken
      {"play MUSIC from 0 notify", true},
      {"PLAY music NOTIFY", true},
      {"play MUSIC from 10", false},
      {"play OTHER notify", false},
      {"pause MUSIC", false},
      {"stop", false},
      {"", false},
      {"close MUSIC", true},
      {"stop MUSIC", false},
      {"close all", true},
      {"open /dev/zero type sequencer alias ENDLESS", false},  // a file with no end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    platform::Result result = platform::SendMusicCommand(c.command, nullptr);
    EXPECT_EQ(result == platform::ResultOk, c.ok);
  }
  EXPECT_NE(platform::SendMusicCommand(nullptr, nullptr), platform::ResultOk);
}

// Only the parser runs here, so the files need not exist. Spaces inside a name are kept,
// surrounding quotes are dropped and the alias comes back in capitals, as "Segment" does.
TEST_F(MusicTest, OpenTakesTheWholeFileName) {
  struct Case {
    const char* command;
    const char* file;
    const char* alias;
  };
  const Case cases[] = {
      {"open temp.$$$ type sequencer alias MUSIC", "temp.$$$", "MUSIC"},
      {"open /tmp/my music/a.mid type sequencer alias MUSIC", "/tmp/my music/a.mid", "MUSIC"},
      {"open \"quoted name.mid\" type sequencer alias Segment", "quoted name.mid", "SEGMENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    platform::MusicCommand command;
    ASSERT_TRUE(platform::ParseMusicCommand(c.command, &command));
    EXPECT_EQ(command.verb, platform::MusicVerbOpen);
    EXPECT_EQ(command.file, c.file);
    EXPECT_EQ(command.alias, c.alias);
  }
  platform::MusicCommand command;
  // With no name before "type", the word must not be taken for the file.
  EXPECT_FALSE(platform::ParseMusicCommand("open type sequencer alias MUSIC", &command));
  EXPECT_FALSE(platform::ParseMusicCommand("open a.mid type sequencer alias", &command));
  ASSERT_TRUE(platform::ParseMusicCommand("play SEGMENT from 0 repeat 64", &command));
  EXPECT_TRUE(command.fromStart);
  EXPECT_EQ(command.repeats, 64);
}

// The segment player reports platform results: ResultOk for success, negative for failure. Before
// Create, loading and playing fail without sending a command.
TEST_F(MusicTest, SegmentPlayerPlaysAPieceOfTheCurrentFolderRepeated) {
  SegmentPlayer empty;
  empty.Close();
  EXPECT_LT(empty.LoadSegment("song.mid"), 0) << "not created";
  EXPECT_LT(empty.PlaySegment(), 0);
  EXPECT_TRUE(Log().empty());

  SegmentPlayer player;
  ASSERT_EQ(player.Create(), platform::ResultOk);
  EXPECT_LT(player.LoadAndPlay("missing.mid"), 0);
  platform::headless::ClearLogs();
  EXPECT_EQ(player.LoadAndPlay("song.mid"), platform::ResultOk);
  EXPECT_EQ(player.StopSegment(), platform::ResultOk);
  player.Close();
  // A second Close sends nothing, so the log below holds a single "close SEGMENT".
  player.Close();
  // The relative name is sent as a full path under the current folder.
  std::string path = (std::filesystem::current_path() / "song.mid").string();
  EXPECT_EQ(Log(), (Commands{"open " + path + " type sequencer alias SEGMENT",
                             "play SEGMENT from 0 repeat 64", "stop SEGMENT", "close SEGMENT"}));
}

}  // namespace

namespace {

TEST(MidiDuration, FollowsTheTempoMapAndRefusesBrokenFiles) {
  std::vector<std::uint8_t> half = MakeMidi(96);    // 96 ticks at 120 a minute
  // 960 is 7 * 128 + 64, stored as 0x87 0x40; ten quarters of 0.5 s give 5 s.
  std::vector<std::uint8_t> long2 = MakeMidi(960);  // a two-byte delta time
  // 96 ticks at 60 beats a minute: a tempo event of 1 000 000 us a quarter first.
  std::vector<std::uint8_t> slow = MakeMidi(96);
  const std::uint8_t tempo[] = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};
  // Offset 22 is the first track byte, after the 14-byte header chunk and the 8-byte track head.
  // Byte 21 is the low byte of the track length and must grow by the 7 bytes inserted, from 15 to
  // 22, or the track would end early.
  slow.insert(slow.begin() + 22, tempo, tempo + sizeof tempo);
  slow[21] = static_cast<std::uint8_t>(slow[21] + sizeof tempo);
  // 25 frames a second, 40 ticks a frame: 1000 ticks a second.
  std::vector<std::uint8_t> smpte = MakeMidi(500);
  // A negative high byte in the time division selects SMPTE frames instead of ticks per quarter,
  // so 500 ticks last 0.5 s whatever the tempo.
  smpte[12] = static_cast<std::uint8_t>(-25);
  smpte[13] = 40;
  std::vector<std::uint8_t> cut = MakeMidi(96);
  // Leaves the note-off status byte without its data, while the track head still claims the full
  // length.
  cut.resize(cut.size() - 6);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    double seconds;
  };
  const Case cases[] = {
      {"half a second", half, 0.5},        {"five seconds", long2, 5.0},
      {"a slower tempo", slow, 1.0},       {"an SMPTE time base", smpte, 0.5},
      {"a track cut short", cut, -1},      {"no MIDI at all", {'R', 'I', 'F', 'F'}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A broken file is reported as -1 seconds, which the same comparison covers.
    EXPECT_NEAR(platform::MidiDurationSeconds(c.bytes.data(), c.bytes.size()), c.seconds, 1e-9);
  }
}

}  // namespace
