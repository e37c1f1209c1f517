// The headless sequencer's music stream: it makes no sound, but each piece
// has its playing time on the virtual clock, so that its end comes when it
// would on the desktop. Every command is logged as it was sent. The
// commands and the pieces' states are the shared sequencer's
// (platform/shared/music.cpp).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/headless/control.h"
#include "platform/headless/headless_state.h"
#include "platform/music.h"
#include "platform/music_command.h"
#include "platform/shared/music_backend.h"

namespace platform {

namespace {

struct Piece {
  std::uint64_t length = 0;  // microseconds of one pass; 0 unknown (never ends)
};

// The one music stream.
struct Stream {
  const Piece* piece = nullptr;
  int passes = 1;
  bool paused = false;
  std::uint64_t played = 0;     // microseconds played before the last start or resume
  std::uint64_t resumedAt = 0;  // the virtual clock then
};

Stream stream;

// Every piece open: a program may end with pieces the sequencer never closed,
// and they go with it.
std::vector<std::unique_ptr<Piece>> openPieces;

}  // namespace

void ReadMusicAhead(std::vector<std::uint8_t>) {}

namespace backend {

Result OpenMusic(const std::vector<unsigned char>& data, MusicPiece* handle) {
  openPieces.push_back(std::make_unique<Piece>());
  Piece* piece = openPieces.back().get();
  const double seconds = MidiDurationSeconds(data.data(), data.size());
  piece->length = seconds > 0 && seconds < 1e6 ? static_cast<std::uint64_t>(seconds * 1e6) : 0;
  *handle = piece;
  return ResultOk;
}

void CloseMusic(MusicPiece handle) {
  if (stream.piece == handle) stream = Stream();
  std::erase_if(openPieces, [handle](const std::unique_ptr<Piece>& piece) { return piece.get() == handle; });
}

Result StartMusic(MusicPiece handle, const std::vector<unsigned char>&, int passes) {
  stream = Stream();
  stream.piece = static_cast<const Piece*>(handle);
  stream.passes = passes;
  stream.resumedAt = headless::VirtualMicroseconds();
  return ResultOk;
}

void PauseMusic() {
  if (stream.piece == nullptr || stream.paused) return;
  stream.played += headless::VirtualMicroseconds() - stream.resumedAt;
  stream.paused = true;
}

void ResumeMusic() {
  if (stream.piece == nullptr || !stream.paused) return;
  stream.resumedAt = headless::VirtualMicroseconds();
  stream.paused = false;
}

void HaltMusic() { stream = Stream(); }

bool MusicEnded() {
  if (stream.piece == nullptr || stream.paused || stream.piece->length == 0) return false;
  const std::uint64_t played = stream.played + (headless::VirtualMicroseconds() - stream.resumedAt);
  return played / static_cast<std::uint64_t>(stream.passes) >= stream.piece->length;
}

void SetMusicVolume(int) {}

void NoteMusicCommand(const char* command) { headless::RecordMusicCommand(command); }

}  // namespace backend
}  // namespace platform
