// Sound buffers through Web Audio. A sample block (shared by a buffer and
// its duplicates) becomes one AudioBuffer when it is unlocked; every buffer
// plays it through a source of its own, with its gain and its pan as two
// channel gains, the same as the desktop mixer's. Until the player has
// clicked the page, the browser keeps the audio stopped: a buffer played
// then is not heard and does not count as playing. The buffers'
// bookkeeping is shared (platform/shared/sound.cpp).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/shared/sound_buffer.h"

namespace platform {

struct SoundSamples {
  int id = 0;  // the page's AudioBuffer
};

struct SoundVoice {
  int id = 0;  // the page's voice
};

namespace {

int nextId = 1;  // blocks and voices alike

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

// A buffer's own volume under the player's effects volume.
double Level(const SoundBuffer& b) { return Gain(b.volume) * EffectsLevel() / 100.0; }

void SendLevels(const SoundBuffer& b) {
  nadir_sound_levels(b.voice->id, LeftGain(b.pan), RightGain(b.pan), Level(b));
}

}  // namespace

void SoundSamplesRelease::operator()(SoundSamples* samples) const {
  nadir_sound_drop_block(samples->id);
  delete samples;
}

void SoundVoiceRelease::operator()(SoundVoice* voice) const {
  nadir_sound_stop(voice->id);
  delete voice;
}

// The page's audio context opens with the first sound system.
void OpenSoundAhead() {}

namespace backend {

Result OpenSoundDevice() { return ResultOk; }
void CloseSoundDevice() {}
Result ShareSoundDevice() { return ResultOk; }
std::uint32_t MixingChannels() { return static_cast<std::uint32_t>(nextId - 1); }

SoundSamples* NewSamples() { return new SoundSamples{nextId++}; }
SoundVoice* NewVoice() { return new SoundVoice{nextId++}; }

Result TakeSamples(SampleBlock& block) {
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
  for (SoundBuffer* user : block.users) nadir_sound_stop(user->voice->id);
  nadir_sound_block(block.samples->id, channels, block.format.samplesPerSecond, samples.data(),
                    static_cast<int>(frames));
  return ResultOk;
}

bool Sounding(const SoundBuffer& buffer) { return nadir_sound_playing(buffer.voice->id) != 0; }

Result Start(SoundBuffer& buffer, std::uint32_t flags) {
  if (buffer.locked) return ResultSoundInvalidCall;
  if (Sounding(buffer)) return ResultOk;  // a sounding buffer goes on as it is
  const SampleBlock& block = *buffer.block;
  const std::uint32_t frame = buffer.position / static_cast<std::uint32_t>(block.format.blockAlign);
  if (frame >= block.raw.size() / static_cast<std::size_t>(block.format.blockAlign)) return ResultOk;  // nothing left
  nadir_sound_play(buffer.voice->id, block.samples->id, static_cast<double>(frame) / block.format.samplesPerSecond,
                   (flags & SoundPlayLooping) ? 1 : 0, LeftGain(buffer.pan), RightGain(buffer.pan), Level(buffer));
  return ResultOk;
}

void Stop(SoundBuffer& buffer) { nadir_sound_stop(buffer.voice->id); }

void PanChanged(SoundBuffer& buffer) { SendLevels(buffer); }
void VolumeChanged(SoundBuffer& buffer) { SendLevels(buffer); }

}  // namespace backend
}  // namespace platform
