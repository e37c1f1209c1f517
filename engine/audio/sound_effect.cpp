// Sound effects: the WAV reading, the buffer and its duplicates, and the
// choice of the copy that plays.
#include "engine/audio/sound_effect.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/graphics/activity_log.h"
#include "engine/audio/sound_device.h"
#include "engine/files/asset_problems.h"
#include "engine/files/packed_file.h"
#include "engine/graphics/error_report.h"
#include "platform/files.h"

namespace {

std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

WaveHeader ParseWaveHeader(const std::uint8_t bytes[WaveHeaderBytes]) {
  WaveHeader h;
  h.riffTag = Read32(bytes + 0);
  h.riffSize = Read32(bytes + 4);
  h.waveTag = Read32(bytes + 8);
  h.formatTag = Read32(bytes + 12);
  h.formatSize = Read32(bytes + 16);
  h.formatType = Read16(bytes + 20);
  h.channels = Read16(bytes + 22);
  h.samplesPerSecond = Read32(bytes + 24);
  h.averageBytesPerSecond = Read32(bytes + 28);
  h.blockAlign = Read16(bytes + 32);
  h.bitsPerSample = Read16(bytes + 34);
  h.dataTag = Read32(bytes + 36);
  h.dataSize = Read32(bytes + 40);
  return h;
}

void SoundBufferRelease::operator()(platform::SoundBuffer* buffer) const {
  platform::ReleaseSoundBuffer(buffer);
}

SoundEffect::SoundEffect() { buffers.resize(1); }

SoundEffect::~SoundEffect() {
  for (auto& buffer : buffers) buffer.reset();
  device = nullptr;
}

int SoundEffect::Load(SoundDevice* soundDevice, const char* name, int copyCount, int packed) {
  if (name == nullptr) return 0;
  // A second load replaces whatever the effect held.
  for (auto& buffer : buffers) buffer.reset();
  device = soundDevice;
  copies = copyCount < 1 ? 1 : copyCount;
  current = 0;
  buffers.clear();
  buffers.resize(static_cast<std::size_t>(copies));

  const AssetSource source = PrepareAsset(name, packed);
  fileName = source.name;
  waveProblem = nullptr;
  if (!LoadWave()) {
    buffers[0].reset();  // a failed load leaves nothing to play
    // Without a sound device nothing loads: that was reported already.
    if (source.readable && waveProblem != nullptr && device != nullptr && device->directSound) {
      ReportAssetProblem(name, waveProblem);
    }
    return 0;
  }
  loadedName = name;
  platform::NameSoundBuffer(buffers[0].get(), name);
  for (int i = 1; i < copies; ++i) {
    platform::SoundBuffer* duplicate = nullptr;
    // A copy that cannot be made stays empty; Play passes it by.
    if (platform::DuplicateSoundBuffer(device->directSound.get(), buffers[0].get(), &duplicate) ==
            platform::ResultOk &&
        duplicate != nullptr) {
      buffers[i].reset(duplicate);
      platform::NameSoundBuffer(duplicate, name);
    }
  }
  return 1;
}

int SoundEffect::LoadWave() {
  // Read whole: the header, and no more than the largest sound after it.
  std::vector<std::uint8_t> file;
  const platform::FileStatus read =
      platform::ReadWholeFile(fileName, WaveHeaderBytes + std::size_t{WaveDataLimit}, &file);
  if (read == platform::FileTooLarge) {
    waveProblem = "too large";
    return 0;
  }
  if (read != platform::FileOk) return 0;
  if (file.size() < WaveHeaderBytes) {
    waveProblem = "too short";
    return 0;
  }
  WaveHeader header = ParseWaveHeader(file.data());
  // A data size past the end of the file, or beyond any sound effect, marks
  // a broken file: refuse it before making a buffer of that size.
  const std::uint64_t remaining = file.size() - WaveHeaderBytes;
  if (header.dataSize > WaveDataLimit || static_cast<std::uint64_t>(header.dataSize) > remaining) {
    waveProblem = header.dataSize > WaveDataLimit ? "too large" : "too short";
    return 0;
  }
  int stereo = header.channels > 1 ? 1 : 0;
  CreateBuffer(header.dataSize, header.samplesPerSecond, header.bitsPerSample, header.blockAlign,
               stereo);
  if (!ReadWaveData(file.data() + WaveHeaderBytes, header.dataSize)) {
    // No buffer: the sound device took no sound of that format.
    waveProblem = buffers[0] ? "cannot be read" : "not a sound";
    return 0;
  }
  return 1;
}

int SoundEffect::CreateBuffer(std::uint32_t dataBytes, std::uint32_t rate, int bits, int blockAlign,
                              int stereo) {
  platform::WaveFormat format;
  format.channels = stereo ? 2 : 1;
  format.samplesPerSecond = static_cast<int>(rate);
  // Worked out again from the block align: the file's own field may be wrong.
  format.averageBytesPerSecond = static_cast<int>(rate * static_cast<std::uint32_t>(blockAlign));
  format.blockAlign = blockAlign;
  format.bitsPerSample = bits;
  platform::SoundBuffer* buffer = nullptr;
  if (device != nullptr && device->directSound) {
    // The result is not looked at: without a buffer the reading fails.
    platform::CreateSoundBuffer(device->directSound.get(), format, dataBytes, &buffer);
  }
  buffers[0].reset(buffer);
  return 1;
}

int SoundEffect::ReadWaveData(const std::uint8_t* samples, std::uint32_t dataBytes) {
  if (buffers.empty() || !buffers[0]) return 0;
  std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  if (platform::LockSoundBuffer(buffers[0].get(), &data, &length) != platform::ResultOk) return 0;
  if (length > dataBytes) length = dataBytes;
  if (length > 0) std::memcpy(data, samples, length);
  return platform::UnlockSoundBuffer(buffers[0].get()) == platform::ResultOk ? 1 : 0;
}

platform::SoundBuffer* SoundEffect::NextFreeBuffer() {
  if (current < 0 || current >= static_cast<int>(buffers.size())) return nullptr;
  platform::SoundBuffer* b = buffers[current].get();
  if (b == nullptr) return nullptr;
  std::uint32_t status = 0;
  if (platform::GetSoundStatus(b, &status) != platform::ResultOk) status = 0;
  if (status & platform::SoundStatusPlaying) {
    // The next copy in turn, passing by copies that could not be made; when
    // there is none but this one, it is busy like a single copy.
    int count = static_cast<int>(buffers.size());
    int next = current;
    for (int step = 1; step < count; ++step) {
      int candidate = (current + step) % count;
      if (buffers[candidate]) {
        next = candidate;
        break;
      }
    }
    if (next == current) return nullptr;
    current = next;
    b = buffers[current].get();
    if (platform::GetSoundStatus(b, &status) != platform::ResultOk) status = 0;
    if (status & platform::SoundStatusPlaying) {
      platform::StopSoundBuffer(b);
      platform::SetSoundPosition(b, 0);
    }
  }
  if (status & platform::SoundStatusLost) {
    // The samples are not read in again: a restored buffer sounds empty.
    if (platform::RestoreSoundBuffer(b) != platform::ResultOk) return nullptr;
  }
  return b;
}

int SoundEffect::Play(std::int32_t pan, std::uint32_t flags) {
  if (device == nullptr || !device->directSound) return 0;
  platform::SoundBuffer* b = NextFreeBuffer();
  if (b == nullptr) return 0;
  if (platform::SetSoundPan(b, pan) != platform::ResultOk) return 0;
  if (platform::PlaySoundBuffer(b, flags) != platform::ResultOk) return 0;
  NoteSoundStarted(loadedName);
  return 1;
}

int SoundEffect::StopAll() {
  if (device == nullptr) return 0;
  for (auto& buffer : buffers) {
    if (!buffer) continue;
    if (platform::StopSoundBuffer(buffer.get()) != platform::ResultOk) return 0;
    if (platform::SetSoundPosition(buffer.get(), 0) != platform::ResultOk) return 0;
  }
  return 1;
}

void SoundEffect::SetVolume(std::int32_t volume) {
  for (auto& buffer : buffers) {
    if (buffer) platform::SetSoundVolume(buffer.get(), volume);
  }
}

void SoundEffect::DuckMusic() {
  for (auto& buffer : buffers) platform::SetSoundDucksMusic(buffer.get(), true);
}
