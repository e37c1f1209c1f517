// Sound buffers as every backend shares them (sound.cpp): the sample block
// that a buffer and its duplicates share, each buffer's own settings, and
// the device calls each backend gives the shared code. What a backend keeps
// of its own hangs off the block (its samples in the device's form: the
// mixer's, the page's AudioBuffer) and off each buffer (what plays it: a
// mixer channel, the page's voice, a start on the virtual clock).
// Only the platform layer includes this header.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace platform {

struct SoundSamples;  // the backend's own
struct SoundVoice;    // the backend's own
// Each backend lets go of its own.
struct SoundSamplesRelease {
  void operator()(SoundSamples* samples) const;
};
struct SoundVoiceRelease {
  void operator()(SoundVoice* voice) const;
};

struct SampleBlock {
  WaveFormat format;
  std::vector<std::uint8_t> raw;    // as written through the lock
  std::vector<SoundBuffer*> users;  // the buffers sharing it
  int copiesMade = 0;               // duplicates made of it so far
  std::unique_ptr<SoundSamples, SoundSamplesRelease> samples;  // null where the backend keeps none
};

struct SoundBuffer {
  std::shared_ptr<SampleBlock> block;
  int copy = 0;                // 0 the original buffer, 1.. its duplicates in creation order
  std::string name;            // as given to NameSoundBuffer
  bool locked = false;
  std::uint32_t position = 0;  // byte the next play starts from
  std::int32_t pan = 0;
  std::int32_t volume = 0;
  bool ducksMusic = false;     // SetSoundDucksMusic
  // Last, so that it goes first: it stops before the samples it plays go.
  std::unique_ptr<SoundVoice, SoundVoiceRelease> voice;
};

// The player's effects volume, 0 to 100 percent (SetEffectsLevel).
int EffectsLevel();
// True while a buffer that ducks the music sounds (sound.cpp).
bool DuckingSoundSounding();
// The music follows whether it is ducked (music.cpp): called when a ducking
// buffer starts and at every PollAudioEvents.
void UpdateMusicDuck();
// Hundredths of a decibel (0 down to -10000) to a linear gain.
double Gain(std::int32_t hundredthsDb);
// The gains of the two sides for a pan: a positive pan turns the left side
// down, a negative one the right side.
double LeftGain(std::int32_t pan);
double RightGain(std::int32_t pan);

// The device calls, one set in each backend. Every buffer handed to them is
// a live one.
namespace backend {

// The sound system: opening the device (what CreateSoundSystem answers
// when that fails), letting go of it, what it answers to the cooperative
// level, and how many buffers it mixes (GetSoundCaps).
Result OpenSoundDevice();
void CloseSoundDevice();
Result ShareSoundDevice();
std::uint32_t MixingChannels();

// What the backend keeps of a new block (null for nothing) and of a new
// buffer, which may take a device's channel.
SoundSamples* NewSamples();
SoundVoice* NewVoice();
// The block was written through the lock: the device takes its samples
// (the old ones stop on every buffer of the block).
Result TakeSamples(SampleBlock& block);

// Whether the buffer is sounding now.
bool Sounding(const SoundBuffer& buffer);
// Plays the buffer once, or looping, from its position; a buffer still
// sounding goes on as it is.
Result Start(SoundBuffer& buffer, std::uint32_t flags);
void Stop(SoundBuffer& buffer);
// The buffer's pan or volume changed.
void PanChanged(SoundBuffer& buffer);
void VolumeChanged(SoundBuffer& buffer);

}  // namespace backend
}  // namespace platform
