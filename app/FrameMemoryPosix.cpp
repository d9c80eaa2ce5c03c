#include "app/FrameMemory.hpp"

#include <malloc.h>

void KeepFrameMemory() {
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
    // glibc: where its own adjustment of the two ends (freed blocks up to 32 MB come from the
    // heap, which keeps up to twice that free at its top). Setting either ends that adjustment,
    // so both are set.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}
