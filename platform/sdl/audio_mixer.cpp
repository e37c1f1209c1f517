// Opening and closing the shared mixer.
#include "platform/sdl/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>

namespace platform::sdl {

namespace {

bool mixerOpen = false;
int users = 0;

// Written by the mixer's thread after every mix, read by the game's.
std::atomic<std::uint64_t> mixedMicroseconds{0};
std::atomic<int> frameBytes{4};
std::atomic<int> frameRate{MixerRate};

void SDLCALL CountMixed(void*, Uint8*, int bytes) {
  const std::uint64_t frames = static_cast<std::uint64_t>(bytes / frameBytes.load());
  mixedMicroseconds.fetch_add(frames * 1000000u / static_cast<std::uint64_t>(frameRate.load()));
}

bool TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MixerRate, AUDIO_S16SYS, 2, MixerChunkFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

bool OpenMixer() {
  if (mixerOpen) return true;
  if (!TryOpen()) {
    std::fprintf(stderr, "Nadir Blaze: no audio device (%s); playing without sound.\n",
                 SDL_GetError());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen()) {
      std::fprintf(stderr, "Nadir Blaze: the silent audio driver failed too (%s).\n",
                   SDL_GetError());
      return false;
    }
  }
  Mix_Init(MIX_INIT_MID);
  Mix_AllocateChannels(0);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
    frameRate = frequency;
    frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  }
  Mix_SetPostMix(CountMixed, nullptr);
  mixerOpen = true;
  return true;
}

void MixerUserAdded() { ++users; }

void MixerUserReleased() {
  if (users > 0) --users;
  if (users == 0 && mixerOpen) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
  }
}

std::uint64_t MixedMilliseconds() {
  return mixedMicroseconds.load() / 1000u;
}

}  // namespace platform::sdl
