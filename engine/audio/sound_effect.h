// One short sound read from a WAV file (usually packed) into a static
// buffer, with extra copies of that buffer so that the same effect can sound
// more than once at a time. Play takes the next copy when the current one is
// still sounding, and when that one is busy too it is cut off and started
// again from the beginning.
//
// The WAV is read as a fixed 44-byte header followed directly by the
// samples: whatever chunks the file really has, the data size is taken from
// byte 40 and the samples from byte 44.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

class SoundDevice;

struct SoundBufferRelease {
  void operator()(platform::SoundBuffer* buffer) const;
};

// The 44-byte header, field by field (all little-endian in the file).
struct WaveHeader {
  std::uint32_t riffTag = 0;
  std::uint32_t riffSize = 0;
  std::uint32_t waveTag = 0;
  std::uint32_t formatTag = 0;
  std::uint32_t formatSize = 0;
  std::uint16_t formatType = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint32_t averageBytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataTag = 0;
  std::uint32_t dataSize = 0;
};
constexpr int WaveHeaderBytes = 44;
// Sample data larger than this is taken for a broken file.
constexpr std::uint32_t WaveDataLimit = 64u * 1024u * 1024u;

// Decodes the header's 44 bytes.
WaveHeader ParseWaveHeader(const std::uint8_t bytes[WaveHeaderBytes]);

class SoundEffect {
 public:
  SoundEffect();
  ~SoundEffect();
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  // Reads the effect into buffer 0 and makes copies - 1 duplicates of it.
  // packed 1: the file is expanded into "temp.$$$" first. 1 on success, 0
  // when the name is null, there is no device, or the file cannot be read
  // (also when its data size runs past the end of the file or is absurd).
  int Load(SoundDevice* device, const char* fileName, int copies, int packed);
  // Starts the next free copy with the pan and play flags. 1 when a buffer
  // started; 0 when nothing was loaded, the only copy is busy, or the
  // platform refuses.
  int Play(std::int32_t pan, std::uint32_t flags);
  // Stops and rewinds every copy; 1 on success.
  int StopAll();
  void SetVolume(std::int32_t volume);
  // While any copy of it sounds, the music plays about 10 dB lower.
  void DuckMusic();

  // The steps of Load and Play.
  int LoadWave();
  int CreateBuffer(std::uint32_t dataBytes, std::uint32_t rate, int bits, int blockAlign, int stereo);
  int ReadWaveData(const std::uint8_t* samples, std::uint32_t dataBytes);
  platform::SoundBuffer* NextFreeBuffer();

  SoundDevice* device = nullptr;  // not owned; null until Load
  std::int32_t copies = 1;
  std::int32_t current = 0;
  const char* fileName = nullptr;  // not owned: the caller's name or "temp.$$$"
  // copies entries; a copy that could not be made stays null.
  std::vector<std::unique_ptr<platform::SoundBuffer, SoundBufferRelease>> buffers;
  // The name the effect was loaded by, for the audio activity log.
  std::string loadedName;
  // Why the last LoadWave failed on a file it could open ("too short" ...).
  const char* waveProblem = nullptr;
};
