// Sound effects on the headless backend: the WAV reading, the copies and
// the choice of the copy that plays.
#include "engine/audio/sound_effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/sound_device.h"
#include "engine/files/packed_file.h"
#include "platform/clock.h"
#include "platform/headless/control.h"
#include "platform/window.h"

namespace {

// Loads small generated WAV files into SoundEffect objects and reads back from the headless
// platform which copies started, in what format and with what messages. The usual path is
// LoadWave, then Play, then LoggedCopies or FormatOf; a refusal shows as a 0 from Load or Play.
// The backend's logs and prepared results live outside the fixture, so SetUp resets them before
// Init, and tests that compare whole logs case by case clear them again in their loops. Timing
// counts as well: platform::Pause lets a sound run towards its end between plays.
class SoundEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    platform::headless::ClearLogs();
    // These results must be in place before Init, which asks the backend for the device and its
    // level and shows a box when either is refused.
    platform::headless::SetSoundSystemResults(platform::ResultOk, platform::ResultOk);
    device.Init(nullptr);
  }
  void TearDown() override {
    // Prepared refusals would outlast the fixture, so success is put back here, even when a failed
    // ASSERT has ended the test body early.
    platform::headless::SetSoundSystemResults(platform::ResultOk, platform::ResultOk);
  }

  // Writes the wave and loads it unpacked.
  int LoadWave(SoundEffect& effect, const WaveSpec& spec, int copies, const char* name = "effect.wav") {
    // EXPECT and not ASSERT, because ASSERT returns without a value and this helper returns an
    // int. A failed write is recorded and Load still runs.
    EXPECT_TRUE(WriteBytes(name, MakeWave(spec)));
    return effect.Load(&device, name, copies, 0);
  }

  // Gives the copy numbers in starting order. The log is not filtered by effect, so the result
  // covers whatever has played since the last ClearLogs.
  std::vector<int> LoggedCopies() const {
    std::vector<int> copies;
    for (const auto& start : platform::headless::SoundLog()) copies.push_back(start.copy);
    return copies;
  }

  // Looks at copy 0, so callers assert a successful load first.
  platform::WaveFormat FormatOf(SoundEffect& effect) {
    platform::WaveFormat format;
    EXPECT_EQ(platform::GetSoundFormat(effect.buffers[0].get(), &format), platform::ResultOk);
    return format;
  }

  ScratchFolder folder{"nadir-sound-effect"};
  SoundDevice device;
};

