// Sound effects and music on SDL2_mixer, recorded by SDL's disk audio driver:
// what the mixer produced is read back as 44.1 kHz 16-bit stereo samples.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/engine/audio/audio_fixture.h"
#include "engine/audio/music_player.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_effect.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/window.h"

namespace {

constexpr int Rate = 44100;
constexpr int WindowFrames = Rate / 100;  // loudness is judged per 10 ms
constexpr int FrameBytes = 4;             // 16-bit stereo

// The bytes of that much output.
std::uintmax_t OutputBytes(int milliseconds) {
  return std::uintmax_t(milliseconds) * Rate / 1000 * FrameBytes;
}

struct Frame {
  int left, right;
};

class AudioSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = folder_.File("mixer.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
  }

  // Waits until the mixer has written this much more output. The steps of a
  // test are timed on the mixer's clock, not the wall clock: a mixer that
  // falls behind on a busy machine still gives each step its length.
  void WaitForOutput(int milliseconds) const {
    const std::uintmax_t target = RecordedBytes() + OutputBytes(milliseconds);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * milliseconds + 5000);
    while (RecordedBytes() < target && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::uintmax_t RecordedBytes() const {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(output_, error);
    return error ? 0 : size;
  }

  // What the mixer wrote; call once the mixer is closed again.
  std::vector<Frame> Recorded() const {
    std::vector<Frame> frames;
    std::FILE* f = std::fopen(output_.c_str(), "rb");
    if (f == nullptr) return frames;
    std::int16_t pair[2];
    while (std::fread(pair, sizeof pair, 1, f) == 1) frames.push_back({pair[0], pair[1]});
    std::fclose(f);
    return frames;
  }

  // One flag per 10 ms: true when it is clearly not silence.
  static std::vector<bool> Loudness(const std::vector<Frame>& frames) {
    std::vector<bool> loud;
    for (std::size_t start = 0; start + WindowFrames <= frames.size(); start += WindowFrames) {
      double sum = 0;
      for (std::size_t i = start; i < start + WindowFrames; ++i) {
        sum += double(frames[i].left) * frames[i].left + double(frames[i].right) * frames[i].right;
      }
      loud.push_back(std::sqrt(sum / (2.0 * WindowFrames)) > 200.0);
    }
    return loud;
  }

  // Lengths (in 10 ms windows) of the loud stretches, gaps under 100 ms
  // bridged so that one note's wobble stays one stretch.
  static std::vector<int> LoudStretches(const std::vector<bool>& loud) {
    std::vector<int> stretches;
    int run = 0, quiet = 0;
    for (bool l : loud) {
      if (l) {
        if (run > 0 && quiet > 0) run += quiet;
        quiet = 0;
        ++run;
      } else if (run > 0 && ++quiet >= 10) {
        stretches.push_back(run);
        run = quiet = 0;
      }
    }
    if (run > 0) stretches.push_back(run);
    return stretches;
  }

  ScratchFolder folder_{"nadir-audio-sdl"};
  std::string output_;
};

TEST_F(AudioSdlTest, AWaveIsHeardForItsLengthAndPanned) {
  // 200 ms of a square wave, converted to the mixer's format on the way.
  struct Case {
    const char* what;
    int channels, rate, bits;
    int pan;
  };
  const Case cases[] = {
      {"8-bit mono at 22050 Hz, all the way right", 1, 22050, 8, 10000},
      {"16-bit stereo at 11025 Hz, all the way left", 2, 11025, 16, -10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaveSpec spec;
    spec.channels = c.channels;
    spec.rate = c.rate;
    spec.bits = c.bits;
    spec.blockAlign = c.channels * c.bits / 8;
    spec.averageField = static_cast<std::uint32_t>(c.rate * spec.blockAlign);
    spec.dataSize = static_cast<std::uint32_t>(c.rate / 5 * spec.blockAlign);
    std::vector<std::uint8_t> bytes = MakeWave(spec);
    for (std::size_t i = 44; i < bytes.size(); ++i) {
      const bool high = ((i - 44) / spec.blockAlign / 25) % 2;
      if (c.bits == 8) {
        bytes[i] = high ? 0xE0 : 0x20;
      } else {
        bytes[i] = (i - 44) % 2 ? (high ? 0x60 : 0xA0) : 0;  // +-24576 as little-endian
      }
    }
    ASSERT_TRUE(WriteBytes("square.wav", bytes));
    {
      SoundDevice device;
      ASSERT_EQ(device.Init(nullptr), 1);
      ASSERT_TRUE(device.directSound);
      SoundEffect effect;
      ASSERT_EQ(effect.Load(&device, "square.wav", 2, 0), 1);
      ASSERT_EQ(effect.Play(c.pan, 0), 1);
      std::uint32_t status = 0;
      platform::GetSoundStatus(effect.buffers[0].get(), &status);
      EXPECT_TRUE(status & platform::SoundStatusPlaying);
      WaitForOutput(400);
      platform::GetSoundStatus(effect.buffers[0].get(), &status);
      EXPECT_FALSE(status & platform::SoundStatusPlaying) << "it has ended";
    }  // the mixer closes and the recording is complete
    std::vector<Frame> frames = Recorded();
    ASSERT_FALSE(frames.empty());
    std::vector<int> stretches = LoudStretches(Loudness(frames));
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_NEAR(stretches[0], 20, 3) << "200 ms, in 10 ms windows";
    long left = 0, right = 0;
    for (const Frame& f : frames) {
      left = std::max<long>(left, std::abs(f.left));
      right = std::max<long>(right, std::abs(f.right));
    }
    const long heard = c.pan > 0 ? right : left;
    const long silenced = c.pan > 0 ? left : right;
    EXPECT_GT(heard, 8000);
    EXPECT_LT(silenced, heard / 100) << "a pan of 10000 silences the other side";
  }
}

// The player's effects volume scales every effect: half as loud at 50,
// silent at 0.
TEST_F(AudioSdlTest, TheEffectsVolumeScalesEveryEffect) {
  WaveSpec spec;
  spec.dataSize = static_cast<std::uint32_t>(spec.rate / 5);
  std::vector<std::uint8_t> bytes = MakeWave(spec);
  for (std::size_t i = 44; i < bytes.size(); ++i) bytes[i] = ((i - 44) / 25) % 2 ? 0xE0 : 0x20;
  ASSERT_TRUE(WriteBytes("square.wav", bytes));
  long peaks[3] = {};
  const int levels[3] = {100, 50, 0};
  for (int n = 0; n < 3; ++n) {
    platform::SetEffectsLevel(levels[n]);
    {
      SoundDevice device;
      ASSERT_EQ(device.Init(nullptr), 1);
      SoundEffect effect;
      ASSERT_EQ(effect.Load(&device, "square.wav", 1, 0), 1);
      ASSERT_EQ(effect.Play(0, 0), 1);
      WaitForOutput(300);
    }
    for (const Frame& f : Recorded()) peaks[n] = std::max<long>(peaks[n], std::abs(f.left));
  }
  platform::SetEffectsLevel(100);
  EXPECT_GT(peaks[0], 8000);
  EXPECT_NEAR(static_cast<double>(peaks[1]) / peaks[0], 0.5, 0.05);
  EXPECT_LT(peaks[2], 100);
}

TEST_F(AudioSdlTest, APieceStopsWhereItWasResumesThereAndPlaysOnce) {
  // One organ note of 0.5 s.
  ASSERT_TRUE(WriteBytes("note.mid", MakeMidi(96, 19)));
  int notifyTarget = 0;
  auto window = reinterpret_cast<platform::WindowHandle>(&notifyTarget);  // only compared
  {
    MusicPlayer music(window);
    ASSERT_EQ(music.Play("note.mid", 0), 1);
    WaitForOutput(250);
    ASSERT_EQ(music.Stop(), 1);
    WaitForOutput(500);
    ASSERT_EQ(music.Resume(), 1);
    WaitForOutput(1200);
    platform::PollAudioEvents();
    platform::Message message;
    bool told = false;
    while (platform::PeekMessage(&message) && !told) {
      told = message.kind == platform::MessageMusicDone && message.window == window;
      platform::GetMessage(&message);
    }
    EXPECT_TRUE(told) << "the end of the piece is posted to the notify window";
    EXPECT_EQ(music.Resume(), 1) << "a piece at its end is not started again";
    WaitForOutput(300);
    ASSERT_EQ(music.CloseAll(), 1);
  }
  std::vector<int> stretches = LoudStretches(Loudness(Recorded()));
  ASSERT_EQ(stretches.size(), 2u) << "before the stop and after the resume, nothing more";
  // The note rings about 0.65 s in all (0.5 s and its release). Played from
  // the start again after the stop it would ring some 0.9 s.
  int heard = stretches[0] + stretches[1];
  EXPECT_GE(heard, 50);
  EXPECT_LE(heard, 78) << "the resumed part is the rest of the note, not all of it";
}

// A piece another took the stream from has lost its place: played again it
// is heard whole, as in the browser and headless. The 1 s note is cut off
// after 0.4 s by a 0.2 s one; kept, its place would leave some 0.75 s.
TEST_F(AudioSdlTest, APieceInterruptedByAnotherStartsAgainFromItsBeginning) {
  ASSERT_TRUE(WriteBytes("long.mid", MakeMidi(192, 19)));
  ASSERT_TRUE(WriteBytes("note.mid", MakeMidi(96, 19)));
  ASSERT_EQ(platform::SendMusicCommand("open long.mid type sequencer alias FIRST", nullptr), 0);
  ASSERT_EQ(platform::SendMusicCommand("open note.mid type sequencer alias SECOND", nullptr), 0);
  ASSERT_EQ(platform::SendMusicCommand("play FIRST from 0", nullptr), 0);
  WaitForOutput(400);
  ASSERT_EQ(platform::SendMusicCommand("play SECOND from 0", nullptr), 0);
  WaitForOutput(200);
  ASSERT_EQ(platform::SendMusicCommand("stop SECOND", nullptr), 0);
  WaitForOutput(500);
  ASSERT_EQ(platform::SendMusicCommand("play FIRST", nullptr), 0);
  WaitForOutput(1800);
  ASSERT_EQ(platform::SendMusicCommand("close all", nullptr), 0);
  std::vector<int> stretches = LoudStretches(Loudness(Recorded()));
  ASSERT_GE(stretches.size(), 2u) << "the two pieces, then the first again";
  EXPECT_NEAR(stretches[0], 60, 8) << "0.4 s of the first piece and 0.2 s of the second";
  // What the pause leaves between them is no part of either piece.
  EXPECT_GE(stretches.back(), 100) << "the first piece's whole second";
  EXPECT_LE(stretches.back(), 140);
}

TEST_F(AudioSdlTest, APieceOnAMixerBehindTheWallClockIsHeardToItsEnd) {
  // The disk driver waits twice a mix's length after each mix: the mixer
  // runs at half speed, as a struggling one would, and the piece's end must
  // be judged on what the mixer played, not on the wall clock.
  setenv("SDL_DISKAUDIODELAY", "46", 1);
  ASSERT_TRUE(WriteBytes("long.mid", MakeMidi(192, 19)));  // one note of 1 s
  {
    MusicPlayer music(nullptr);
    ASSERT_EQ(music.Play("long.mid", 0), 1);
    const std::uintmax_t end = RecordedBytes() + OutputBytes(1800);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (RecordedBytes() < end && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      platform::PollAudioEvents();  // as the message loop does between frames
    }
    ASSERT_EQ(music.CloseAll(), 1);
  }
  std::vector<int> stretches = LoudStretches(Loudness(Recorded()));
  ASSERT_EQ(stretches.size(), 1u) << "played once";
  EXPECT_GE(stretches[0], 100) << "the whole second of the note";
  EXPECT_LE(stretches[0], 140);
}

TEST_F(AudioSdlTest, APieceLongerThanAnyClockIsNotCutShort) {
  // Five of the longest deltas at the slowest tempo, one tick a quarter
  // note, played a million times: some 10^19 ms in all, more than the
  // mixer's millisecond count holds. It must simply go on playing.
  std::vector<std::uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 1,
                                    'M', 'T', 'r', 'k', 0, 0, 0, 0};
  std::vector<std::uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 60, 100};
  for (int i = 0; i < 5; ++i) track.insert(track.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100});
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  midi[21] = static_cast<std::uint8_t>(track.size());
  midi.insert(midi.end(), track.begin(), track.end());
  ASSERT_TRUE(WriteBytes("endless.mid", midi));
  int notifyTarget = 0;
  auto window = reinterpret_cast<platform::WindowHandle>(&notifyTarget);  // only compared
  ASSERT_EQ(platform::SendMusicCommand("open endless.mid type sequencer alias ENDLESS", nullptr), 0);
  ASSERT_EQ(platform::SendMusicCommand("play ENDLESS from 0 repeat 999999 notify", window), 0);
  WaitForOutput(1000);
  platform::PollAudioEvents();
  platform::Message message;
  bool told = false;
  while (platform::PeekMessage(&message) && !told) {
    told = message.kind == platform::MessageMusicDone && message.window == window;
    platform::GetMessage(&message);
  }
  EXPECT_FALSE(told) << "a second into a piece of many years";
  EXPECT_EQ(platform::SendMusicCommand("close all", nullptr), 0);
}

