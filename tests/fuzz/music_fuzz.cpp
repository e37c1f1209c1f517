// Music: the sequencer's command parser on any text, and the MIDI reader
// (its check and its playing-time walk) on any bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/music_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::MusicCommand command;
  platform::ParseMusicCommand(text.c_str(), &command);
  platform::LooksLikeMidi(data, size);
  const double seconds = platform::MidiDurationSeconds(data, size);
  if (std::isnan(seconds) || (seconds < 0 && seconds != -1)) std::abort();
  return 0;
}
