// The settings reader on any text, from memory and from a file: whatever the
// file holds, every value read stays within its range, no warning quotes
// more than a short piece of a bad value, and no more than 20 bad lines are
// named before "and N more".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "fuzz_file.h"

namespace {

// A warning's fixed words, the file's name and 80 quoted characters fit.
constexpr std::size_t LongestWarning = 400;

void Check(const Settings& s, const std::vector<std::string>& warnings) {
  if (warnings.size() > static_cast<std::size_t>(MaxWarnedLines) + 1) std::abort();
  for (const std::string& w : warnings) {
    if (w.size() > LongestWarning) std::abort();
  }
  if (s.musicVolume < 0 || s.musicVolume > 100 || s.effectsVolume < 0 || s.effectsVolume > 100) std::abort();
  if (s.windowScale < 1 || s.autofireFrames < 1) std::abort();
  if (s.scale != ScaleInteger && s.scale != ScaleFit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Settings fromText;
  std::vector<std::string> warnings;
  ReadSettings(text, "nadir-blaze.ini", &fromText, &warnings);
  Check(fromText, warnings);

  fuzz::MemoryFile file("nadir-blaze.ini");
  if (!file.Write(data, size)) return 0;
  Settings fromFile;
  std::vector<std::string> fileWarnings;
  // Never written: an empty file counts as missing, and nothing is made.
  LoadSettingsFile(file.Path(), false, &fromFile, &fileWarnings);
  Check(fromFile, fileWarnings);
  if (file.Size() != size) std::abort();
  return 0;
}
