// Sound buffers through Web Audio. A sample block (shared by a buffer and
// its duplicates) becomes one AudioBuffer when it is unlocked; every buffer
// plays it through a source of its own, with its gain and its pan as two
// channel gains, the same as the desktop mixer's. Until the player has
// clicked the page, the browser keeps the audio stopped: a buffer played
// then is not heard and does not count as playing.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace platform {

struct SoundSystem {
  WindowHandle window = nullptr;
};

namespace {

int nextId = 1;
int effectsLevel = 100;  // the player's effects volume, percent

struct SampleBlock {
  WaveFormat format;
  std::vector<std::uint8_t> raw;  // as written through the lock
  int id = 0;                     // the page's AudioBuffer
  std::vector<SoundBuffer*> users;
  ~SampleBlock();
};

EM_JS(void, nadir_sound_block, (int id, int channels, int rate, const float* samples, int frames), {
  Module.page.audio.setBlock(id, channels, rate, HEAPF32.subarray(samples >> 2, (samples >> 2) + channels * frames), frames);
});
EM_JS(void, nadir_sound_drop_block, (int id), { Module.page.audio.dropBlock(id); });
EM_JS(void, nadir_sound_play, (int voice, int block, double offset, int loop, double left, double right, double gain), {
  Module.page.audio.play(voice, block, offset, loop != 0, left, right, gain);
});
EM_JS(void, nadir_sound_stop, (int voice), { Module.page.audio.stop(voice); });
EM_JS(int, nadir_sound_playing, (int voice), { return Module.page.audio.playing(voice) ? 1 : 0; });
EM_JS(void, nadir_sound_levels, (int voice, double left, double right, double gain), {
  Module.page.audio.levels(voice, left, right, gain);
});

SampleBlock::~SampleBlock() { nadir_sound_drop_block(id); }

}  // namespace

struct SoundBuffer {
  std::shared_ptr<SampleBlock> block;
  int voice = 0;
  std::uint32_t position = 0;
  std::int32_t pan = 0;
  std::int32_t volume = 0;
  bool locked = false;
  std::string name;
};

namespace {

SoundBuffer* NewBuffer(std::shared_ptr<SampleBlock> block) {
  auto* b = new SoundBuffer;
  b->block = std::move(block);
  b->voice = nextId++;
  b->block->users.push_back(b);
  return b;
}

// Hundredths of a decibel (0 down to -10000) to a linear gain.
double Gain(std::int32_t hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }
// A buffer's own volume under the player's effects volume.
double Level(const SoundBuffer& b) { return Gain(b.volume) * effectsLevel / 100.0; }

// A positive pan turns the left side down, a negative one the right side.
double LeftGain(const SoundBuffer& b) { return Gain(-std::max(b.pan, 0)); }
double RightGain(const SoundBuffer& b) { return Gain(std::min(b.pan, 0)); }

}  // namespace

// The page's audio context opens with the first sound system.
void OpenSoundAhead() {}

Result CreateSoundSystem(SoundSystem** system) {
  if (system == nullptr) return ResultInvalidArgument;
  *system = new SoundSystem;
  return ResultOk;
}

void ReleaseSoundSystem(SoundSystem* system) { delete system; }

Result SetSoundCooperativeLevel(SoundSystem* system, WindowHandle window, std::uint32_t) {
  if (system == nullptr) return ResultInvalidArgument;
  system->window = window;
  return ResultOk;
}

Result GetSoundCaps(SoundSystem* system, SoundCaps* caps) {
  if (system == nullptr || caps == nullptr) return ResultInvalidArgument;
  caps->flags = 0;
  caps->minSampleRate = 1000;
  caps->maxSampleRate = 192000;
  caps->mixingChannels = static_cast<std::uint32_t>(nextId - 1);
  return ResultOk;
}

Result CreateSoundBuffer(SoundSystem* system, const WaveFormat& format, std::uint32_t bytes,
                         SoundBuffer** buffer) {
  if (buffer == nullptr) return ResultInvalidArgument;
  *buffer = nullptr;
  if (system == nullptr || bytes == 0) return ResultInvalidArgument;
  if (bytes > SoundBufferByteLimit) return ResultOutOfMemory;
  Result checked = CheckSoundFormat(format);
  if (checked != ResultOk) return checked;
  auto block = std::make_shared<SampleBlock>();
  block->format = format;
  block->raw.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  block->id = nextId++;
  *buffer = NewBuffer(std::move(block));
  return ResultOk;
}

Result DuplicateSoundBuffer(SoundSystem* system, SoundBuffer* original, SoundBuffer** duplicate) {
  if (duplicate == nullptr) return ResultInvalidArgument;
  *duplicate = nullptr;
  if (system == nullptr || original == nullptr) return ResultInvalidArgument;
  SoundBuffer* b = NewBuffer(original->block);
  b->pan = original->pan;
  b->volume = original->volume;
  b->name = original->name;
  *duplicate = b;
  return ResultOk;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return;
  nadir_sound_stop(buffer->voice);
  auto& users = buffer->block->users;
  users.erase(std::remove(users.begin(), users.end(), buffer), users.end());
  delete buffer;
}

