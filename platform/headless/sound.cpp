// Headless sound buffers: samples kept in memory, nothing mixed. A started
// sound counts as playing for its length on the virtual clock, so the
// choice of copies behaves as it does with a real mixer; every start is
// logged with its name, copy, pan and flags. The buffers' bookkeeping is
// shared (platform/shared/sound.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/control.h"
#include "platform/shared/sound_buffer.h"

namespace platform {

// A start on the virtual clock.
struct SoundVoice {
  bool playing = false;
  bool looping = false;
  std::uint64_t startedAt = 0;  // virtual microseconds
};

namespace {

Result createResult = ResultOk;
Result cooperativeLevelResult = ResultOk;

}  // namespace

void SoundSamplesRelease::operator()(SoundSamples*) const {}  // there are none

void SoundVoiceRelease::operator()(SoundVoice* voice) const { delete voice; }

void OpenSoundAhead() {}

namespace backend {

Result OpenSoundDevice() { return createResult; }
void CloseSoundDevice() {}
Result ShareSoundDevice() { return cooperativeLevelResult; }
std::uint32_t MixingChannels() { return 0; }  // as many as there are buffers

SoundSamples* NewSamples() { return nullptr; }
SoundVoice* NewVoice() { return new SoundVoice; }

Result TakeSamples(SampleBlock&) { return ResultOk; }

// Still sounding at this moment of the virtual clock?
bool Sounding(const SoundBuffer& b) {
  const SoundVoice& voice = *b.voice;
  if (!voice.playing) return false;
  if (voice.looping) return true;
  const WaveFormat& f = b.block->format;
  std::uint64_t bytesPerSecond =
      static_cast<std::uint64_t>(f.samplesPerSecond) * static_cast<std::uint64_t>(f.blockAlign);
  std::uint64_t bytes = b.block->raw.size() > b.position ? b.block->raw.size() - b.position : 0;
  std::uint64_t length = bytesPerSecond ? bytes * 1000000u / bytesPerSecond : 0;
  return headless::VirtualMicroseconds() < voice.startedAt + length;
}

// Nothing is read from the samples, so a buffer still locked starts too.
Result Start(SoundBuffer& buffer, std::uint32_t flags) {
  if (Sounding(buffer)) return ResultOk;  // a sounding buffer goes on as it is
  SoundVoice& voice = *buffer.voice;
  voice.playing = true;
  voice.looping = (flags & SoundPlayLooping) != 0;
  voice.startedAt = headless::VirtualMicroseconds();
  headless::RecordSoundStarted(buffer.name.c_str(), buffer.copy, buffer.pan, flags);
  return ResultOk;
}

void Stop(SoundBuffer& buffer) { buffer.voice->playing = false; }

// Headless sounds are only logged; their levels change nothing there.
void PanChanged(SoundBuffer&) {}
void VolumeChanged(SoundBuffer&) {}

}  // namespace backend

namespace headless {

void SetSoundSystemResults(Result create, Result cooperativeLevel) {
  createResult = create;
  cooperativeLevelResult = cooperativeLevel;
}

}  // namespace headless
}  // namespace platform
