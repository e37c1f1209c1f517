// The headless sequencer: it understands the same commands as the real one
// and keeps the same state (which pieces are open, which one plays, stopped
// or not), but makes no sound. Every command is logged as it was sent. Each
// piece has its playing time on the virtual clock: when a piece played with
// "notify" reaches its end, the completion message is posted at the next
// look at the message queue, as the real sequencer does.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/control.h"
#include "platform/headless/headless_state.h"
#include "platform/music.h"
#include "platform/music_command.h"

namespace platform {

namespace {

struct Piece {
  std::size_t bytes = 0;
  std::uint64_t length = 0;     // microseconds of one pass; 0 unknown (never ends)
  bool playing = false;
  bool started = false;         // played since it was opened
  std::uint64_t played = 0;     // microseconds played before the last start or resume
  std::uint64_t resumedAt = 0;  // the virtual clock then
  WindowHandle notify = nullptr;
};

std::map<std::string, Piece>& Pieces() {
  static std::map<std::string, Piece> pieces;
  return pieces;
}

std::uint64_t PlayedNow(const Piece& piece) {
  return piece.played + (piece.playing ? headless::VirtualMicroseconds() - piece.resumedAt : 0);
}

void Halt(Piece& piece) {
  if (!piece.playing) return;
  piece.played = PlayedNow(piece);
  piece.playing = false;
}

}  // namespace

// A completion still waiting in the queue speaks of a piece as it was before
// the next command: it is taken back, so that it is never taken for the end
// of the piece playing after it.
void WithdrawCompletions() {
  auto& queue = headless::TheState().queue;
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->kind == MessageMusicDone) it = queue.erase(it);
    else ++it;
  }
}

Result SendMusicCommand(const char* command, WindowHandle notifyWindow) {
  WithdrawCompletions();
  headless::RecordMusicCommand(command != nullptr ? command : "");
  MusicCommand c;
  if (!ParseMusicCommand(command, &c)) return ResultMusicUnknownCommand;
  auto& pieces = Pieces();
  switch (c.verb) {
    case MusicVerbCloseAll:
      pieces.clear();
      return ResultOk;
    case MusicVerbOpen: {
      if (pieces.count(c.alias)) return ResultMusicDuplicateAlias;
      std::vector<unsigned char> data;
      if (!ReadMidiFile(c.file, &data)) {
        return ResultMusicCannotOpen;
      }
      Piece& piece = pieces[c.alias];
      piece.bytes = data.size();
      const double seconds = MidiDurationSeconds(data.data(), data.size());
      piece.length = seconds > 0 && seconds < 1e6 ? static_cast<std::uint64_t>(seconds * 1e6) : 0;
      return ResultOk;
    }
    default:
      break;
  }
  auto it = pieces.find(c.alias);
  if (it == pieces.end()) return ResultMusicUnknownAlias;
  Piece& piece = it->second;
  switch (c.verb) {
    case MusicVerbPlay:
      for (auto& [alias, other] : pieces)
        if (&other != &piece) Halt(other);  // one piece sounds at a time
      if (c.fromStart || !piece.started) {
        piece.played = 0;
      } else {
        Halt(piece);
      }
      piece.started = true;
      piece.playing = true;
      piece.resumedAt = headless::VirtualMicroseconds();
      piece.notify = c.notify ? notifyWindow : nullptr;
      return ResultOk;
    case MusicVerbStop:
      Halt(piece);
      return ResultOk;
    case MusicVerbClose:
      pieces.erase(it);
      return ResultOk;
    default:
      return ResultMusicUnknownCommand;
  }
}

void ReadMusicAhead(std::vector<std::uint8_t>) {}

void SetMusicLevel(int) {}

void PollAudioEvents() {
  for (auto& [alias, piece] : Pieces()) {
    if (!piece.playing || piece.length == 0 || PlayedNow(piece) < piece.length) continue;
    piece.played = piece.length;
    piece.playing = false;
    WindowHandle notify = piece.notify;
    piece.notify = nullptr;
    if (notify != nullptr) PostMessage(notify, MessageMusicDone, 0);
  }
}

}  // namespace platform
