// Stage scripts: the reader into a stage, the token stream on its own, and
// the author's checker, on any text.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_file.h"
#include "game/stage/script_check.h"
#include "game/stage/stage.h"
#include "game/stage/stage_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz::ScratchName(".srt");
  if (!fuzz::WriteScratch(name, data, size)) return 0;
  {
    Stage stage;
    StageScript script;
    script.Read(name.c_str(), &stage);
    script.error.Message();
  }
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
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
  CheckScript(name);
  return 0;
}
