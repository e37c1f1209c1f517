// The sequencer on SDL2_mixer: MIDI played by FluidSynth with the General
// MIDI sound font of Debian's timgm6mb-soundfont. A piece is read into
// memory whole when it is opened (the game rewrites its file right after),
// plays once, and stopping it pauses it where it is. Its end is noticed at
// the next PollAudioEvents or command, on the thread of the message loop,
// and posted to the notify window.
#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/music_command.h"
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

struct Piece {
  std::vector<unsigned char> data;  // the mixer reads the piece from here
  Mix_Music* music = nullptr;
  bool started = false;   // has played since it was opened (or taken over)
  bool paused = false;    // stopped, keeping its position
  bool finished = false;  // played to its end
  WindowHandle notify = nullptr;
  double seconds = -1;     // playing time of one pass, -1 unknown
  int passes = 1;
  Uint64 playedBefore = 0;  // milliseconds played before the last resume
  Uint64 resumedAt = 0;     // the mixer's clock at the last start or resume
};

std::map<std::string, std::unique_ptr<Piece>> pieces;
int musicLevel = 100;  // the player's music volume, percent
Piece* sounding = nullptr;  // the piece on the mixer's music stream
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

void CloseSequencerIfIdle() {
  if (sequencerOpen && pieces.empty()) {
    sequencerOpen = false;
    sdl::MixerUserReleased();
  }
}

void CheckFinished() {
  if (sounding == nullptr || !sounding->started || sounding->paused || sounding->finished) return;
  Uint64 played = sounding->playedBefore + (sdl::MixedMilliseconds() - sounding->resumedAt);
  // Compared as doubles: a file may claim a length no millisecond count holds.
  bool timeUp = sounding->seconds >= 0 &&
                static_cast<double>(played) >=
                    sounding->seconds * sounding->passes * 1000.0 + ReleaseMilliseconds;
  if (Mix().PlayingMusic() && !timeUp) return;
  Mix().HaltMusic();  // a piece is never heard a second time
  sounding->finished = true;
  WindowHandle notify = sounding->notify;
  sounding->notify = nullptr;
  if (notify != nullptr) PostMessage(notify, MessageMusicDone, 0);
}

void Free(Piece* piece) {
  if (piece == sounding) {
    Mix().HaltMusic();
    sounding = nullptr;
  }
  if (piece->music != nullptr) Mix().FreeMusic(piece->music);
  piece->music = nullptr;
}

Result Open(const MusicCommand& c) {
  if (pieces.count(c.alias)) return ResultMusicDuplicateAlias;
  auto piece = std::make_unique<Piece>();
  if (!ReadMidiFile(c.file, &piece->data)) {
    return ResultMusicCannotOpen;
  }
  if (!OpenSequencer()) return ResultMusicNoSequencer;
  piece->seconds = MidiDurationSeconds(piece->data.data(), piece->data.size());
  piece->music = TakeReadAhead(piece->data);
  if (piece->music == nullptr) piece->music = LoadPiece(piece->data);
  if (piece->music == nullptr) {
    CloseSequencerIfIdle();
    return ResultMusicCannotOpen;
  }
  pieces[c.alias] = std::move(piece);
  return ResultOk;
}

Result Play(Piece* piece, const MusicCommand& c, WindowHandle notifyWindow) {
  if (sounding != piece) {
    // One music stream: the piece that held it loses its place.
    if (sounding != nullptr) {
      Mix().HaltMusic();
      sounding->started = sounding->paused = sounding->finished = false;
    }
    sounding = piece;
    piece->started = piece->paused = piece->finished = false;
  }
  if (c.fromStart || !piece->started) {
    Mix().HaltMusic();
    // Mixer loops: 0 plays once, n > 0 plays n times.
    int loops = c.repeats > 0 ? c.repeats + 1 : 0;
    if (Mix().PlayMusic(piece->music, loops) != 0) return ResultMusicCannotOpen;
    Mix().VolumeMusic(musicLevel * MIX_MAX_VOLUME / 100);
    Mix().ResumeMusic();  // the mixer's pause outlives the piece it was meant for
    piece->started = true;
    piece->paused = piece->finished = false;
    piece->passes = loops > 0 ? loops : 1;
    piece->playedBefore = 0;
    piece->resumedAt = sdl::MixedMilliseconds();
  } else if (piece->paused) {
    Mix().ResumeMusic();
    piece->paused = false;
    piece->resumedAt = sdl::MixedMilliseconds();
  } else if (piece->finished) {
    // At its end there is nothing left to play; it is not started again.
    if (c.notify && notifyWindow != nullptr) PostMessage(notifyWindow, MessageMusicDone, 0);
    return ResultOk;
  }
  piece->notify = c.notify ? notifyWindow : nullptr;
  return ResultOk;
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

void DropMusicReadAhead() {
  if (readAhead.music != nullptr) Mix().FreeMusic(readAhead.music);
  readAhead = ReadAhead();
}

}  // namespace sdl

Result SendMusicCommand(const char* command, WindowHandle notifyWindow) {
  MusicCommand c;
  if (!ParseMusicCommand(command, &c)) return ResultMusicUnknownCommand;
  CheckFinished();
  // A completion still waiting speaks of the piece as it was before this
  // command: it is taken back, so that it is never taken for the end of the
  // piece playing after it.
  sdl::WithdrawMessages(MessageMusicDone);
  if (c.verb == MusicVerbCloseAll) {
    for (auto& [alias, piece] : pieces) Free(piece.get());
    pieces.clear();
    CloseSequencerIfIdle();
    return ResultOk;
  }
  if (c.verb == MusicVerbOpen) return Open(c);
  auto it = pieces.find(c.alias);
  if (it == pieces.end()) return ResultMusicUnknownAlias;
  Piece* piece = it->second.get();
  switch (c.verb) {
    case MusicVerbPlay:
      return Play(piece, c, notifyWindow);
    case MusicVerbStop:
      if (piece == sounding && piece->started && !piece->paused && !piece->finished) {
        Mix().PauseMusic();
        piece->paused = true;
        piece->playedBefore += sdl::MixedMilliseconds() - piece->resumedAt;
      }
      return ResultOk;
    case MusicVerbClose:
      Free(piece);
      pieces.erase(it);
      CloseSequencerIfIdle();
      return ResultOk;
    default:
      return ResultMusicUnknownCommand;
  }
}

void SetMusicLevel(int percent) {
  musicLevel = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (sequencerOpen) Mix().VolumeMusic(musicLevel * MIX_MAX_VOLUME / 100);
}

void PollAudioEvents() {
  if (sequencerOpen) CheckFinished();
}

}  // namespace platform