TEST_F(SoundEffectTest, CopiesAreChosenInTurnWhileTheySound) {
  struct Case {
    const char* what;
    int copies;
    std::vector<std::uint32_t> pausesBefore;  // milliseconds before each Play
    // One return value for each Play: 1 when a copy started, 0 when the play was refused.
    std::vector<int> results;
    std::vector<int> started;                 // copies in the log
  };
  // The wave lasts 100 ms.
  const Case cases[] = {
      {"three quick plays of two copies", 2, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}},
      {"a busy single copy", 1, {0, 0}, {1, 0}, {0}},
      {"a pause longer than the sound", 2, {0, 150}, {1, 1}, {0, 0}},
      {"a single copy again after its end", 1, {0, 150}, {1, 1}, {0, 0}},
      {"four quick plays of three copies", 3, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole log is compared for each case, so starts left by the case before would break the
    // match.
    platform::headless::ClearLogs();
    SoundEffect effect;
    ASSERT_EQ(LoadWave(effect, WaveSpec{}, c.copies), 1);
    std::vector<int> results;
    for (std::uint32_t pause : c.pausesBefore) {
      if (pause) platform::Pause(pause);
      results.push_back(effect.Play(0, 0));
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(LoggedCopies(), c.started);
  }
}

// With two copies, copy 0 starts at 0 ms, and copy 1 and then copy 0 again at 60 ms. At 120 ms
// copy 0 is still sounding, being 60 ms into its second run; without the rewind it would have
// ended at 100 ms. With a single copy the busy sound is left alone and the play returns 0.
TEST_F(SoundEffectTest, TheThirdPlayCutsTheFirstCopyAndTheBusyOneGoesOn) {
  SoundEffect twice;
  ASSERT_EQ(LoadWave(twice, WaveSpec{}, 2), 1);
  ASSERT_EQ(twice.Play(0, 0), 1);
  platform::Pause(60);  // copy 0 has 40 ms left
  ASSERT_EQ(twice.Play(0, 0), 1);
  ASSERT_EQ(twice.Play(0, 0), 1);  // copy 0 again, from its beginning
  platform::Pause(60);
  std::uint32_t status = 0;
  platform::GetSoundStatus(twice.buffers[0].get(), &status);
  EXPECT_TRUE(status & platform::SoundStatusPlaying) << "copy 0 was started again";

  SoundEffect once;
  ASSERT_EQ(LoadWave(once, WaveSpec{}, 1, "once.wav"), 1);
  ASSERT_EQ(once.Play(0, 0), 1);
  platform::Pause(60);
  EXPECT_EQ(once.Play(0, 0), 0);
  platform::Pause(60);  // 120 ms after the only start: it was not restarted
  // status still holds the playing bit from the first half, so the check below passes only if this
  // call overwrites it.
  platform::GetSoundStatus(once.buffers[0].get(), &status);
  EXPECT_FALSE(status & platform::SoundStatusPlaying);
}

// The turn passes over empty slots: after copy 0 comes copy 2, as slot 1 holds nothing. When no
// other copy exists, a busy one is not cut, just as with an effect loaded with a single copy.
TEST_F(SoundEffectTest, AnEmptyCopyIsNeverPlayed) {
  SoundEffect effect;
  ASSERT_EQ(LoadWave(effect, WaveSpec{}, 3), 1);
  effect.buffers[1].reset();  // as when its duplication failed
  EXPECT_EQ(effect.Play(0, 0), 1);
  EXPECT_EQ(effect.Play(0, 0), 1);
  EXPECT_EQ(LoggedCopies(), (std::vector<int>{0, 2}));

  SoundEffect lonely;
  ASSERT_EQ(LoadWave(lonely, WaveSpec{}, 2, "lonely.wav"), 1);
  lonely.buffers[1].reset();
  EXPECT_EQ(lonely.Play(0, 0), 1);
  EXPECT_EQ(lonely.Play(0, 0), 0) << "the only copy left is busy";
  // The refused play leaves current on the copy that exists and not on the empty slot 1.
  EXPECT_EQ(lonely.current, 0);
}

// A packed asset is loaded through the temporary file, so fileName holds that path while the log
// keeps the asset's own name. Pan and flags must reach the log unchanged.
TEST_F(SoundEffectTest, StartsAreLoggedWithTheLoadedNamePanAndFlags) {
  std::vector<std::uint8_t> wave = MakeWave(WaveSpec{});
  ASSERT_TRUE(WriteBytes("plain.wav", wave));
  ASSERT_EQ(PackFile("plain.wav", "Ournormalshoot.snd"), 0);
  SoundEffect effect;
  ASSERT_EQ(effect.Load(&device, "Ournormalshoot.snd", 2, 1), 1);
  EXPECT_STREQ(effect.fileName, TempFilePath());
  ASSERT_EQ(effect.Play(-2500, 0), 1);
  // No pause separates the two plays, so copy 0 is still busy and this one goes to copy 1. Being
  // looped, it would not end by itself before StopAll.
  ASSERT_EQ(effect.Play(3000, platform::SoundPlayLooping), 1);
  const auto& log = platform::headless::SoundLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].name, "Ournormalshoot.snd");
  EXPECT_EQ(log[0].pan, -2500);
  EXPECT_EQ(log[0].flags, 0u);
  EXPECT_EQ(log[1].copy, 1);
  EXPECT_EQ(log[1].pan, 3000);
  EXPECT_EQ(log[1].flags, static_cast<std::uint32_t>(platform::SoundPlayLooping));

  EXPECT_EQ(effect.StopAll(), 1);
  for (auto& buffer : effect.buffers) {
    // Starts at 1 so that the 0 expected below has to come from the call.
    std::uint32_t status = 1;
    platform::GetSoundStatus(buffer.get(), &status);
    EXPECT_EQ(status, 0u);
  }
}

