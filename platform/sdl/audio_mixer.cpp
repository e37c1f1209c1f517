// Opening and closing the shared mixer.
#include "platform/sdl/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace platform::sdl {

namespace {

bool mixerOpen = false;
int users = 0;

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
  mixerOpen = true;
  return true;
}

void MixerUserAdded() { ++users; }

void MixerUserReleased() {
  if (users > 0) --users;
  if (users == 0 && mixerOpen) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
  }
}

}  // namespace platform::sdl
