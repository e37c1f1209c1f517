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
  static const std::string in = fuzz::ScratchName(".pak");
  static const std::string expanded = fuzz::ScratchName(".out");
  if (fuzz::WriteScratch(in, data, size)) {
    const int result = ExpandPackedFile(in.c_str(), expanded.c_str());
    if ((result == 0) != ok) std::abort();
  }
  return 0;
}
