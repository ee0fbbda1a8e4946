#include "cli/large_allocations.h"

#include <cstdlib>  // and with it the C library's own definitions
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pixmuta::cli {

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  // A fixed threshold: glibc otherwise raises it to the size of the last large block freed,
  // and from then on keeps blocks of that size in the arena that freed them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace pixmuta::cli
