// The replay runner's input file on any text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/playback/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  InputScript script;
  std::string error;
  if (!ParseInputScript(text, &script, &error) && error.empty()) std::abort();
  return 0;
}
