// The sequencer every backend shares: the command strings of music.h read
// and carried out on the pieces open under their aliases. One piece holds
// the one music stream at a time. Stopping a piece pauses it where it is
// and playing it again goes on from there; a piece that another took the
// stream from has lost its place and starts again from its beginning, as a
// piece closed and opened again would. A piece plays its passes once: at
// its end it is not started again, and "play" without "from 0" only tells
// the end once more. The end is noticed at the next PollAudioEvents or
// command, on the thread of the message loop, and posted to the notify
// window. How the stream sounds is the backend's (music_backend.h).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/music_command.h"
#include "platform/shared/message_queue.h"
#include "platform/shared/music_backend.h"
#include "platform/shared/sound_buffer.h"

namespace platform {

namespace {

struct Piece {
  std::vector<unsigned char> data;
  backend::MusicPiece own = nullptr;
  bool started = false;   // has played since it was opened (or took the stream)
  bool paused = false;    // stopped, keeping its position
  bool finished = false;  // played to its end
  WindowHandle notify = nullptr;
};

std::map<std::string, std::unique_ptr<Piece>> pieces;
Piece* sounding = nullptr;  // the piece on the stream
int musicLevel = 100;
// While a ducking sound sounds the music plays at this share of its level
// (30 percent of the amplitude, 10.5 dB down).
constexpr int DuckedPercent = 30;
bool ducked = false;

// Ducked, a music level above 0 stays above 0: a backend stops rendering
// music at 0, and the piece would start again when the ducking ends.
int HeardLevel() {
  if (!ducked) return musicLevel;
  const int level = musicLevel * DuckedPercent / 100;
  return level == 0 && musicLevel > 0 ? 1 : level;
}

void CheckFinished() {
  if (sounding == nullptr || !sounding->started || sounding->paused || sounding->finished) return;
  if (!backend::MusicEnded()) return;
  backend::HaltMusic();  // a piece is never heard a second time
  sounding->finished = true;
  WindowHandle notify = sounding->notify;
  sounding->notify = nullptr;
  if (notify != nullptr) PostMessage(notify, MessageMusicDone, 0);
}

void Free(Piece* piece) {
  if (piece == sounding) {
    backend::HaltMusic();
    sounding = nullptr;
  }
  backend::CloseMusic(piece->own);
  piece->own = nullptr;
}

Result Open(const MusicCommand& c) {
  if (pieces.count(c.alias)) return ResultMusicDuplicateAlias;
  auto piece = std::make_unique<Piece>();
  if (!ReadMidiFile(c.file, &piece->data)) return ResultMusicCannotOpen;
  Result opened = backend::OpenMusic(piece->data, &piece->own);
  if (opened != ResultOk) return opened;
  pieces[c.alias] = std::move(piece);
  return ResultOk;
}

Result Play(Piece* piece, const MusicCommand& c, WindowHandle notifyWindow) {
  if (sounding != piece) {
    // One stream: the piece that held it loses its place.
    if (sounding != nullptr) {
      backend::HaltMusic();
      sounding->started = sounding->paused = sounding->finished = false;
    }
    sounding = piece;
    piece->started = piece->paused = piece->finished = false;
  }
  if (c.fromStart || !piece->started) {
    Result started = backend::StartMusic(piece->own, piece->data, c.repeats > 0 ? c.repeats + 1 : 1);
    if (started != ResultOk) {
      sounding = nullptr;
      return started;
    }
    backend::SetMusicVolume(HeardLevel());
    piece->started = true;
    piece->paused = piece->finished = false;
  } else if (piece->paused) {
    backend::ResumeMusic();
    piece->paused = false;
  } else if (piece->finished) {
    // At its end there is nothing left to play; it is not started again.
    if (c.notify && notifyWindow != nullptr) PostMessage(notifyWindow, MessageMusicDone, 0);
    return ResultOk;
  }
  piece->notify = c.notify ? notifyWindow : nullptr;
  return ResultOk;
}

}  // namespace

Result SendMusicCommand(const char* command, WindowHandle notifyWindow) {
  backend::NoteMusicCommand(command != nullptr ? command : "");
  MusicCommand c;
  if (!ParseMusicCommand(command, &c)) return ResultMusicUnknownCommand;
  CheckFinished();
  // A completion still waiting speaks of the piece as it was before this
  // command: it is taken back, so that it is never taken for the end of the
  // piece playing after it.
  WithdrawMessages(MessageMusicDone);
  if (c.verb == MusicVerbCloseAll) {
    for (auto& [alias, piece] : pieces) Free(piece.get());
    pieces.clear();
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
        backend::PauseMusic();
        piece->paused = true;
      }
      return ResultOk;
    case MusicVerbClose:
      Free(piece);
      pieces.erase(it);
      return ResultOk;
    default:
      return ResultMusicUnknownCommand;
  }
}

void SetMusicLevel(int percent) {
  musicLevel = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  backend::SetMusicVolume(HeardLevel());
}

void UpdateMusicDuck() {
  const bool now = DuckingSoundSounding();
  if (now == ducked) return;
  ducked = now;
  backend::SetMusicVolume(HeardLevel());
}

void PollAudioEvents() {
  CheckFinished();
  UpdateMusicDuck();
}

}  // namespace platform
