// The one mixer the sound buffers and the sequencer share, opened on first
// use: 44.1 kHz, 16-bit stereo, 1024 frames a mix (about 23 ms).
#pragma once
#include <cstdint>

namespace platform::sdl {

constexpr int MixerRate = 44100;
constexpr int MixerChunkFrames = 1024;

// Opens the mixer once; true when it is open. A machine without a usable
// audio device gets a message on standard error and a silent mixer, so the
// game still runs.
bool OpenMixer();
// Closes it when neither sounds nor music use it any more.
void MixerUserAdded();
void MixerUserReleased();

// Milliseconds of output the mixer has produced since the program started
// (it stands still while the mixer is closed). Lengths of what plays are
// measured on it rather than on the wall clock: a mixer that falls behind
// (a busy machine, SDL's disk driver) would otherwise have the end of a
// piece cut off.
std::uint64_t MixedMilliseconds();

}  // namespace platform::sdl
