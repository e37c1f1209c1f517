// The fuzz harnesses' one helper: the readers under test take file names, so
// each input is written to a scratch file of the harness's own first.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz {

// A file name unique to this process, in the temporary folder.
inline std::string ScratchName(const char* suffix) {
  return "/tmp/nadir-fuzz-" + std::to_string(::getpid()) + suffix;
}

inline bool WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
