// Headless sound buffers: samples kept in memory, nothing mixed. A started
// sound counts as playing for its length on the virtual clock, so the
// choice of copies behaves as it does with a real mixer; every start is
// logged with its name, copy, pan and flags.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/audio_log.h"
#include "platform/headless/control.h"
#include "platform/sound.h"

namespace platform {

struct SoundSystem {
  WindowHandle window = nullptr;
};

namespace {

struct SampleBlock {
  WaveFormat format;
  std::vector<std::uint8_t> data;
  int copiesMade = 0;
};

std::vector<headless::SoundStart>& StartLog() {
  static std::vector<headless::SoundStart> log;
  return log;
}

Result createResult = ResultOk;
Result cooperativeLevelResult = ResultOk;

}  // namespace

struct SoundBuffer {
  std::shared_ptr<SampleBlock> block;
  int copy = 0;
  std::string name;
  bool locked = false;
  bool playing = false;
  bool looping = false;
  std::uint64_t startedAt = 0;  // virtual microseconds
  std::uint32_t position = 0;   // byte the next play starts from
  std::int32_t pan = 0;
  std::int32_t volume = 0;
};

namespace {

// Still sounding at this moment of the virtual clock?
bool Sounding(const SoundBuffer& b) {
  if (!b.playing) return false;
  if (b.looping) return true;
  const WaveFormat& f = b.block->format;
  std::uint64_t bytesPerSecond =
      static_cast<std::uint64_t>(f.samplesPerSecond) * static_cast<std::uint64_t>(f.blockAlign);
  std::uint64_t bytes = b.block->data.size() > b.position ? b.block->data.size() - b.position : 0;
  std::uint64_t length = bytesPerSecond ? bytes * 1000000u / bytesPerSecond : 0;
  return headless::VirtualMicroseconds() < b.startedAt + length;
}

}  // namespace

void OpenSoundAhead() {}

Result CreateSoundSystem(SoundSystem** system) {
  if (system == nullptr) return ResultInvalidArgument;
  *system = nullptr;
  if (createResult != ResultOk) return createResult;
  *system = new SoundSystem;
  return ResultOk;
}

void ReleaseSoundSystem(SoundSystem* system) { delete system; }

Result SetSoundCooperativeLevel(SoundSystem* system, WindowHandle window, std::uint32_t) {
  if (system == nullptr) return ResultInvalidArgument;
  if (cooperativeLevelResult != ResultOk) return cooperativeLevelResult;
  system->window = window;
  return ResultOk;
}

Result GetSoundCaps(SoundSystem* system, SoundCaps* caps) {
  if (system == nullptr || caps == nullptr) return ResultInvalidArgument;
  caps->flags = 0;
  caps->minSampleRate = 1000;
  caps->maxSampleRate = 192000;
  caps->mixingChannels = 0;  // as many as there are buffers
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
  block->data.assign(bytes, 0);
  auto* b = new SoundBuffer;
  b->block = std::move(block);
  *buffer = b;
  return ResultOk;
}

Result DuplicateSoundBuffer(SoundSystem* system, SoundBuffer* original, SoundBuffer** duplicate) {
  if (duplicate == nullptr) return ResultInvalidArgument;
  *duplicate = nullptr;
  if (system == nullptr || original == nullptr) return ResultInvalidArgument;
  auto* b = new SoundBuffer;
  b->block = original->block;
  b->copy = ++original->block->copiesMade;
  b->name = original->name;
  b->pan = original->pan;
  b->volume = original->volume;
  *duplicate = b;
  return ResultOk;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) { delete buffer; }

Result LockSoundBuffer(SoundBuffer* buffer, std::uint8_t** data, std::uint32_t* bytes) {
  if (buffer == nullptr || data == nullptr || bytes == nullptr) return ResultInvalidArgument;
  if (buffer->locked) return ResultSoundInvalidCall;
  buffer->locked = true;
  *data = buffer->block->data.data();
  *bytes = static_cast<std::uint32_t>(buffer->block->data.size());
  return ResultOk;
}

Result UnlockSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (!buffer->locked) return ResultSoundInvalidCall;
  buffer->locked = false;
  return ResultOk;
}

Result GetSoundStatus(SoundBuffer* buffer, std::uint32_t* status) {
  if (buffer == nullptr || status == nullptr) return ResultInvalidArgument;
  *status = Sounding(*buffer) ? std::uint32_t{SoundStatusPlaying} : 0u;
  return ResultOk;
}

Result RestoreSoundBuffer(SoundBuffer* buffer) {
  return buffer == nullptr ? ResultInvalidArgument : ResultOk;
}

Result PlaySoundBuffer(SoundBuffer* buffer, std::uint32_t flags) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (Sounding(*buffer)) return ResultOk;  // a sounding buffer goes on as it is
  buffer->playing = true;
  buffer->looping = (flags & SoundPlayLooping) != 0;
  buffer->startedAt = headless::VirtualMicroseconds();
  headless::RecordSoundStarted(buffer->name.c_str(), buffer->copy);
  StartLog().push_back({buffer->name, buffer->copy, buffer->pan, flags, headless::CurrentFrame()});
  return ResultOk;
}

Result StopSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) return ResultInvalidArgument;
  buffer->playing = false;
  return ResultOk;
}

Result SetSoundPosition(SoundBuffer* buffer, std::uint32_t position) {
  if (buffer == nullptr) return ResultInvalidArgument;
  std::uint32_t size = static_cast<std::uint32_t>(buffer->block->data.size());
  buffer->position = position > size ? size : position;
  return ResultOk;
}

Result SetSoundPan(SoundBuffer* buffer, std::int32_t pan) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (pan < -10000 || pan > 10000) return ResultInvalidArgument;
  buffer->pan = pan;
  return ResultOk;
}

Result SetSoundVolume(SoundBuffer* buffer, std::int32_t volume) {
  if (buffer == nullptr) return ResultInvalidArgument;
  if (volume < -10000 || volume > 0) return ResultInvalidArgument;
  buffer->volume = volume;
  return ResultOk;
}

Result GetSoundFormat(SoundBuffer* buffer, WaveFormat* format) {
  if (buffer == nullptr || format == nullptr) return ResultInvalidArgument;
  *format = buffer->block->format;
  return ResultOk;
}

void NameSoundBuffer(SoundBuffer* buffer, const char* name) {
  if (buffer != nullptr) buffer->name = name != nullptr ? name : "";
}

namespace headless {

const std::vector<SoundStart>& SoundStartLog() { return StartLog(); }

void ClearAudioLogs() { StartLog().clear(); }

void SetSoundSystemResults(Result create, Result cooperativeLevel) {
  createResult = create;
  cooperativeLevelResult = cooperativeLevel;
}

}  // namespace headless

}  // namespace platform

namespace platform {

// Headless sounds are only logged; the level changes nothing there.
void SetEffectsLevel(int) {}

}  // namespace platform
