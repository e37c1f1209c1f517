// Sound buffers: static PCM buffers of a given format and size, written
// through a lock, duplicates that share one sample block, play once, stop,
// status, position, pan and volume. Pan runs from -10000 to 10000 and volume
// from 0 down to -10000, both in hundredths of a decibel.
//
// Formats: 8-bit unsigned or 16-bit signed samples, 1 or 2 channels, block
// align channels x bytes per sample, 1000 to 192000 samples per second;
// anything else is refused with ResultSoundBadFormat; a size of 0 with
// ResultInvalidArgument, and one above SoundBufferByteLimit with
// ResultOutOfMemory. A last partial sample frame is not heard.
// Every call on a null buffer or system answers ResultInvalidArgument.
#pragma once
#include <cstdint>

#include "platform/results.h"
#include "platform/window.h"

namespace platform {

struct SoundSystem;  // opaque
struct SoundBuffer;

struct WaveFormat {
  int channels = 1;
  int samplesPerSecond = 22050;
  int bitsPerSample = 8;
  int blockAlign = 1;
  int averageBytesPerSecond = 22050;
};

struct SoundCaps {
  std::uint32_t flags = 0;
  std::uint32_t minSampleRate = 0, maxSampleRate = 0;
  std::uint32_t mixingChannels = 0;
};

constexpr std::uint32_t SoundBufferByteLimit = 64u * 1024u * 1024u;
constexpr Result ResultSoundBadFormat = static_cast<Result>(0x88780064);  // DSERR_BADFORMAT

enum SoundStatus : std::uint32_t { SoundStatusPlaying = 1, SoundStatusLost = 2 };
enum SoundPlayFlags : std::uint32_t { SoundPlayLooping = 1 };

// Starts opening the audio device on a thread of its own (it may take a
// tenth of a second), so that it is open by the time the first sound system
// is made, which then finishes the opening. Headless it does nothing.
void OpenSoundAhead();
Result CreateSoundSystem(SoundSystem** system);
void ReleaseSoundSystem(SoundSystem* system);
Result SetSoundCooperativeLevel(SoundSystem* system, WindowHandle window, std::uint32_t level);
Result GetSoundCaps(SoundSystem* system, SoundCaps* caps);

Result CreateSoundBuffer(SoundSystem* system, const WaveFormat& format, std::uint32_t bytes,
                         SoundBuffer** buffer);
Result DuplicateSoundBuffer(SoundSystem* system, SoundBuffer* original, SoundBuffer** duplicate);
void ReleaseSoundBuffer(SoundBuffer* buffer);
// Lock gives the whole sample block; Unlock converts it to the mixer's format.
Result LockSoundBuffer(SoundBuffer* buffer, std::uint8_t** data, std::uint32_t* bytes);
Result UnlockSoundBuffer(SoundBuffer* buffer);
Result GetSoundStatus(SoundBuffer* buffer, std::uint32_t* status);
Result RestoreSoundBuffer(SoundBuffer* buffer);
Result PlaySoundBuffer(SoundBuffer* buffer, std::uint32_t flags);
Result StopSoundBuffer(SoundBuffer* buffer);
Result SetSoundPosition(SoundBuffer* buffer, std::uint32_t position);
Result SetSoundPan(SoundBuffer* buffer, std::int32_t pan);
Result SetSoundVolume(SoundBuffer* buffer, std::int32_t volume);

// ResultOk for a format buffers can have, else ResultSoundBadFormat.
Result CheckSoundFormat(const WaveFormat& format);
// The format the buffer was created with.
Result GetSoundFormat(SoundBuffer* buffer, WaveFormat* format);

// The player's effects volume, 0 to 100 percent (100 at start): every
// buffer's own volume is scaled by it.
void SetEffectsLevel(int percent);

// Marks the buffer of the name's sound as belonging to a file, so that the
// headless log can say which sound was started (the engine passes the file
// name it loaded from).
void NameSoundBuffer(SoundBuffer* buffer, const char* name);

// While a buffer so marked sounds, the music plays about 10 dB lower (the
// mixer's ducking: the ending jingles and the bomb stand out over it).
void SetSoundDucksMusic(SoundBuffer* buffer, bool ducks);

}  // namespace platform
