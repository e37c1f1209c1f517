// Sound files: SoundEffect::Load on any bytes through the headless sound
// system, and the format check on the header fields they give.
#include <cstdint>
#include <cstring>

#include "engine/audio/sound_device.h"
#include "engine/audio/sound_effect.h"
#include "fuzz_file.h"
#include "platform/headless/control.h"
#include "platform/sound.h"

// Takes each input down two paths: its leading bytes go from memory through the header parser and
// format check, then the whole input is loaded as a file and played if accepted. No result is
// compared, so a failure shows as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::MemoryFile file("wave");
  // Built on the first input and shared by later ones; Reset runs before the device exists.
  static SoundDevice* device = [] {
    platform::headless::Reset();
    auto* d = new SoundDevice;
    d->Init(nullptr);
    return d;
  }();
  fuzz::StartRun();
  // The parser gets a pointer but no length, so shorter inputs must skip it.
  if (size >= static_cast<std::size_t>(WaveHeaderBytes)) {
    const WaveHeader header = ParseWaveHeader(data);
    platform::WaveFormat format;
    format.channels = header.channels;
    format.samplesPerSecond = static_cast<int>(header.samplesPerSecond);
    format.bitsPerSample = header.bitsPerSample;
    format.blockAlign = header.blockAlign;
    format.averageBytesPerSecond = static_cast<int>(header.averageBytesPerSecond);
    platform::CheckSoundFormat(format);
  }
  if (!file.Write(data, size)) return 0;
  SoundEffect effect;
  if (effect.Load(device, file.Path(), 2, 0) == 1) {
    effect.Play(0, 0);
    effect.Play(-10000, 0);
    effect.StopAll();
  }
  return 0;
}
