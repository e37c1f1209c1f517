// Large blocks in mappings of their own: glibc's mmap threshold, held fixed
// (a threshold set by hand stays where it is put); elsewhere nothing to do.
#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#define NADIR_CAN_POPULATE 1
#endif

namespace platform {

void GiveLargeBlocksBack() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void PopulatePages(void* start, std::size_t bytes) {
#if defined(NADIR_CAN_POPULATE)
  constexpr std::size_t Smallest = 16 * 1024;
  constexpr int PopulateWrite = 23;  // MADV_POPULATE_WRITE, Linux 5.14; older kernels refuse it
  if (start == nullptr || bytes < Smallest) return;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const auto size = static_cast<std::uintptr_t>(page);
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + size - 1) / size * size;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / size * size;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, PopulateWrite);
#else
  (void)start;
  (void)bytes;
#endif
}

void ReserveFresh(std::vector<std::uint8_t>& block, std::size_t bytes) {
  if (bytes <= block.capacity()) return;
  std::vector<std::uint8_t> fresh;
  fresh.reserve(bytes);
  PopulatePages(fresh.data(), bytes);
  fresh.assign(block.begin(), block.end());
  block.swap(fresh);
}

}  // namespace platform
