/*
 * Fixes glibc's mmap threshold at 1 MiB, which also switches off its dynamic adjustment.
 */
#include "support/platform/heap_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gs {

namespace {

constexpr int kLargeBlockBytes = 1024 * 1024;

}  // namespace

void releaseLargeBlocksOnFree() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace gs
