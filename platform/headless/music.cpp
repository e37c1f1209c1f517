// The headless sequencer: it understands the same commands as the real one
// and keeps the same state (which pieces are open, which one plays, stopped
// or not), but makes no sound. Every command is logged as it was sent.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/control.h"
#include "platform/music.h"
#include "platform/music_command.h"

namespace platform {

namespace {

struct Piece {
  std::size_t bytes = 0;
  bool playing = false;
};

std::map<std::string, Piece>& Pieces() {
  static std::map<std::string, Piece> pieces;
  return pieces;
}

}  // namespace

Result SendMusicCommand(const char* command, WindowHandle) {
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
      pieces[c.alias].bytes = data.size();
      return ResultOk;
    }
    default:
      break;
  }
  auto it = pieces.find(c.alias);
  if (it == pieces.end()) return ResultMusicUnknownAlias;
  switch (c.verb) {
    case MusicVerbPlay:
      for (auto& [alias, piece] : pieces) piece.playing = false;  // one piece sounds at a time
      it->second.playing = true;
      return ResultOk;
    case MusicVerbStop:
      it->second.playing = false;
      return ResultOk;
    case MusicVerbClose:
      pieces.erase(it);
      return ResultOk;
    default:
      return ResultMusicUnknownCommand;
  }
}

void PollAudioEvents() {}

}  // namespace platform
