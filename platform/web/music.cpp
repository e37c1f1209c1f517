// The sequencer's music stream in the browser: MIDI played by FluidSynth
// (the npm package js-synthesizer, in the page) with the General MIDI sound
// font of Debian's timgm6mb-soundfont copied beside the page. Until the
// player has clicked the page the synthesiser waits, and so does the piece.
// The commands and the pieces' states are the shared sequencer's
// (platform/shared/music.cpp).
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/music.h"
#include "platform/shared/music_backend.h"

namespace platform {

namespace {

EM_JS(void, nadir_music_start, (const unsigned char* data, int size, int passes), {
  Module.page.music.start(HEAPU8.slice(data, data + size), passes);
});
EM_JS(void, nadir_music_pause, (), { Module.page.music.pause(); });
EM_JS(void, nadir_music_resume, (), { Module.page.music.resume(); });
EM_JS(void, nadir_music_halt, (), { Module.page.music.halt(); });
EM_JS(int, nadir_music_ended, (), { return Module.page.music.ended() ? 1 : 0; });
EM_JS(void, nadir_music_level, (int percent), { Module.page.music.level(percent); });

}  // namespace

void ReadMusicAhead(std::vector<std::uint8_t>) {}

namespace backend {

// The page keeps nothing of a piece until it is started.
Result OpenMusic(const std::vector<unsigned char>&, MusicPiece* piece) {
  *piece = nullptr;
  return ResultOk;
}

void CloseMusic(MusicPiece) {}

Result StartMusic(MusicPiece, const std::vector<unsigned char>& data, int passes) {
  nadir_music_start(data.data(), static_cast<int>(data.size()), passes);
  return ResultOk;
}

void PauseMusic() { nadir_music_pause(); }
void ResumeMusic() { nadir_music_resume(); }
void HaltMusic() { nadir_music_halt(); }
bool MusicEnded() { return nadir_music_ended() != 0; }
void SetMusicVolume(int percent) { nadir_music_level(percent); }
void NoteMusicCommand(const char*) {}

}  // namespace backend
}  // namespace platform
