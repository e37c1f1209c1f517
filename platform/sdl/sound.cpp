// Sound buffers on SDL2_mixer. Every buffer (an original and each of its
// duplicates) plays on a mixer channel of its own; duplicates share one
// sample block, which is converted to the mixer's format once, after the
// buffer is unlocked: on the conversions' thread, so that the game loads its
// next sound meanwhile, and waited for when the block is first played.
// The buffers' bookkeeping is shared (platform/shared/sound.cpp).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/memory.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/mixer_library.h"
#include "platform/shared/sound_buffer.h"

namespace platform {

using sdl::Mix;

struct SoundSamples {
  std::vector<std::uint8_t> converted;  // in the mixer's format
  // The conversion under way since the last unlock; its result becomes
  // converted when the block is next played (Converted).
  std::future<std::vector<std::uint8_t>> converting;
};

struct SoundVoice {
  int channel = -1;
  Mix_Chunk chunk{};  // points into the block's converted samples
};

namespace {

// The conversions, done in turn on one thread, started by the first: a
// thread for each would cost the game's thread more in its start than the
// conversion itself. Those given to it are done before the program ends.
class Conversions {
 public:
  using Work = std::packaged_task<std::vector<std::uint8_t>()>;

  std::future<std::vector<std::uint8_t>> Add(Work work) {
    std::future<std::vector<std::uint8_t>> result = work.get_future();
    {
      std::lock_guard<std::mutex> hold(lock);
      waiting.push_back(std::move(work));
    }
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    wake.notify_one();
    return result;
  }

  ~Conversions() {
    if (!thread.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(lock);
      ending = true;
    }
    wake.notify_one();
    thread.join();
  }

 private:
  void Run() {
    for (;;) {
      Work work;
      {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [this] { return ending || !waiting.empty(); });
        if (waiting.empty()) break;
        work = std::move(waiting.front());
        waiting.pop_front();
      }
      work();
    }
    SDL_TLSCleanup();  // SDL's data for this thread (its error text), which SDL did not start
  }

  std::mutex lock;
  std::condition_variable wake;
  std::deque<Work> waiting;
  bool ending = false;
  std::thread thread;
} conversions;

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

int ChannelOf(const SoundBuffer& b) { return b.voice->channel; }

// The mixer's volume of a channel whose buffer has this volume.
int ChannelVolume(std::int32_t hundredthsDb) {
  return static_cast<int>(std::lround(MIX_MAX_VOLUME * Gain(hundredthsDb) * EffectsLevel() / 100.0));
}

void ApplyPan(const SoundBuffer& b) {
  auto left = static_cast<Uint8>(std::lround(255.0 * LeftGain(b.pan)));
  auto right = static_cast<Uint8>(std::lround(255.0 * RightGain(b.pan)));
  Mix().SetPanning(ChannelOf(b), left, right);
}

// The block's samples in the mixer's format, once their conversion is done.
const std::vector<std::uint8_t>& Converted(SampleBlock& block) {
  SoundSamples& samples = *block.samples;
  if (samples.converting.valid()) samples.converted = samples.converting.get();
  return samples.converted;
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
  return std::min<std::size_t>(static_cast<std::size_t>(mixed) * frameBytes, block.samples->converted.size());
}

}  // namespace

void SoundSamplesRelease::operator()(SoundSamples* samples) const { delete samples; }

void SoundVoiceRelease::operator()(SoundVoice* voice) const {
  Mix().HaltChannel(voice->channel);
  Mix().Volume(voice->channel, MIX_MAX_VOLUME);
  freeChannels.push_back(voice->channel);
  delete voice;
  sdl::MixerUserReleased();
}

void OpenSoundAhead() { sdl::OpenMixerAhead(); }

namespace backend {

Result OpenSoundDevice() {
  if (!sdl::OpenMixer()) return ResultNoDriver;
  sdl::MixerUserAdded();
  return ResultOk;
}

void CloseSoundDevice() { sdl::MixerUserReleased(); }

Result ShareSoundDevice() { return ResultOk; }

std::uint32_t MixingChannels() { return static_cast<std::uint32_t>(channelCount); }

SoundSamples* NewSamples() { return new SoundSamples; }

SoundVoice* NewVoice() {
  auto* voice = new SoundVoice;
  voice->channel = TakeChannel();
  sdl::MixerUserAdded();
  return voice;
}

Result TakeSamples(SampleBlock& block) {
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
  std::vector<std::uint8_t> samples;
  ReserveFresh(samples, length);
  samples.assign(block.raw.begin(), block.raw.begin() + static_cast<std::ptrdiff_t>(length));
  // The old samples may still be sounding on any buffer of the block.
  for (SoundBuffer* user : block.users) Mix().HaltChannel(ChannelOf(*user));
  // The conversion has all it needs: its own copy of the samples, and the
  // converter, whose tables SDL_BuildAudioCVT has made. With a buffer to
  // work in (made there too: it is several times the samples' size),
  // SDL_ConvertAudio cannot fail.
  block.samples->converting = conversions.Add(Conversions::Work([cvt, length, samples = std::move(samples)]() mutable {
    if (!cvt.needed || length == 0) return std::move(samples);
    std::vector<std::uint8_t> work;
    ReserveFresh(work, length * static_cast<std::size_t>(cvt.len_mult));
    work.assign(samples.begin(), samples.end());
    work.resize(length * static_cast<std::size_t>(cvt.len_mult));
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    SDL_ConvertAudio(&cvt);
    work.resize(static_cast<std::size_t>(cvt.len_cvt));
    return work;
  }));
  return ResultOk;
}

bool Sounding(const SoundBuffer& buffer) { return Mix().Playing(ChannelOf(buffer)) != 0; }

Result Start(SoundBuffer& buffer, std::uint32_t flags) {
  if (buffer.locked) return ResultSoundInvalidCall;
  if (Sounding(buffer)) return ResultOk;  // a sounding buffer goes on as it is
  SampleBlock& block = *buffer.block;
  const std::vector<std::uint8_t>& samples = Converted(block);
  std::size_t offset = ConvertedOffset(block, buffer.position);
  if (offset >= samples.size()) return ResultOk;  // nothing left to hear
  Mix_Chunk& chunk = buffer.voice->chunk;
  chunk.allocated = 0;
  chunk.abuf = const_cast<std::uint8_t*>(samples.data()) + offset;
  chunk.alen = static_cast<Uint32>(samples.size() - offset);
  chunk.volume = MIX_MAX_VOLUME;
  Mix().Volume(ChannelOf(buffer), ChannelVolume(buffer.volume));
  int loops = (flags & SoundPlayLooping) ? -1 : 0;
  // Set before the start, so that no mix of it is heard unpanned: a channel
  // that is not playing keeps its effects until it next finishes.
  ApplyPan(buffer);
  if (Mix().PlayChannel(ChannelOf(buffer), &chunk, loops) < 0) return ResultSoundInvalidCall;
  return ResultOk;
}

void Stop(SoundBuffer& buffer) { Mix().HaltChannel(ChannelOf(buffer)); }

void PanChanged(SoundBuffer& buffer) {
  if (Sounding(buffer)) ApplyPan(buffer);
}

void VolumeChanged(SoundBuffer& buffer) { Mix().Volume(ChannelOf(buffer), ChannelVolume(buffer.volume)); }

}  // namespace backend
}  // namespace platform
