// Sound buffers on SDL2_mixer. Every buffer (an original and each of its
// duplicates) plays on a mixer channel of its own; duplicates share one
// sample block, which is converted to the mixer's format once, after the
// buffer is unlocked: on a thread of its own, so that the game loads its
// next sound meanwhile, and waited for when the block is first played.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/mixer_library.h"
#include "platform/sound.h"

namespace platform {

using sdl::Mix;

struct SoundSystem {
  WindowHandle window = nullptr;
};

namespace {

struct SampleBlock {
  WaveFormat format;
  std::vector<std::uint8_t> raw;        // as written through the lock
  std::vector<std::uint8_t> converted;  // in the mixer's format
  // The conversion under way since the last unlock; its result becomes
  // converted when the block is next played (Converted).
  std::future<std::vector<std::uint8_t>> converting;
  std::vector<SoundBuffer*> users;      // the buffers sharing it
};

std::vector<int> freeChannels;
int channelCount = 0;

int TakeChannel() {
  // A mixer opened afresh starts without channels; whatever was counted
  // belonged to the one closed before.
  if (Mix().AllocateChannels(-1) != channelCount) {
    channelCount = Mix().AllocateChannels(-1);
    freeChannels.clear();
  }
  if (!freeChannels.empty()) {
    int channel = freeChannels.back();
    freeChannels.pop_back();
    return channel;
  }
  Mix().AllocateChannels(channelCount + 1);
  return channelCount++;
}

}  // namespace

struct SoundBuffer {
  std::shared_ptr<SampleBlock> block;
  int channel = -1;
  Mix_Chunk chunk{};  // points into block->converted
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
  b->channel = TakeChannel();
  b->block->users.push_back(b);
  sdl::MixerUserAdded();
  return b;
}

// Hundredths of a decibel (0 down to -10000) to a linear gain.
double Gain(std::int32_t hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }

int effectsLevel = 100;  // the player's effects volume, percent

// The mixer's volume of a channel whose buffer has this volume.
int ChannelVolume(std::int32_t hundredthsDb) {
  return static_cast<int>(std::lround(MIX_MAX_VOLUME * Gain(hundredthsDb) * effectsLevel / 100.0));
}

void ApplyPan(const SoundBuffer& b) {
  // A positive pan turns the left side down, a negative one the right side.
  auto left = static_cast<Uint8>(std::lround(255.0 * Gain(-std::max(b.pan, 0))));
  auto right = static_cast<Uint8>(std::lround(255.0 * Gain(std::min(b.pan, 0))));
  Mix().SetPanning(b.channel, left, right);
}

// The block's samples in the mixer's format, once their conversion is done.
const std::vector<std::uint8_t>& Converted(SampleBlock& block) {
  if (block.converting.valid()) block.converted = block.converting.get();
  return block.converted;
}

// The byte in the converted block where a play from raw byte position starts.
std::size_t ConvertedOffset(const SampleBlock& block, std::uint32_t position) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix().QuerySpec(&frequency, &format, &channels);
  std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  if (frameBytes == 0 || block.format.blockAlign <= 0 || block.format.samplesPerSecond <= 0) return 0;
  std::uint64_t frame = position / static_cast<std::uint32_t>(block.format.blockAlign);
  std::uint64_t mixed = frame * static_cast<std::uint64_t>(frequency) /
                        static_cast<std::uint64_t>(block.format.samplesPerSecond);
  return std::min<std::size_t>(static_cast<std::size_t>(mixed) * frameBytes, block.converted.size());
}

}  // namespace

void OpenSoundAhead() { sdl::OpenMixerAhead(); }

Result CreateSoundSystem(SoundSystem** system) {
  if (system == nullptr) return ResultInvalidArgument;
  *system = nullptr;
  if (!sdl::OpenMixer()) return ResultNoDriver;
  sdl::MixerUserAdded();
  *system = new SoundSystem;
  return ResultOk;
}

