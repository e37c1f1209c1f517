// Loading SDL2_mixer by its library name. It stays loaded until the
// program ends, so that leak checks can still name what it allocated.
#include "platform/sdl/mixer_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace platform::sdl {

namespace {

// Looks up SDL2_mixer's functions at run time and keeps their addresses in one table for callers
// to use. Whichever public function is called first runs the loading; later calls reuse its
// outcome, success or failure. The table counts as usable only when every required function was
// found.
constexpr const char* LibraryName = "libSDL2_mixer-2.0.so.0";

std::once_flag loading;
MixerLibrary table;
bool loaded = false;

// The pointer type is deduced from the table's field, so the cast follows the header's
// declaration. A missing name only clears the flag, which the caller must start as true.
template <typename Function>
void Find(void* handle, const char* name, Function* function, bool* complete) {
  *function = reinterpret_cast<Function>(dlsym(handle, name));
  if (*function == nullptr) *complete = false;
}

void Load() {
  // RTLD_NOW makes unresolved symbols fail here, not at a later call in mid-game.
  void* handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "Nadir Blaze: no sound: %s\n", dlerror());
    return;
  }
  bool complete = true;
  Find(handle, "Mix_AllocateChannels", &table.AllocateChannels, &complete);
  Find(handle, "Mix_CloseAudio", &table.CloseAudio, &complete);
  Find(handle, "Mix_FreeMusic", &table.FreeMusic, &complete);
  Find(handle, "Mix_HaltChannel", &table.HaltChannel, &complete);
  Find(handle, "Mix_HaltMusic", &table.HaltMusic, &complete);
  Find(handle, "Mix_Init", &table.Init, &complete);
  Find(handle, "Mix_LoadMUSType_RW", &table.LoadMUSType_RW, &complete);
  Find(handle, "Mix_OpenAudio", &table.OpenAudio, &complete);
  Find(handle, "Mix_PauseMusic", &table.PauseMusic, &complete);
  Find(handle, "Mix_PlayChannel", &table.PlayChannel, &complete);
  Find(handle, "Mix_PlayMusic", &table.PlayMusic, &complete);
  Find(handle, "Mix_Playing", &table.Playing, &complete);
  Find(handle, "Mix_PlayingMusic", &table.PlayingMusic, &complete);
  Find(handle, "Mix_QuerySpec", &table.QuerySpec, &complete);
  Find(handle, "Mix_Quit", &table.Quit, &complete);
  Find(handle, "Mix_ResumeMusic", &table.ResumeMusic, &complete);
  Find(handle, "Mix_SetPanning", &table.SetPanning, &complete);
  Find(handle, "Mix_SetPostMix", &table.SetPostMix, &complete);
  Find(handle, "Mix_SetSoundFonts", &table.SetSoundFonts, &complete);
  Find(handle, "Mix_Volume", &table.Volume, &complete);
  Find(handle, "Mix_VolumeMusic", &table.VolumeMusic, &complete);
  if (!complete) {
    std::fprintf(stderr, "Nadir Blaze: no sound: %s lacks functions the game needs\n", LibraryName);
    return;
  }
  // Looked up among the mixer's own libraries: FluidSynth's, if it has one.
  table.SetOmpThreads = reinterpret_cast<void (*)(int)>(dlsym(handle, "omp_set_num_threads"));
  // Reached only with a full table; SetOmpThreads may still be null, so its callers check it.
  loaded = true;
}

}  // namespace

bool LoadMixerLibrary() {
  // Threads arriving during the load wait here, so both flag and table can then be read without a
  // lock.
  std::call_once(loading, Load);
  return loaded;
}

const MixerLibrary& Mix() {
  std::call_once(loading, Load);
  return table;
}

}  // namespace platform::sdl
