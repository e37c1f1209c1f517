// The sound buffer calls every backend shares: the formats buffers can
// have, their result codes, the sample block a buffer and its duplicates
// share, locking, position, pan and volume. What sounds, and how, is the
// backend's (sound_buffer.h).
#include <algorithm>
#include <cmath>

#include "platform/memory.h"
#include "platform/shared/sound_buffer.h"

namespace platform {

// Buffers made by duplication share one SampleBlock with the format and the raw bytes, while
// voice, pan, volume, position and lock belong to each buffer. Samples are written between a lock
// and an unlock, and the unlock passes the block to the backend. Arguments are checked here, so
// the backend is called only with a buffer that is not null. Buffers that duck the music are kept
// in a list, which DuckingSoundSounding asks when the music level is worked out.
struct SoundSystem {
  WindowHandle window = nullptr;
};

namespace {

int effectsLevel = 100;  // the player's effects volume, percent
// These pointers own nothing; ReleaseSoundBuffer takes a buffer out before deleting it.
std::vector<SoundBuffer*> duckers;  // the buffers that duck the music

// Every buffer, original or duplicate, is made here, so the block's users list names each one
// sharing it. The block has been moved into the buffer by then, which is why the list is reached
// through b.
SoundBuffer* NewBuffer(std::shared_ptr<SampleBlock> block) {
  auto* b = new SoundBuffer;
  b->block = std::move(block);
  b->voice.reset(backend::NewVoice());
  b->block->users.push_back(b);
  return b;
}

}  // namespace

int EffectsLevel() { return effectsLevel; }

bool DuckingSoundSounding() {
  for (SoundBuffer* b : duckers)
    if (backend::Sounding(*b)) return true;
  return false;
}

void SetSoundDucksMusic(SoundBuffer* buffer, bool ducks) {
  // Returning when nothing changes keeps a buffer from being listed twice.
  if (buffer == nullptr || buffer->ducksMusic == ducks) return;
  buffer->ducksMusic = ducks;
  if (ducks) duckers.push_back(buffer);
  else duckers.erase(std::remove(duckers.begin(), duckers.end(), buffer), duckers.end());
}

// Amplitude falls tenfold for every 20 dB, which is 2000 hundredths: -2000 gives 0.1 and -600
// about 0.5.
double Gain(std::int32_t hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }

// Pan only quiets the side it moves away from. At 1000 the left gain is Gain(-1000), about 0.32,
// and the right stays at 1.
double LeftGain(std::int32_t pan) { return Gain(-std::max(pan, 0)); }
double RightGain(std::int32_t pan) { return Gain(std::min(pan, 0)); }

Result CheckSoundFormat(const WaveFormat& format) {
  if (format.channels != 1 && format.channels != 2) return ResultSoundBadFormat;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return ResultSoundBadFormat;
  // For 16-bit stereo this must be 2 * 16 / 8 = 4 bytes.
  if (format.blockAlign != format.channels * format.bitsPerSample / 8) return ResultSoundBadFormat;
  if (format.samplesPerSecond < 1000 || format.samplesPerSecond > 192000) return ResultSoundBadFormat;
  return ResultOk;
}

Result CreateSoundSystem(SoundSystem** system) {
  if (system == nullptr) return ResultInvalidArgument;
  *system = nullptr;
  // The caller's pointer is already null here, so a failed open leaves no system behind. Each
  // system made has opened the device once, and ReleaseSoundSystem closes it once.
  if (Result opened = backend::OpenSoundDevice(); opened != ResultOk) return opened;
  *system = new SoundSystem;
  return ResultOk;
}

void ReleaseSoundSystem(SoundSystem* system) {
  if (system == nullptr) return;
  delete system;
  backend::CloseSoundDevice();
}

Result SetSoundCooperativeLevel(SoundSystem* system, WindowHandle window, std::uint32_t) {
  if (system == nullptr) return ResultInvalidArgument;
  if (Result shared = backend::ShareSoundDevice(); shared != ResultOk) return shared;
  system->window = window;
  return ResultOk;
}

Result GetSoundCaps(SoundSystem* system, SoundCaps* caps) {
  if (system == nullptr || caps == nullptr) return ResultInvalidArgument;
  caps->flags = 0;
  caps->minSampleRate = 1000;
  caps->maxSampleRate = 192000;
  caps->mixingChannels = backend::MixingChannels();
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
  // Reserving first gives the block its full capacity, so the fill after it does not allocate
  // again.
  ReserveFresh(block->raw, bytes);
  // A new buffer holds silence: 8-bit samples are unsigned with their middle at 0x80, 16-bit ones
  // are signed around 0.
  block->raw.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  block->samples.reset(backend::NewSamples());
  *buffer = NewBuffer(std::move(block));
  return ResultOk;
}

Result DuplicateSoundBuffer(SoundSystem* system, SoundBuffer* original, SoundBuffer** duplicate) {
  if (duplicate == nullptr) return ResultInvalidArgument;
  *duplicate = nullptr;
  if (system == nullptr || original == nullptr) return ResultInvalidArgument;
  SoundBuffer* b = NewBuffer(original->block);
  // The count lives in the shared block, so a duplicate of a duplicate is numbered in the same
  // series. Name, pan and volume are carried over; position and ducking are not.
  b->copy = ++original->block->copiesMade;
  b->name = original->name;
  b->pan = original->pan;
  b->volume = original->volume;
  *duplicate = b;
  return ResultOk;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return;
  // The buffer leaves both lists before it is deleted, since each holds a plain pointer to it. The
  // users list must be done first as well, because deleting the buffer may free the block it lives
  // in.
  SetSoundDucksMusic(buffer, false);
  auto& users = buffer->block->users;
  users.erase(std::remove(users.begin(), users.end(), buffer), users.end());
  delete buffer;
}

Result LockSoundBuffer(SoundBuffer* buffer, std::uint8_t** data, std::uint32_t* bytes) {
  if (buffer == nullptr || data == nullptr || bytes == nullptr) return ResultInvalidArgument;
  // The lock belongs to this buffer, but the bytes handed out are the shared block's, so writing
  // through a duplicate changes what the original plays too.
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
  // The lock is already off here, so the buffer is unlocked even when the backend reports a
  // failure.
  return backend::TakeSamples(*buffer->block);
}

Result GetSoundStatus(SoundBuffer* buffer, std::uint32_t* status) {
  if (buffer == nullptr || status == nullptr) return ResultInvalidArgument;
  *status = backend::Sounding(*buffer) ? std::uint32_t{SoundStatusPlaying} : 0u;
  return ResultOk;
}

Result RestoreSoundBuffer(SoundBuffer* buffer) {
  // No backend's buffers are ever lost.
  return buffer == nullptr ? ResultInvalidArgument : ResultOk;
}

Result PlaySoundBuffer(SoundBuffer* buffer, std::uint32_t flags) {
  if (buffer == nullptr) return ResultInvalidArgument;
  const Result started = backend::Start(*buffer, flags);
  // Asked at once, so the music drops with the start of the sound and not at the next
  // PollAudioEvents. Stopping makes no such call; the poll brings the level back.
  if (buffer->ducksMusic) UpdateMusicDuck();
  return started;
}

Result StopSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return ResultInvalidArgument;
  backend::Stop(*buffer);
  return ResultOk;
}

Result SetSoundPosition(SoundBuffer* buffer, std::uint32_t position) {
  if (buffer == nullptr) return ResultInvalidArgument;
  auto size = static_cast<std::uint32_t>(buffer->block->raw.size());
  // A position past the end becomes the end: 5000 in a block of 4000 bytes is kept as 4000.
  buffer->position = std::min(position, size);
  return ResultOk;
}

// A pan or a volume out of its range is refused; the buffer keeps its own.
Result SetSoundPan(SoundBuffer* buffer, std::int32_t pan) {
  if (buffer == nullptr || pan < -10000 || pan > 10000) return ResultInvalidArgument;
  buffer->pan = pan;
  backend::PanChanged(*buffer);
  return ResultOk;
}

Result SetSoundVolume(SoundBuffer* buffer, std::int32_t volume) {
  if (buffer == nullptr || volume < -10000 || volume > 0) return ResultInvalidArgument;
  buffer->volume = volume;
  backend::VolumeChanged(*buffer);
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
