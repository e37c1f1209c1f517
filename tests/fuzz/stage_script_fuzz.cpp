// Stage scripts: the author's checker (which reads the script into a stage
// exactly as the game does, then looks it over) and the token stream on its
// own, on any text, read from memory.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_file.h"
#include "game/stage/script_check.h"
#include "game/stage/stage_script.h"

namespace {

// A stream over the input's bytes; glibc opens one of no bytes too.
std::FILE* OpenInMemory(const std::uint8_t* data, std::size_t size) {
  static std::uint8_t none;
  return fmemopen(size ? const_cast<std::uint8_t*>(data) : &none, size, "rb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartRun();
  if (std::FILE* f = OpenInMemory(data, size)) {
    // No folder of that name exists, so the pictures it names are missing.
    CheckScript(f, "/nonexistent/nadir-fuzz/STAGE1.SRT");
    std::fclose(f);
  }
  if (std::FILE* f = OpenInMemory(data, size)) {
    StageScript tokens;
    tokens.Attach(f);
    // Every byte read ends at most one token, so the end comes in time.
    for (std::size_t i = 0; i <= size + 1; ++i) {
      auto token = tokens.NextToken();
      if (std::strlen(token.get()) > static_cast<std::size_t>(StageScript::MaxToken)) std::abort();
      if (token[0] == StageScript::EndOfFile && token[1] == 0) break;
    }
    tokens.Attach(nullptr);
    std::fclose(f);
  }
  return 0;
}
