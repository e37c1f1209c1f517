// Packed files: the expander on any bytes, in memory and through a file;
// both must agree on what they accept.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/files/packed_file.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  const bool ok = ExpandPackedBytes(data, size, out);
  static const fuzz::MemoryFile in("packed");
  static const fuzz::MemoryFile expanded("expanded");
  fuzz::StartRun();
  if (in.Write(data, size)) {
    const int result = ExpandPackedFile(in.Path(), expanded.Path());
    if ((result == 0) != ok) std::abort();
    if (ok && expanded.Size() != out.size()) std::abort();
  }
  return 0;
}
