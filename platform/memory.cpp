// Large blocks in mappings of their own: glibc's mmap threshold, held fixed
// (a threshold set by hand stays where it is put); elsewhere nothing to do.
#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void GiveLargeBlocksBack() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace platform
