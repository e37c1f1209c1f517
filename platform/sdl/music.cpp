// The sequencer's music stream on SDL2_mixer: MIDI played by FluidSynth with
// the General MIDI sound font of Debian's timgm6mb-soundfont, each piece
// decoded when it is opened (the game rewrites its file right after). The
// commands and the pieces' states are the shared sequencer's
// (platform/shared/music.cpp). Where nothing can be heard (the silent audio
// driver, or the music volume at 0) FluidSynth's stream is not started: the
// piece on the stream is timed on the mixer's clock alone, and ends, pauses
// and resumes as ever; the volume turned up starts it from its beginning.
// On the silent driver, which nothing turns up, pieces are not even decoded.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/music_command.h"
#include "platform/shared/music_backend.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/mixer_library.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

using sdl::Mix;

namespace {

constexpr const char* SoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// How long the last notes may ring after the last event before the piece
// counts as ended (the mixer's own end report does not come for MIDI).
constexpr Uint64 ReleaseMilliseconds = 500;

// An open piece: the mixer reads it from the bytes the shared sequencer
// keeps, for as long as the piece is open.
struct Piece {
  Mix_Music* music = nullptr;
  double seconds = -1;  // playing time of one pass, -1 unknown
};

// The one music stream.
struct Stream {
  Piece* piece = nullptr;
  int passes = 1;
  bool paused = false;
  Uint64 playedBefore = 0;  // milliseconds played before the last resume
  Uint64 resumedAt = 0;     // the mixer's clock at the last start or resume
  bool unheard = false;     // on the stream, but not given to FluidSynth
};

Stream stream;
int openPieces = 0;
int musicLevel = 100;  // the player's music volume, percent
bool sequencerOpen = false;

bool SoundFontPresent() {
  std::FILE* file = std::fopen(SoundFontPath, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool OpenSequencer() {
  if (sequencerOpen) return true;
  if (!SoundFontPresent()) {
    static bool told = false;
    if (!told) {
      std::fprintf(stderr,
                   "Nadir Blaze: no music: the sound font %s is missing (install the package "
                   "timgm6mb-soundfont).\n",
                   SoundFontPath);
      told = true;
    }
    return false;
  }
  if (!sdl::OpenMixer()) return false;
  sdl::FinishMixerOpening();  // the piece read ahead is read with the sound fonts set now
  Mix().SetSoundFonts(SoundFontPath);
  sdl::MixerUserAdded();
  sequencerOpen = true;
  return true;
}

// FluidSynth reads a sound font's samples with a team of OpenMP threads, a
// thread a core, which then spin for a while before they sleep: at every
// piece opened, the whole machine is busy for nothing, and on a loaded one
// the game waits for its turn. One thread reads them as fast. The setting is
// the calling thread's, so it is made on the thread that opens the piece;
// FluidSynth built without OpenMP leaves nothing to set.
void ReadSoundFontOnOneThread() {
  if (Mix().SetOmpThreads != nullptr) Mix().SetOmpThreads(1);
}

// The piece read ahead (ReadMusicAhead): its bytes are given on the main
// thread before the opening thread starts, that thread reads them into
// `music`, and the main thread looks at the result only once OpenMixer has
// joined that thread.
struct ReadAhead {
  std::vector<unsigned char> data;
  Mix_Music* music = nullptr;
};
ReadAhead readAhead;

// The reading of the piece as Open does it; null when it cannot be read.
Mix_Music* LoadPiece(const std::vector<unsigned char>& data) {
  SDL_RWops* source = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  ReadSoundFontOnOneThread();
  return source != nullptr ? Mix().LoadMUSType_RW(source, MUS_MID, 1) : nullptr;
}

// The reading ahead when it is of exactly these bytes, else null; whatever
// was read ahead is let go either way, since only the first piece opened
// can be the one the application meant.
Mix_Music* TakeReadAhead(const std::vector<unsigned char>& data) {
  Mix_Music* music = readAhead.music;
  readAhead.music = nullptr;
  if (music != nullptr && readAhead.data != data) {
    Mix().FreeMusic(music);
    music = nullptr;
  }
  readAhead.data.clear();
  readAhead.data.shrink_to_fit();
  return music;
}

// Nothing the music plays could be heard.
bool Unheard() { return musicLevel == 0 || sdl::MixerIsSilent(); }

// Gives the piece on the stream to FluidSynth from its beginning.
bool RenderStream() {
  if (Mix().PlayMusic(stream.piece->music, stream.passes > 1 ? stream.passes : 0) != 0) return false;
  Mix().ResumeMusic();  // the mixer's pause outlives the piece it was meant for
  if (stream.paused) Mix().PauseMusic();
  stream.unheard = false;
  return true;
}

void CloseSequencerIfIdle() {
  if (sequencerOpen && openPieces == 0) {
    sequencerOpen = false;
    sdl::MixerUserReleased();
  }
}

}  // namespace

void ReadMusicAhead(std::vector<std::uint8_t> piece) {
  if (readAhead.music != nullptr || sdl::MixerOpeningStarted()) return;  // too late to hand over
  readAhead.data.assign(piece.begin(), piece.end());
}

namespace sdl {

void ReadMusicAheadNow() {
  // As OpenSequencer and Open would have it: the sound font there, the MIDI
  // decoder started, the piece a MIDI file of a size the sequencer takes.
  if (readAhead.data.empty() || readAhead.data.size() > MaxMidiBytes ||
      !LooksLikeMidi(readAhead.data.data(), readAhead.data.size()) || !SoundFontPresent())
    return;
  Mix().SetSoundFonts(SoundFontPath);
  readAhead.music = LoadPiece(readAhead.data);
}

bool MusicRendered() { return stream.piece != nullptr && !stream.unheard && Mix().PlayingMusic(); }

void DropMusicReadAhead() {
  if (readAhead.music != nullptr) Mix().FreeMusic(readAhead.music);
  readAhead = ReadAhead();
}

}  // namespace sdl

namespace backend {

Result OpenMusic(const std::vector<unsigned char>& data, MusicPiece* handle) {
  if (!OpenSequencer()) return ResultMusicNoSequencer;
  auto piece = std::make_unique<Piece>();
  piece->seconds = MidiDurationSeconds(data.data(), data.size());
  piece->music = TakeReadAhead(data);
  // On the silent driver nothing is ever heard, whatever the volume: the
  // piece is timed alone and never given to FluidSynth, so it is not
  // decoded either (which reads the whole sound font).
  const bool decode = !sdl::MixerIsSilent();
  if (piece->music == nullptr && decode) piece->music = LoadPiece(data);
  if (decode ? piece->music == nullptr : !LooksLikeMidi(data.data(), data.size())) {
    CloseSequencerIfIdle();
    return ResultMusicCannotOpen;
  }
  ++openPieces;
  *handle = piece.release();
  return ResultOk;
}

void CloseMusic(MusicPiece handle) {
  auto* piece = static_cast<Piece*>(handle);
  if (piece == nullptr) return;
  if (stream.piece == piece) HaltMusic();
  if (piece->music != nullptr) Mix().FreeMusic(piece->music);
  delete piece;
  --openPieces;
  CloseSequencerIfIdle();
}

Result StartMusic(MusicPiece handle, const std::vector<unsigned char>&, int passes) {
  auto* piece = static_cast<Piece*>(handle);
  Mix().HaltMusic();
  stream = Stream();
  stream.piece = piece;
  stream.passes = passes;  // the mixer's loops: 0 plays once, n > 1 plays n times
  stream.unheard = true;
  if (!Unheard() && !RenderStream()) {
    stream = Stream();
    return ResultMusicCannotOpen;
  }
  stream.resumedAt = sdl::MixedMilliseconds();
  return ResultOk;
}

void PauseMusic() {
  if (stream.piece == nullptr || stream.paused) return;
  if (!stream.unheard) Mix().PauseMusic();
  stream.paused = true;
  stream.playedBefore += sdl::MixedMilliseconds() - stream.resumedAt;
}

void ResumeMusic() {
  if (stream.piece == nullptr || !stream.paused) return;
  if (!stream.unheard) Mix().ResumeMusic();
  stream.paused = false;
  stream.resumedAt = sdl::MixedMilliseconds();
}

void HaltMusic() {
  if (sequencerOpen) Mix().HaltMusic();
  stream = Stream();
}

bool MusicEnded() {
  if (stream.piece == nullptr || stream.paused) return false;
  Uint64 played = stream.playedBefore + (sdl::MixedMilliseconds() - stream.resumedAt);
  // Compared as doubles: a file may claim a length no millisecond count holds.
  bool timeUp = stream.piece->seconds >= 0 &&
                static_cast<double>(played) >= stream.piece->seconds * stream.passes * 1000.0 + ReleaseMilliseconds;
  // Unheard, a piece of unknown length plays on until it is stopped.
  if (stream.unheard) return timeUp;
  return !Mix().PlayingMusic() || timeUp;
}

void SetMusicVolume(int percent) {
  musicLevel = percent;
  if (sequencerOpen) Mix().VolumeMusic(musicLevel * MIX_MAX_VOLUME / 100);
  if (stream.piece == nullptr || !sequencerOpen) return;
  if (Unheard() && !stream.unheard) {
    // Turned down to nothing: the time goes on, FluidSynth stops.
    Mix().HaltMusic();
    stream.unheard = true;
  } else if (!Unheard() && stream.unheard) {
    // Turned up: the piece is heard from its beginning, and timed from there.
    stream.playedBefore = 0;
    if (!stream.paused) stream.resumedAt = sdl::MixedMilliseconds();
    if (!RenderStream()) stream.unheard = true;
  }
}

void NoteMusicCommand(const char*) {}

}  // namespace backend
}  // namespace platform

// FluidSynth's settings for the game's pieces. SDL2_mixer makes a
// synthesiser for each piece with FluidSynth's defaults (256 voices, every
// effect, the mixer's rate) and gives no say in them: its calls of
// fluid_settings_setnum and new_fluid_synth come here first (the programs
// put these two functions in their dynamic symbols, see CMakeLists.txt),
// which set the game's settings and call FluidSynth's own.
//   - voices: at most 64; the pieces' busiest moments lose at most a few
//     quiet release tails to it (the output differs 42 dB below the music
//     at worst, stage 1's 58 dB), and a flood of notes costs no more;
//   - reverb and chorus on: the sound font's instruments send to both, and
//     without either the menu's and the first stages' pieces sound drier;
//   - rendered at 22.05 kHz, the sound effects' rate, which SDL2_mixer
//     converts to the mixer's 44.1 kHz: the pieces hold next to nothing
//     above 11 kHz (32 to 41 dB below the rest), and FluidSynth's work is halved
//     (the audio thread in a stage from 0.013 of a core to 0.008);
//     FluidSynth's own fourth-order interpolation, in 64-frame blocks of
//     the mixer's 1024-frame period (23 ms).
namespace {

using FluidNewSynth = void* (*)(void*);
using FluidSetInt = int (*)(void*, const char*, int);

// FluidSynth's own function of that name: in the library SDL2_mixer loaded.
void* FluidSynthFunction(const char* name) {
  for (const char* library : {"libfluidsynth.so.3", "libfluidsynth.so.2", "libfluidsynth.so"})
    if (void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD)) {
      void* function = dlsym(handle, name);
      dlclose(handle);
      if (function != nullptr) return function;
    }
  return dlsym(RTLD_NEXT, name);
}

}  // namespace

