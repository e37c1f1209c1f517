// The one mixer the sound buffers and the sequencer share, opened on first
// use: 44.1 kHz, 16-bit stereo, 1024 frames a mix (about 23 ms).
#pragma once
#include <cstdint>

namespace platform::sdl {

constexpr int MixerRate = 44100;
constexpr int MixerChunkFrames = 1024;
// The most voices FluidSynth plays at once for a piece, and the rate it
// renders at (music.cpp).
constexpr int SynthVoices = 64;
constexpr int SynthRate = 22050;

// Opens the mixer once; true when it is open. A machine without a usable
// audio device gets a message on standard error and a silent mixer, so the
// game still runs.
bool OpenMixer();
// Starts opening the audio device on a thread of its own (once the window
// is being made), which may take a tenth of a second, and has the sequencer
// read its piece ahead there once the device is open; OpenMixer then waits
// for the device and finishes the opening.
void OpenMixerAhead();
// Starts that thread, if the opening was wanted, once the window has set
// what SDL and the libraries read from the environment (CreateGameWindow
// calls it); it opens the device once SDL's video has started (StartVideo
// calls LetMixerOpen) or the mixer is wanted.
void StartMixerOpening();
void LetMixerOpen();
// OpenMixer waits only for the device; the thread then reads the title
// music on. This waits for that too: before the music's first open, which
// takes what it read, and before the mixer closes.
void FinishMixerOpening();
// True once the opening ahead has started (or the mixer is open).
bool MixerOpeningStarted();
// SDL keeps its hints in a list that it does not lock: a thread that reads a
// hint (the mixer reads some while it opens and reads a piece) walks the
// list while the main thread may be adding to it (a renderer's creation and
// the game controllers' start add some). The main thread calls this before
// either: it returns once the opening thread calls SDL no more.
void WaitForMixerOpeningsSdlWork();
// The sequencer's part of that (music.cpp): on the opening thread, once the
// device is open, it reads the piece given to ReadMusicAhead; before the
// mixer closes it lets go of that reading if no open took it.
void ReadMusicAheadNow();
void DropMusicReadAhead();
// Whether FluidSynth renders the piece on the stream now (music.cpp): not
// where nothing can be heard.
bool MusicRendered();
// True when the mixer is open on SDL's silent driver: nothing it plays is heard.
bool MixerIsSilent();
// Closes it when neither sounds nor music use it any more.
void MixerUserAdded();
void MixerUserReleased();

// Milliseconds of output the mixer has produced since the program started
// (it stands still while the mixer is closed). Lengths of what plays are
// measured on it rather than on the wall clock: a mixer that falls behind
// (a busy machine, SDL's disk driver) would otherwise have the end of a
// piece cut off.
std::uint64_t MixedMilliseconds();

// The limiter on the finished mix: a safety net under the levels of the
// sounds and the music, which leave headroom of their own. A sample frame
// louder than the ceiling is turned down to it at once, and the gain comes
// back over about a tenth of a second, so no sample leaves at full scale.
constexpr int LimiterCeiling = 29200;  // about -1 dBFS
struct LimiterFigures {
  std::uint64_t frames = 0;          // stereo frames seen
  std::uint64_t framesTurnedDown = 0;
  std::uint64_t samplesAtFullScaleIn = 0;  // clipped in the mix already
  int peakIn = 0;
  int peakOut = 0;
};
// What the limiter has seen since the mixer was last opened.
LimiterFigures MixerLimiterFigures();
// The limiter on one block of 16-bit stereo samples, with its running gain
// (1 at the start); figures are added to.
void LimitMix(std::int16_t* samples, int frames, double* gain, LimiterFigures* figures);

}  // namespace platform::sdl
