// The sequencer in the browser: MIDI played by FluidSynth (the npm package
// js-synthesizer, in the page) with the General MIDI sound font of Debian's
// timgm6mb-soundfont copied beside the page. A piece is read into memory
// whole when it is opened, plays once, and stopping it pauses it where it
// is. Its end is noticed at the next PollAudioEvents or command, on the
// thread of the message loop, and posted to the notify window. Until the
// player has clicked the page the synthesiser waits, and so does the piece.
#include <emscripten.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/music_command.h"
#include "platform/web/web_backend.h"

namespace platform {

namespace {

struct Piece {
  std::vector<unsigned char> data;
  bool started = false;   // has played since it was opened (or taken over)
  bool paused = false;    // stopped, keeping its position
  bool finished = false;  // played to its end
  WindowHandle notify = nullptr;
};

std::map<std::string, std::unique_ptr<Piece>> pieces;
Piece* sounding = nullptr;  // the piece the synthesiser plays

EM_JS(void, nadir_music_start, (const unsigned char* data, int size, int passes), {
  Module.page.music.start(HEAPU8.slice(data, data + size), passes);
});
EM_JS(void, nadir_music_pause, (), { Module.page.music.pause(); });
EM_JS(void, nadir_music_resume, (), { Module.page.music.resume(); });
EM_JS(void, nadir_music_halt, (), { Module.page.music.halt(); });
EM_JS(int, nadir_music_ended, (), { return Module.page.music.ended() ? 1 : 0; });

void CheckFinished() {
  if (sounding == nullptr || !sounding->started || sounding->paused || sounding->finished) return;
  if (!nadir_music_ended()) return;
  nadir_music_halt();  // a piece is never heard a second time
  sounding->finished = true;
  WindowHandle notify = sounding->notify;
  sounding->notify = nullptr;
  if (notify != nullptr) PostMessage(notify, MessageMusicDone, 0);
}

void Free(Piece* piece) {
  if (piece == sounding) {
    nadir_music_halt();
    sounding = nullptr;
  }
}

Result Open(const MusicCommand& c) {
  if (pieces.count(c.alias)) return ResultMusicDuplicateAlias;
  auto piece = std::make_unique<Piece>();
  if (!ReadMidiFile(c.file, &piece->data)) return ResultMusicCannotOpen;
  pieces[c.alias] = std::move(piece);
  return ResultOk;
}

Result Play(Piece* piece, const MusicCommand& c, WindowHandle notifyWindow) {
  if (sounding != piece) {
    // One synthesiser: the piece that held it loses its place.
    if (sounding != nullptr) {
      nadir_music_halt();
      sounding->started = sounding->paused = sounding->finished = false;
    }
    sounding = piece;
    piece->started = piece->paused = piece->finished = false;
  }
  if (c.fromStart || !piece->started) {
    nadir_music_start(piece->data.data(), static_cast<int>(piece->data.size()), c.repeats > 0 ? c.repeats + 1 : 1);
    piece->started = true;
    piece->paused = piece->finished = false;
  } else if (piece->paused) {
    nadir_music_resume();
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
  MusicCommand c;
  if (!ParseMusicCommand(command, &c)) return ResultMusicUnknownCommand;
  CheckFinished();
  // A completion still waiting speaks of the piece as it was before this
  // command: it is taken back, so that it is never taken for the end of the
  // piece playing after it.
  web::WithdrawMessages(MessageMusicDone);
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
        nadir_music_pause();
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

EM_JS(void, nadir_music_level, (int percent), { Module.page.music.level(percent); });

void ReadMusicAhead(std::vector<std::uint8_t>) {}

void SetMusicLevel(int percent) { nadir_music_level(percent < 0 ? 0 : percent > 100 ? 100 : percent); }

void PollAudioEvents() { CheckFinished(); }

}  // namespace platform