// SDL2_mixer sets the synthesiser's rate to the mixer's, then reads it back
// and converts from the rate it reads: it reads the game's.
extern "C" __attribute__((visibility("default"))) int fluid_settings_setnum(void* settings, const char* name, double value) {
  using SetNum = int (*)(void*, const char*, double);
  static const auto setNum = reinterpret_cast<SetNum>(FluidSynthFunction("fluid_settings_setnum"));
  if (setNum == nullptr) return -1;
  if (name != nullptr && std::strcmp(name, "synth.sample-rate") == 0)
    value = std::min(value, static_cast<double>(platform::sdl::SynthRate));
  return setNum(settings, name, value);
}

extern "C" __attribute__((visibility("default"))) void* new_fluid_synth(void* settings) {
  static const auto create = reinterpret_cast<FluidNewSynth>(FluidSynthFunction("new_fluid_synth"));
  static const auto setInt = reinterpret_cast<FluidSetInt>(FluidSynthFunction("fluid_settings_setint"));
  if (create == nullptr) return nullptr;
  if (setInt != nullptr && settings != nullptr) {
    setInt(settings, "synth.polyphony", platform::sdl::SynthVoices);
    setInt(settings, "synth.reverb.active", 1);
    setInt(settings, "synth.chorus.active", 1);
  }
  return create(settings);
}