Result LockSoundBuffer(SoundBuffer* buffer, std::uint8_t** data, std::uint32_t* bytes) {
  if (buffer == nullptr || data == nullptr || bytes == nullptr) return ResultInvalidArgument;
  if (buffer->locked) return ResultSoundInvalidCall;
  buffer->locked = true;
  *data = buffer->block->raw.data();
  *bytes = static_cast<std::uint32_t>(buffer->block->raw.size());
  return ResultOk;
}

Result UnlockSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (!buffer->locked) return ResultSoundInvalidCall;
  buffer->locked = false;
  SampleBlock& block = *buffer->block;
  const int channels = block.format.channels;
  const bool eightBit = block.format.bitsPerSample == 8;
  const std::size_t frames = block.raw.size() / static_cast<std::size_t>(block.format.blockAlign);
  // Planar floats, one channel after the other, as an AudioBuffer holds them.
  std::vector<float> samples(std::max<std::size_t>(frames * channels, 1));
  for (std::size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const std::uint8_t* at = block.raw.data() + f * block.format.blockAlign + c * (eightBit ? 1 : 2);
      const float value = eightBit ? (at[0] - 128) / 128.0f
                                   : static_cast<std::int16_t>(at[0] | at[1] << 8) / 32768.0f;
      samples[c * frames + f] = value;
    }
  }
  // The old samples may still be sounding on any buffer of the block.
  for (SoundBuffer* user : block.users) nadir_sound_stop(user->voice);
  nadir_sound_block(block.id, channels, block.format.samplesPerSecond, samples.data(), static_cast<int>(frames));
  return ResultOk;
}

Result GetSoundStatus(SoundBuffer* buffer, std::uint32_t* status) {
  if (buffer == nullptr || status == nullptr) return ResultInvalidArgument;
  *status = nadir_sound_playing(buffer->voice) ? std::uint32_t{SoundStatusPlaying} : 0u;
  return ResultOk;
}

Result RestoreSoundBuffer(SoundBuffer* buffer) {
  // Web Audio buffers are never lost.
  return buffer == nullptr ? ResultInvalidArgument : ResultOk;
}

Result PlaySoundBuffer(SoundBuffer* buffer, std::uint32_t flags) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (buffer->locked) return ResultSoundInvalidCall;
  if (nadir_sound_playing(buffer->voice)) return ResultOk;  // a sounding buffer goes on as it is
  const SampleBlock& block = *buffer->block;
  const std::uint32_t frame = buffer->position / static_cast<std::uint32_t>(block.format.blockAlign);
  if (frame >= block.raw.size() / static_cast<std::size_t>(block.format.blockAlign)) return ResultOk;  // nothing left
  nadir_sound_play(buffer->voice, block.id, static_cast<double>(frame) / block.format.samplesPerSecond,
                   (flags & SoundPlayLooping) ? 1 : 0, LeftGain(*buffer), RightGain(*buffer), Level(*buffer));
  return ResultOk;
}

Result StopSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return ResultInvalidArgument;
  nadir_sound_stop(buffer->voice);
  return ResultOk;
}

Result SetSoundPosition(SoundBuffer* buffer, std::uint32_t position) {
  if (buffer == nullptr) return ResultInvalidArgument;
  auto size = static_cast<std::uint32_t>(buffer->block->raw.size());
  buffer->position = std::min(position, size);
  return ResultOk;
}

Result SetSoundPan(SoundBuffer* buffer, std::int32_t pan) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (pan < -10000 || pan > 10000) return ResultInvalidArgument;
  buffer->pan = pan;
  nadir_sound_levels(buffer->voice, LeftGain(*buffer), RightGain(*buffer), Level(*buffer));
  return ResultOk;
}

Result SetSoundVolume(SoundBuffer* buffer, std::int32_t volume) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (volume < -10000 || volume > 0) return ResultInvalidArgument;
  buffer->volume = volume;
  nadir_sound_levels(buffer->voice, LeftGain(*buffer), RightGain(*buffer), Level(*buffer));
  return ResultOk;
}

void SetEffectsLevel(int percent) { effectsLevel = std::clamp(percent, 0, 100); }

Result GetSoundFormat(SoundBuffer* buffer, WaveFormat* format) {
  if (buffer == nullptr || format == nullptr) return ResultInvalidArgument;
  *format = buffer->block->format;
  return ResultOk;
}

void NameSoundBuffer(SoundBuffer* buffer, const char* name) {
  if (buffer != nullptr) buffer->name = name != nullptr ? name : "";
}

}  // namespace platform