void ReleaseSoundSystem(SoundSystem* system) {
  if (system == nullptr) return;
  delete system;
  sdl::MixerUserReleased();
}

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
  caps->mixingChannels = static_cast<std::uint32_t>(channelCount);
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
  Mix().HaltChannel(buffer->channel);
  Mix().Volume(buffer->channel, MIX_MAX_VOLUME);
  freeChannels.push_back(buffer->channel);
  auto& users = buffer->block->users;
  users.erase(std::remove(users.begin(), users.end(), buffer), users.end());
  delete buffer;
  sdl::MixerUserReleased();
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
  int frequency = 0, channels = 0;
  Uint16 mixFormat = 0;
  if (Mix().QuerySpec(&frequency, &mixFormat, &channels) == 0) return ResultSoundInvalidCall;
  SDL_AudioCVT cvt;
  SDL_AudioFormat source = block.format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  if (SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(block.format.channels),
                        block.format.samplesPerSecond, mixFormat, static_cast<Uint8>(channels),
                        frequency) < 0) {
    return ResultSoundBadFormat;
  }
  std::size_t frames = block.raw.size() / static_cast<std::size_t>(block.format.blockAlign);
  std::size_t length = frames * static_cast<std::size_t>(block.format.blockAlign);
  std::vector<std::uint8_t> samples(block.raw.begin(), block.raw.begin() + static_cast<std::ptrdiff_t>(length));
  // The old samples may still be sounding on any buffer of the block.
  for (SoundBuffer* user : block.users) Mix().HaltChannel(user->channel);
  // The conversion has all it needs: its own copy of the samples, and the
  // converter, whose tables SDL_BuildAudioCVT has made. With a buffer to
  // work in (made there too: it is several times the samples' size),
  // SDL_ConvertAudio cannot fail.
  block.converting = std::async(std::launch::async, [cvt, length, samples = std::move(samples)]() mutable {
    if (!cvt.needed || length == 0) return std::move(samples);
    std::vector<std::uint8_t> work(length * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), samples.data(), length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    SDL_ConvertAudio(&cvt);
    work.resize(static_cast<std::size_t>(cvt.len_cvt));
    return work;
  });
  return ResultOk;
}

Result GetSoundStatus(SoundBuffer* buffer, std::uint32_t* status) {
  if (buffer == nullptr || status == nullptr) return ResultInvalidArgument;
  *status = Mix().Playing(buffer->channel) ? std::uint32_t{SoundStatusPlaying} : 0u;
  return ResultOk;
}

Result RestoreSoundBuffer(SoundBuffer* buffer) {
  // Mixer buffers are never lost.
  return buffer == nullptr ? ResultInvalidArgument : ResultOk;
}

Result PlaySoundBuffer(SoundBuffer* buffer, std::uint32_t flags) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (buffer->locked) return ResultSoundInvalidCall;
  if (Mix().Playing(buffer->channel)) return ResultOk;  // a sounding buffer goes on as it is
  SampleBlock& block = *buffer->block;
  const std::vector<std::uint8_t>& samples = Converted(block);
  std::size_t offset = ConvertedOffset(block, buffer->position);
  if (offset >= samples.size()) return ResultOk;  // nothing left to hear
  buffer->chunk.allocated = 0;
  buffer->chunk.abuf = const_cast<std::uint8_t*>(samples.data()) + offset;
  buffer->chunk.alen = static_cast<Uint32>(samples.size() - offset);
  buffer->chunk.volume = MIX_MAX_VOLUME;
  Mix().Volume(buffer->channel, ChannelVolume(buffer->volume));
  int loops = (flags & SoundPlayLooping) ? -1 : 0;
  // Set before the start, so that no mix of it is heard unpanned: a channel
  // that is not playing keeps its effects until it next finishes.
  ApplyPan(*buffer);
  if (Mix().PlayChannel(buffer->channel, &buffer->chunk, loops) < 0) return ResultSoundInvalidCall;
  return ResultOk;
}

Result StopSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return ResultInvalidArgument;
  Mix().HaltChannel(buffer->channel);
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
  if (Mix().Playing(buffer->channel)) ApplyPan(*buffer);
  return ResultOk;
}

Result SetSoundVolume(SoundBuffer* buffer, std::int32_t volume) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (volume < -10000 || volume > 0) return ResultInvalidArgument;
  buffer->volume = volume;
  Mix().Volume(buffer->channel, ChannelVolume(volume));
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
