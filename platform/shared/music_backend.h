// The sequencer as every backend shares it (music.cpp): the pieces open
// under their aliases, which one holds the one music stream, stopped or not
// and played to its end or not, and the few calls each backend gives it for
// that stream. Only the platform layer includes this header.
#pragma once
#include <vector>

#include "platform/results.h"

namespace platform::backend {

// The backend's own hold on an open piece (SDL's decoded music, the
// headless backend's playing time); null where it needs none.
using MusicPiece = void*;

// Takes a piece whose bytes were read and found to be MIDI: ResultOk, or
// ResultMusicNoSequencer or ResultMusicCannotOpen with nothing kept.
Result OpenMusic(const std::vector<unsigned char>& data, MusicPiece* piece);
// Lets an open piece go; it is not on the stream (HaltMusic came first).
void CloseMusic(MusicPiece piece);

// Puts the piece on the stream from its beginning, to be played `passes`
// times over; whatever held the stream goes.
Result StartMusic(MusicPiece piece, const std::vector<unsigned char>& data, int passes);
// Holds the stream where it is, and goes on from there.
void PauseMusic();
void ResumeMusic();
// Empties the stream.
void HaltMusic();
// True when the piece on the stream, neither paused nor halted, has played
// to its end.
bool MusicEnded();

// The player's music volume, 0 to 100 percent.
void SetMusicVolume(int percent);
// Each command string as it was sent (the headless backend logs them).
void NoteMusicCommand(const char* command);

}  // namespace platform::backend
