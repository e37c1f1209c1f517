// Opening and closing the shared mixer.
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/mixer_library.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sound_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform::sdl {

namespace {

bool mixerOpen = false;
int users = 0;

// The audio device opened ahead, while the window opens and the pictures
// load. The thread only opens the mixer on the audio subsystem that the
// main thread has started (SDL's subsystems are started on one thread). It
// starts once the window has set what SDL and the libraries read from the
// environment, loads the mixer's library, and opens the device once SDL's
// video has started (which changes what SDL reads there) or the mixer is
// wanted. What it found is read once it has told (deviceTried); it then
// goes on to read the title music, which is read once it has been joined.
std::thread opening;
bool openingWanted = false;  // the subsystem has started for it; the thread may not yet
bool openedAhead = false;
bool silentAhead = false;  // it fell back on the silent driver
std::mutex gateLock;
std::condition_variable gate;
bool gateOpen = false;     // the thread may open the device
bool abandoned = false;    // the program ends first: the thread opens nothing
bool deviceTried = false;  // the thread has tried the device; openedAhead says how it went
bool sdlWorkDone = false;  // the thread calls SDL and the mixer no more
struct JoinAtExit {
  ~JoinAtExit() {
    if (!opening.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(gateLock);
      abandoned = gateOpen = true;
    }
    gate.notify_all();
    opening.join();
  }
} joinAtExit;

// Written by the mixer's thread after every mix, read by the game's.
std::atomic<std::uint64_t> mixedMicroseconds{0};
std::atomic<int> frameBytes{4};
std::atomic<int> frameRate{MixerRate};
std::atomic<bool> limitable{true};  // the mix is 16-bit stereo

std::mutex figuresLock;
LimiterFigures figures;
double limiterGain = 1.0;  // the mixer's thread only

void SDLCALL AfterMix(void*, Uint8* stream, int bytes) {
  const std::uint64_t frames = static_cast<std::uint64_t>(bytes / frameBytes.load());
  if (limitable.load()) {
    LimiterFigures block;
    LimitMix(reinterpret_cast<std::int16_t*>(stream), bytes / 4, &limiterGain, &block);
    std::lock_guard<std::mutex> hold(figuresLock);
    figures.frames += block.frames;
    figures.framesTurnedDown += block.framesTurnedDown;
    figures.samplesAtFullScaleIn += block.samplesAtFullScaleIn;
    figures.peakIn = std::max(figures.peakIn, block.peakIn);
    figures.peakOut = std::max(figures.peakOut, block.peakOut);
  }
  mixedMicroseconds.fetch_add(frames * 1000000u / static_cast<std::uint64_t>(frameRate.load()));
}

bool TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix().OpenAudio(MixerRate, AUDIO_S16SYS, 2, MixerChunkFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

constexpr const char* NoDevice = "Nadir Blaze: no audio device (%s); playing without sound.\n";
constexpr const char* NoSilentDriver = "Nadir Blaze: the silent audio driver failed too (%s).\n";

// Once, before SDL's audio first starts: on a machine with nothing to play
// sound on, SDL is given its silent driver from the start.
void ChooseSilenceIfNothingToPlayOn() {
  static bool looked = false;
  if (looked) return;
  looked = true;
  if (!NothingToPlaySoundOn("", [](const char* name) { return std::getenv(name); })) return;
  std::fprintf(stderr, NoDevice, "no sound card or sound server found; SDL_AUDIODRIVER=alsa tries ALSA all the same");
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

// Opens the device, or else the silent driver; false when neither opens.
bool OpenDevice() {
  if (!LoadMixerLibrary()) return false;
  ChooseSilenceIfNothingToPlayOn();
  if (TryOpen()) return true;
  std::fprintf(stderr, NoDevice, SDL_GetError());
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (TryOpen()) return true;
  std::fprintf(stderr, NoSilentDriver, SDL_GetError());
  return false;
}

// The opening ahead, on its thread, on a started audio subsystem.
void OpenDeviceAhead() {
  const bool loaded = LoadMixerLibrary();
  bool ending = false;
  {
    std::unique_lock<std::mutex> hold(gateLock);
    gate.wait(hold, [] { return gateOpen; });
    ending = abandoned;
  }
  if (loaded && !ending) {
    if (Mix().OpenAudio(MixerRate, AUDIO_S16SYS, 2, MixerChunkFrames) == 0) {
      openedAhead = true;
    } else {
      std::fprintf(stderr, NoDevice, SDL_GetError());
      silentAhead = true;
      openedAhead = SDL_AudioInit("dummy") == 0 && Mix().OpenAudio(MixerRate, AUDIO_S16SYS, 2, MixerChunkFrames) == 0;
      if (!openedAhead) std::fprintf(stderr, NoSilentDriver, SDL_GetError());
    }
    // Here, before the main thread goes on with the mixer, which then leaves
    // it alone: starting the MIDI decoders tries again those that failed,
    // as each reading of a piece does, so the two must not meet.
    if (openedAhead) Mix().Init(MIX_INIT_MID);
  }
  {
    std::lock_guard<std::mutex> hold(gateLock);
    deviceTried = true;
  }
  gate.notify_all();
  // The main thread loads the sounds meanwhile; nothing of the mixer's that
  // this reads is changed there before it joins this thread.
  // On the silent driver no piece is ever decoded (music.cpp): nothing to read.
  const char* driver = openedAhead ? SDL_GetCurrentAudioDriver() : nullptr;
  if (driver != nullptr && std::strcmp(driver, "dummy") != 0) ReadMusicAheadNow();
  {
    std::lock_guard<std::mutex> hold(gateLock);
    sdlWorkDone = true;
  }
  gate.notify_all();
  SDL_TLSCleanup();  // SDL's data for this thread (its error text), which SDL did not start
}

}  // namespace

void OpenMixerAhead() {
  if (mixerOpen || openingWanted) return;
  // This may be SDL's first start, before the window's: the backend sees to
  // the signals itself (StartVideo). The driver starts now, so that a
  // device that cannot be opened is given up (which takes SDL a tenth of a
  // second from the driver's start) while the window comes up; where there
  // is plainly nothing to play on, the silent driver is started instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ChooseSilenceIfNothingToPlayOn();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // OpenMixer tries again and says why
  openingWanted = true;
  {
    std::lock_guard<std::mutex> hold(gateLock);
    gateOpen = VideoStarted();
    deviceTried = false;
    sdlWorkDone = false;
  }
  if (VideoStarted()) StartMixerOpening();
}

void StartMixerOpening() {
  if (openingWanted && !opening.joinable() && !mixerOpen) opening = std::thread(OpenDeviceAhead);
}

void LetMixerOpen() {
  {
    std::lock_guard<std::mutex> hold(gateLock);
    gateOpen = true;
  }
  gate.notify_all();
}

bool MixerOpeningStarted() { return mixerOpen || openingWanted; }

void WaitForMixerOpeningsSdlWork() {
  if (!opening.joinable()) return;
  LetMixerOpen();
  std::unique_lock<std::mutex> hold(gateLock);
  gate.wait(hold, [] { return sdlWorkDone; });
}

void FinishMixerOpening() {
  if (!opening.joinable()) return;
  LetMixerOpen();
  opening.join();
  openingWanted = false;
  // A later opening goes straight to the driver that worked.
  if (silentAhead) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

bool OpenMixer() {
  if (mixerOpen) return true;
  bool opened = false;
  StartMixerOpening();  // wanted before any window, if ever
  const bool ahead = opening.joinable();
  if (ahead) {
    LetMixerOpen();
    {
      std::unique_lock<std::mutex> hold(gateLock);
      gate.wait(hold, [] { return deviceTried; });
    }
    opened = openedAhead;
    if (!opened) {
      FinishMixerOpening();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  } else {
    opened = OpenDevice();
  }
  if (!opened) return false;
  if (!ahead) Mix().Init(MIX_INIT_MID);  // else started on the thread (OpenDeviceAhead)
  Mix().AllocateChannels(0);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix().QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
    frameRate = frequency;
    frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    limitable = format == AUDIO_S16SYS && channels == 2;
  }
  {
    std::lock_guard<std::mutex> hold(figuresLock);
    figures = LimiterFigures();
  }
  limiterGain = 1.0;
  Mix().SetPostMix(AfterMix, nullptr);
  mixerOpen = true;
  return true;
}

bool MixerIsSilent() {
  const char* driver = mixerOpen ? SDL_GetCurrentAudioDriver() : nullptr;
  return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

void MixerUserAdded() { ++users; }

void MixerUserReleased() {
  if (users > 0) --users;
  if (users == 0 && mixerOpen) {
    FinishMixerOpening();
    DropMusicReadAhead();
    Mix().SetPostMix(nullptr, nullptr);
    Mix().CloseAudio();
    Mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
  }
}

void LimitMix(std::int16_t* samples, int frames, double* gain, LimiterFigures* out) {
  // The gain recovers by this share of what it lacks at every frame: a time
  // constant of 0.1 s at the mixer's rate.
  static const double recovery = 1.0 - std::exp(-1.0 / (0.1 * MixerRate));
  double g = *gain;
  for (int i = 0; i < frames; ++i) {
    std::int16_t* frame = samples + 2 * i;
    const int peak = std::max(std::abs(int{frame[0]}), std::abs(int{frame[1]}));
    out->peakIn = std::max(out->peakIn, peak);
    out->samplesAtFullScaleIn += (frame[0] >= 32767 || frame[0] <= -32768) + (frame[1] >= 32767 || frame[1] <= -32768);
    g += (1.0 - g) * recovery;
    if (peak * g > LimiterCeiling) g = static_cast<double>(LimiterCeiling) / peak;
    if (g < 0.9999) {
      ++out->framesTurnedDown;
      for (int c = 0; c < 2; ++c) frame[c] = static_cast<std::int16_t>(std::lround(frame[c] * g));
    }
    out->peakOut = std::max({out->peakOut, std::abs(int{frame[0]}), std::abs(int{frame[1]})});
  }
  out->frames += static_cast<std::uint64_t>(frames);
  *gain = g;
}

LimiterFigures MixerLimiterFigures() {
  std::lock_guard<std::mutex> hold(figuresLock);
  return figures;
}

std::uint64_t MixedMilliseconds() {
  return mixedMicroseconds.load() / 1000u;
}

}  // namespace platform::sdl
