// The program's one sound device, opened on the game window at the normal
// cooperative level. Every sound effect's buffers belong to it.
#pragma once
#include <memory>

#include "platform/sound.h"
#include "platform/window.h"

struct SoundSystemRelease {
  void operator()(platform::SoundSystem* system) const;
};

class SoundDevice {
 public:
  SoundDevice() = default;
  ~SoundDevice() = default;
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Opens the device; each refusal is reported in a box ("DirectSound Error
  // ...") followed by the quit request. Always 1.
  int Init(platform::WindowHandle window);
  // Fills caps; 1 on success, 0 when there is no device or it refuses.
  int ReadCaps();
  // The player's effects volume, 0 to 100 percent (100 at start), over
  // every sound effect's own volume.
  void SetLevel(int percent);

  std::unique_ptr<platform::SoundSystem, SoundSystemRelease> directSound;  // null before Init
  platform::SoundCaps caps;
};
