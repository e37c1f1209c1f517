// SDL2_mixer, loaded when the audio device is first opened (on the thread
// that opens it ahead, while the window comes up) rather than with the
// program: with FluidSynth it brings some twenty libraries more, whose
// loading and starting held the window back by milliseconds. The backend
// calls it through this table, each function under its name without "Mix_".
#pragma once
#include <SDL_mixer.h>

namespace platform::sdl {

struct MixerLibrary {
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_LoadMUSType_RW) LoadMUSType_RW = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&::Mix_SetPanning) SetPanning = nullptr;
  decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
  decltype(&::Mix_SetSoundFonts) SetSoundFonts = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  // FluidSynth's OpenMP runtime, when it has one (music.cpp sets its threads).
  void (*SetOmpThreads)(int) = nullptr;
};

// Loads the library, once, from any thread; false (said once on standard
// error) when it, or a function of it, cannot be found.
bool LoadMixerLibrary();
// Its functions; only once LoadMixerLibrary has answered true.
const MixerLibrary& Mix();

}  // namespace platform::sdl
