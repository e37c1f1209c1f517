// Stage scripts: the author's checker (which reads the script into a stage
// exactly as the game does, then looks it over) and the token stream on its
// own, on any text, read from memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_file.h"
#include "game/stage/script_check.h"
#include "game/stage/stage_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // No folder of that name exists, so the pictures it names are missing.
  CheckScriptText(text, "/nonexistent/nadir-fuzz/STAGE1.SRT");
  StageScript tokens;
  tokens.Attach(text);
  // Every byte read ends at most one token, so the end comes in time.
  for (std::size_t i = 0; i <= size + 1; ++i) {
    auto token = tokens.NextToken();
    if (std::strlen(token.get()) > static_cast<std::size_t>(StageScript::MaxToken)) std::abort();
    if (token[0] == StageScript::EndOfFile && token[1] == 0) break;
  }
  tokens.Detach();
  return 0;
}
