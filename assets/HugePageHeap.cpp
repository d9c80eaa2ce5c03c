#include "assets/HugePageHeap.hpp"

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

namespace {
// x86-64's and most 64-bit ARM kernels' huge page; elsewhere the advice is merely ignored.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// How far past a request the heap grows, so that most of each step is still untouched when it
// is advised. Address space only: untouched pages take no memory.
constexpr int kGrowthStep = 32 << 20;
constexpr int kDefaultTopPad = 128 * 1024;  // glibc's

std::mutex padMutex;
int padDepth = 0;

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}
}  // namespace

HugePageHeap::HugePageHeap() : advisedEnd_(HeapEnd()) {
    const std::lock_guard<std::mutex> lock(padMutex);
    if (padDepth++ == 0) {
        mallopt(M_TOP_PAD, kGrowthStep);
    }
}

HugePageHeap::~HugePageHeap() {
    const std::lock_guard<std::mutex> lock(padMutex);
    if (--padDepth == 0) {
        mallopt(M_TOP_PAD, kDefaultTopPad);
    }
}

void HugePageHeap::Advise() {
    const std::uintptr_t end = HeapEnd();
    if (end < advisedEnd_) {
        advisedEnd_ = end;  // the heap shrank; what grows again is advised from here
    }
    if (end - advisedEnd_ < kHugePage) {
        return;
    }
    // From the next huge page boundary: the pages below it are in use already.
    const std::uintptr_t from = (advisedEnd_ + kHugePage - 1) & ~(kHugePage - 1);
    if (from < end) {
        madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
    }
    advisedEnd_ = end;
}
#else
HugePageHeap::HugePageHeap() = default;
HugePageHeap::~HugePageHeap() = default;
void HugePageHeap::Advise() {}
#endif