TEST_F(SoundEffectTest, ChannelsAboveOneMeanStereo) {
  struct Case {
    // fileChannels goes into the header and channels is what the buffer must report. blockAlign
    // fits the latter: 3 channels of 16 bits are given 4 bytes (2 x 2), not 6.
    int fileChannels, bits, blockAlign, channels;
  };
  const Case cases[] = {{0, 8, 1, 1}, {1, 8, 1, 1}, {1, 16, 2, 1}, {2, 8, 2, 2}, {2, 16, 4, 2}, {3, 16, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channels " << c.fileChannels << ", bits " << c.bits);
    WaveSpec spec;
    spec.channels = c.fileChannels;
    spec.bits = c.bits;
    spec.blockAlign = c.blockAlign;
    // 400 bytes divide evenly by the block sizes 1, 2 and 4, so no case ends in a partial block.
    spec.dataSize = 400;
    SoundEffect effect;
    ASSERT_EQ(LoadWave(effect, spec, 1), 1);
    EXPECT_EQ(FormatOf(effect).channels, c.channels);
    EXPECT_EQ(FormatOf(effect).bitsPerSample, c.bits);
  }
}

// The header claims 12345 bytes per second, but the buffer must report 4 x 22050 = 88200, the
// block size times the sample rate.
TEST_F(SoundEffectTest, BytesPerSecondComeFromTheBlockAlignNotTheFile) {
  WaveSpec spec;
  spec.channels = 2;
  spec.bits = 16;
  spec.blockAlign = 4;
  spec.rate = 22050;
  spec.averageField = 12345;
  spec.dataSize = 800;
  SoundEffect effect;
  ASSERT_EQ(LoadWave(effect, spec, 1), 1);
  platform::WaveFormat format = FormatOf(effect);
  EXPECT_EQ(format.averageBytesPerSecond, 4 * 22050);
  EXPECT_EQ(format.samplesPerSecond, 22050);
  EXPECT_EQ(format.blockAlign, 4);
}

TEST_F(SoundEffectTest, SamplesAreTakenFromByte44WhateverTheChunks) {
  // A file with an extra chunk before the data chunk: byte 40 then holds
  // that chunk's size, and the samples are read from byte 44 regardless.
  std::vector<std::uint8_t> bytes = MakeWave(WaveSpec{});
  // These eight bytes cover 36 to 43: the chunk tag, then its size as a little-endian 6.
  const std::uint8_t list[8] = {'L', 'I', 'S', 'T', 6, 0, 0, 0};
  std::memcpy(bytes.data() + 36, list, 8);
  ASSERT_TRUE(WriteBytes("odd.wav", bytes));
  SoundEffect effect;
  ASSERT_EQ(effect.Load(&device, "odd.wav", 1, 0), 1);
  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  ASSERT_EQ(platform::LockSoundBuffer(effect.buffers[0].get(), &data, &size), platform::ResultOk);
  // The buffer's length is the 6 found at byte 40, so bytes 44 to 49 are the ones compared.
  ASSERT_EQ(size, 6u);
  EXPECT_EQ(std::vector<std::uint8_t>(data, data + size),
            std::vector<std::uint8_t>(bytes.begin() + 44, bytes.begin() + 50));
  platform::UnlockSoundBuffer(effect.buffers[0].get());
}

// Each file must be turned down with a 0 from Load, leaving no first buffer, so that a later Play
// returns 0 and starts nothing.
TEST_F(SoundEffectTest, BrokenFilesLoadNothingAndPlayNothing) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;  // empty: no file at all
  };
  WaveSpec past;
  past.dataSize = 1000;
  past.sampleBytes = 500;
  WaveSpec huge;
  // Adding the 44 header bytes in 32 bits would wrap this size to 28, which would seem to fit
  // inside the small file. The bounds check has to hold without that wrap.
  huge.dataSize = 0xFFFFFFF0u;
  huge.sampleBytes = 64;
  WaveSpec overLimit;
  overLimit.dataSize = WaveDataLimit + 1;
  overLimit.sampleBytes = 64;
  WaveSpec odd;
  odd.bits = 12;
  WaveSpec empty;
  empty.dataSize = 0;
  std::vector<std::uint8_t> shortHeader = MakeWave(WaveSpec{});
  // Cuts the file before byte 40, where the data size is read, and so before any sample.
  shortHeader.resize(30);
  const Case cases[] = {
      {"no file", {}},
      {"a header of 30 bytes", shortHeader},
      {"data past the end of the file", MakeWave(past)},
      {"a data size of almost 4 GiB", MakeWave(huge)},
      {"a data size over 64 MiB", MakeWave(overLimit)},
      {"12-bit samples", MakeWave(odd)},
      {"no samples", MakeWave(empty)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::headless::ClearLogs();
    platform::headless::ClearLogs();
    // Takes away the previous file, since a case without bytes writes none and must not find an
    // old one.
    std::remove("broken.wav");
    if (!c.bytes.empty()) {
      ASSERT_TRUE(WriteBytes("broken.wav", c.bytes));
    }
    SoundEffect effect;
    EXPECT_EQ(effect.Load(&device, "broken.wav", 2, 0), 0);
    EXPECT_FALSE(effect.buffers[0]);
    EXPECT_EQ(effect.Play(0, 0), 0);
    EXPECT_TRUE(platform::headless::SoundLog().empty());
    // Refused before any sample is read: no short read was ever attempted.
    EXPECT_TRUE(platform::headless::DebugLog().empty());
  }
}