// At a music volume of 0 FluidSynth is given nothing, yet the piece is on
// the stream all the same: it ends on its time and says so. Turned up in the
// middle of a piece, the music is heard from that piece's beginning.
TEST_F(AudioSdlTest, MusicNobodyCanHearIsTimedButNotRendered) {
  ASSERT_TRUE(WriteBytes("note.mid", MakeMidi(96, 19)));   // 0.5 s
  ASSERT_TRUE(WriteBytes("long.mid", MakeMidi(192, 19)));  // 1 s
  int notifyTarget = 0;
  auto window = reinterpret_cast<platform::WindowHandle>(&notifyTarget);  // only compared
  platform::SetMusicLevel(0);
  ASSERT_EQ(platform::SendMusicCommand("open note.mid type sequencer alias NOTE", nullptr), 0);
  ASSERT_EQ(platform::SendMusicCommand("open long.mid type sequencer alias LONG", nullptr), 0);
  ASSERT_EQ(platform::SendMusicCommand("play NOTE from 0 notify", window), 0);
  WaitForOutput(200);
  EXPECT_FALSE(platform::sdl::MusicRendered());
  WaitForOutput(1000);
  platform::PollAudioEvents();
  platform::Message message;
  bool told = false;
  while (platform::PeekMessage(&message) && !told) {
    told = message.kind == platform::MessageMusicDone && message.window == window;
    platform::GetMessage(&message);
  }
  EXPECT_TRUE(told) << "the unheard piece ended on its time";
  ASSERT_EQ(platform::SendMusicCommand("play LONG from 0", nullptr), 0);
  WaitForOutput(400);
  platform::SetMusicLevel(100);
  EXPECT_TRUE(platform::sdl::MusicRendered());
  WaitForOutput(1800);
  ASSERT_EQ(platform::SendMusicCommand("close all", nullptr), 0);
  std::vector<int> stretches = LoudStretches(Loudness(Recorded()));
  ASSERT_EQ(stretches.size(), 1u) << "only what was played after the volume came up";
  EXPECT_GE(stretches[0], 100) << "the long note whole, from its beginning";
  EXPECT_LE(stretches[0], 140);
}

