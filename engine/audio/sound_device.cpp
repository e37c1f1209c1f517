// The sound device: opened once at start-up on the game window.
#include "engine/audio/sound_device.h"

#include "engine/graphics/error_report.h"

namespace {

constexpr std::uint32_t NormalCooperation = 1;

}  // namespace

void SoundSystemRelease::operator()(platform::SoundSystem* system) const {
  platform::ReleaseSoundSystem(system);
}

int SoundDevice::Init(platform::WindowHandle window) {
  platform::SoundSystem* system = nullptr;
  platform::Result result = platform::CreateSoundSystem(&system);
  if (result != platform::ResultOk || system == nullptr) {
    if (system != nullptr) platform::ReleaseSoundSystem(system);
    ReportDirectSoundError(result != platform::ResultOk ? result : platform::ResultFail, window);
    // Without a device there is nothing to set the level on; the effects see
    // the missing device and stay silent.
    return 1;
  }
  directSound.reset(system);
  result = platform::SetSoundCooperativeLevel(directSound.get(), window, NormalCooperation);
  if (result != platform::ResultOk) ReportDirectSoundError(result, window);
  return 1;
}

int SoundDevice::ReadCaps() {
  if (!directSound) return 0;
  return platform::GetSoundCaps(directSound.get(), &caps) == platform::ResultOk ? 1 : 0;
}

void SoundDevice::SetLevel(int percent) { platform::SetEffectsLevel(percent); }
