// Packed files: the expander on any bytes, in memory and through a file.
// Whatever it accepts must also pack and expand back to itself.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/files/packed_file.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  const bool ok = ExpandPackedBytes(data, size, out);
  // The packer's round trip on small outputs only: it is far slower.
  if (ok && out.size() <= 4096) {
    std::vector<std::uint8_t> again;
    const std::vector<std::uint8_t> packed = PackBytes(out);
    if (!ExpandPackedBytes(packed.data(), packed.size(), again) || again != out) std::abort();
  }
  static const std::string in = fuzz::ScratchName(".pak");
  static const std::string expanded = fuzz::ScratchName(".out");
  if (fuzz::WriteScratch(in, data, size)) {
    const int result = ExpandPackedFile(in.c_str(), expanded.c_str());
    if ((result == 0) != ok) std::abort();
  }
  return 0;
}