// A piece read ahead while the device opens stands in for the file only
// where the file holds exactly its bytes: a file that differs is heard as
// it is, and a bad one is refused as ever.
TEST_F(AudioSdlTest, APieceReadAheadStandsInOnlyForTheSameBytes) {
  const std::vector<std::uint8_t> shortNote = MakeMidi(96, 19), longNote = MakeMidi(192, 19);
  ASSERT_TRUE(WriteBytes("short.mid", shortNote));
  ASSERT_TRUE(WriteBytes("long.mid", longNote));
  ASSERT_TRUE(WriteBytes("not.mid", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  struct Case {
    const char* file;
    int heardAtLeast, heardAtMost;  // 10 ms windows; 0 and 0: refused
  } cases[] = {{"short.mid", 50, 78}, {"long.mid", 100, 140}, {"not.mid", 0, 0}};
  for (const Case& c : cases) {
    output_ = folder_.File((std::string(c.file) + ".raw").c_str());
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    platform::ReadMusicAhead(shortNote);
    platform::OpenSoundAhead();
    {
      MusicPlayer music(nullptr);
      ASSERT_EQ(music.Play(c.file, 0), c.heardAtMost > 0 ? 1 : 0) << c.file;
      if (c.heardAtMost > 0) WaitForOutput(1800);
      ASSERT_EQ(music.CloseAll(), 1);
    }
    if (c.heardAtMost == 0) {
      // A refused piece leaves the device opened ahead to the sound effects,
      // as the game's would be: their system closes it here.
      platform::SoundSystem* sounds = nullptr;
      ASSERT_EQ(platform::CreateSoundSystem(&sounds), platform::ResultOk);
      platform::ReleaseSoundSystem(sounds);
      continue;
    }
    std::vector<int> stretches = LoudStretches(Loudness(Recorded()));
    ASSERT_EQ(stretches.size(), 1u) << c.file;
    EXPECT_GE(stretches[0], c.heardAtLeast) << c.file;
    EXPECT_LE(stretches[0], c.heardAtMost) << c.file;
  }
}

TEST_F(AudioSdlTest, TheSequencerRefusesUnknownCommandsAndBadFiles) {
  ASSERT_TRUE(WriteBytes("not.mid", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_NE(platform::SendMusicCommand("open not.mid type sequencer alias MUSIC", nullptr), 0);
  EXPECT_NE(platform::SendMusicCommand("open missing.mid type sequencer alias MUSIC", nullptr), 0);
  EXPECT_NE(platform::SendMusicCommand("play MUSIC from 0 notify", nullptr), 0);
  EXPECT_NE(platform::SendMusicCommand("rewind MUSIC", nullptr), 0);
  EXPECT_EQ(platform::SendMusicCommand("close all", nullptr), 0);
}

// The limiter on the finished mix: a clipped square wave leaves at the
// ceiling at most, quiet sound passes untouched, and after a loud moment the
// gain comes back within half a second.
TEST(MixLimiter, TurnsDownOnlyWhatWouldReachFullScale) {
  using platform::sdl::LimitMix;
  using platform::sdl::LimiterCeiling;
  std::vector<std::int16_t> block(2 * 4410);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = (i / 200) % 2 ? 32767 : -32768;
  double gain = 1.0;
  platform::sdl::LimiterFigures figures;
  LimitMix(block.data(), 4410, &gain, &figures);
  int peak = 0;
  for (std::int16_t v : block) peak = std::max(peak, std::abs(int{v}));
  EXPECT_LE(peak, LimiterCeiling);
  EXPECT_GT(peak, LimiterCeiling - 100) << "turned down to the ceiling, not below it";
  EXPECT_EQ(figures.samplesAtFullScaleIn, block.size());
  EXPECT_EQ(figures.peakOut, peak);

  std::vector<std::int16_t> quiet(2 * 44100);
  for (std::size_t i = 0; i < quiet.size(); ++i) quiet[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.01));
  std::vector<std::int16_t> after = quiet;
  LimitMix(after.data(), 22050, &gain, &figures);  // half a second to recover
  LimitMix(after.data() + 44100, 22050, &gain, &figures);
  EXPECT_GT(gain, 0.99);
  for (std::size_t i = 44100; i < quiet.size(); ++i) ASSERT_NEAR(after[i], quiet[i], 8000 * 0.01) << "sample " << i;
  double fresh = 1.0;
  std::vector<std::int16_t> untouched = quiet;
  platform::sdl::LimiterFigures none;
  LimitMix(untouched.data(), 44100, &fresh, &none);
  EXPECT_EQ(untouched, quiet);
  EXPECT_EQ(none.framesTurnedDown, 0u);
}

// SDL2_mixer's calls of new_fluid_synth and fluid_settings_setnum find the
// game's (the program exports them), which make FluidSynth's synthesiser
// with the game's voices, reverb, chorus and rate; other settings pass.
TEST(SynthSettings, TheMixersSynthesiserIsMadeWithTheGamesSettings) {
  void* library = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) GTEST_SKIP() << "no FluidSynth here";
  using NewSettings = void* (*)();
  using NewSynth = void* (*)(void*);
  using GetInt = int (*)(void*, const char*, int*);
  using Delete = void (*)(void*);
  auto newSettings = reinterpret_cast<NewSettings>(dlsym(library, "new_fluid_settings"));
  auto getInt = reinterpret_cast<GetInt>(dlsym(library, "fluid_settings_getint"));
  auto getNum = reinterpret_cast<int (*)(void*, const char*, double*)>(dlsym(library, "fluid_settings_getnum"));
  auto polyphony = reinterpret_cast<int (*)(void*)>(dlsym(library, "fluid_synth_get_polyphony"));
  auto deleteSynth = reinterpret_cast<Delete>(dlsym(library, "delete_fluid_synth"));
  auto deleteSettings = reinterpret_cast<Delete>(dlsym(library, "delete_fluid_settings"));
  ASSERT_TRUE(newSettings && getInt && getNum && polyphony && deleteSynth && deleteSettings);
  // What the mixer's library is given when it asks for new_fluid_synth.
  auto found = reinterpret_cast<NewSynth>(dlsym(RTLD_DEFAULT, "new_fluid_synth"));
  ASSERT_NE(found, nullptr) << "the program does not export new_fluid_synth";
  EXPECT_NE(reinterpret_cast<void*>(found), dlsym(library, "new_fluid_synth")) << "FluidSynth's own, not the game's";

  auto setNum = reinterpret_cast<int (*)(void*, const char*, double)>(dlsym(RTLD_DEFAULT, "fluid_settings_setnum"));
  ASSERT_NE(setNum, nullptr);
  EXPECT_NE(reinterpret_cast<void*>(setNum), dlsym(library, "fluid_settings_setnum"));

  void* settings = newSettings();
  double rate = 0, gain = 0;
  EXPECT_EQ(setNum(settings, "synth.sample-rate", platform::sdl::MixerRate), 0);
  EXPECT_EQ(getNum(settings, "synth.sample-rate", &rate), 0);
  EXPECT_EQ(rate, platform::sdl::SynthRate);
  EXPECT_EQ(setNum(settings, "synth.gain", 0.5), 0);
  EXPECT_EQ(getNum(settings, "synth.gain", &gain), 0);
  EXPECT_EQ(gain, 0.5);
  void* synth = found(settings);
  ASSERT_NE(synth, nullptr);
  EXPECT_EQ(polyphony(synth), platform::sdl::SynthVoices);
  int reverb = 0, chorus = 0;
  EXPECT_EQ(getInt(settings, "synth.reverb.active", &reverb), 0);  // FLUID_OK
  EXPECT_EQ(getInt(settings, "synth.chorus.active", &chorus), 0);
  EXPECT_EQ(reverb, 1);
  EXPECT_EQ(chorus, 1);
  deleteSynth(synth);
  deleteSettings(settings);
  // FluidSynth stays loaded: what its libraries' initialisers keep is
  // theirs for the life of the program, and a leak check after an unload
  // could not tell whose it was.
}

}  // namespace
