// The one mixer the sound buffers and the sequencer share, opened on first
// use: 44.1 kHz, 16-bit stereo, 1024 frames a mix (about 23 ms).
#pragma once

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

}  // namespace platform::sdl
