#include "assets/KeepFreedMemory.hpp"

#include <cstdlib>  // before the test below: it defines __GLIBC__ where there is one

#if defined(__GLIBC__)
#include <malloc.h>

#include <mutex>

namespace {
// glibc's own defaults; setting any value turns its dynamic adjustment off for good.
constexpr int kDefaultThreshold = 128 * 1024;
constexpr int kLargestMmapThreshold = 32 * 1024 * 1024;
constexpr int kKeepEverything = 1024 * 1024 * 1024;

std::mutex keepMutex;
int keepDepth = 0;
}  // namespace

KeepFreedMemory::KeepFreedMemory() {
    const std::lock_guard<std::mutex> lock(keepMutex);
    if (keepDepth++ == 0) {
        mallopt(M_MMAP_THRESHOLD, kLargestMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, kKeepEverything);
    }
}

KeepFreedMemory::~KeepFreedMemory() {
    const std::lock_guard<std::mutex> lock(keepMutex);
    if (--keepDepth == 0) {
        mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        malloc_trim(0);
    }
}
#else
KeepFreedMemory::KeepFreedMemory() = default;
KeepFreedMemory::~KeepFreedMemory() = default;
#endif