// Init returns 1 even when refused; the failure shows in a message box and a quit request. Without
// a device nothing loads, but a refused level leaves the device in place and sounds still load and
// play.
TEST_F(SoundEffectTest, ARefusingDeviceIsReportedOnceForEachRefusal) {
  struct Case {
    const char* what;
    // create is the answer to making the device, level the answer to setting its level afterwards.
    platform::Result create, level;
    std::vector<std::string> boxes;
    bool hasDevice;
  };
  const Case cases[] = {
      {"no device", platform::ResultNoDriver, platform::ResultOk,
       {"DirectSound Error DSERR_NODRIVER"}, false},
      {"the level refused", platform::ResultOk, static_cast<platform::Result>(0x8878000A),
       {"DirectSound Error DSERR_ALLOCATED"}, true},
      {"all is well", platform::ResultOk, platform::ResultOk, {}, true},
  };
  ASSERT_TRUE(WriteBytes("fine.wav", MakeWave(WaveSpec{})));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Boxes and queued messages are checked in full, so those of the previous case have to be gone
    // before Init runs.
    platform::headless::Reset();
    platform::headless::SetSoundSystemResults(c.create, c.level);
    SoundDevice refused;
    EXPECT_EQ(refused.Init(nullptr), 1);
    std::vector<std::string> boxes;
    for (const auto& box : platform::headless::MessageBoxLog()) {
      EXPECT_EQ(box.caption, "Error");
      boxes.push_back(box.text);
    }
    // Nothing was asked of a device that was not made: one box, not two.
    EXPECT_EQ(boxes, c.boxes);
    platform::Message message;
    bool quitRequested = false;
    // Peeking shows the next message and GetMessage takes it off the queue, which lets the loop
    // end. Once set, quitRequested stays set whatever messages follow.
    while (platform::PeekMessage(&message)) {
      quitRequested = quitRequested || message.kind == platform::MessageQuit;
      platform::GetMessage(&message);
    }
    EXPECT_EQ(quitRequested, !c.boxes.empty());
    EXPECT_EQ(static_cast<bool>(refused.directSound), c.hasDevice);
    SoundEffect effect;
    EXPECT_EQ(effect.Load(&refused, "fine.wav", 2, 0), c.hasDevice ? 1 : 0);
    EXPECT_EQ(effect.Play(0, 0), c.hasDevice ? 1 : 0);
  }
}

// A null name, a null device and a device without Init each make Load return 0. Play, StopAll and
// SetVolume must also cope with an effect that holds no buffers.
TEST_F(SoundEffectTest, NoNameOrNoDeviceLoadsNothing) {
  ASSERT_TRUE(WriteBytes("fine.wav", MakeWave(WaveSpec{})));
  SoundDevice never;  // Init never called
  SoundEffect a, b, c, d;
  EXPECT_EQ(a.Load(&device, nullptr, 1, 0), 0);
  EXPECT_EQ(b.Load(nullptr, "fine.wav", 1, 0), 0);
  EXPECT_EQ(c.Load(&never, "fine.wav", 1, 0), 0);
  EXPECT_EQ(c.Play(0, 0), 0);
  // Never loaded: harmless.
  EXPECT_EQ(d.Play(0, 0), 0);
  EXPECT_EQ(d.StopAll(), 0);
  d.SetVolume(-500);
  EXPECT_EQ(never.ReadCaps(), 0);
  EXPECT_EQ(device.ReadCaps(), 1);
}

}  // namespace
