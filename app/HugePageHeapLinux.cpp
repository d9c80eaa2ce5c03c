// The policy on Linux with glibc: its heap settings (mallopt) and the kernel's madvise.
#include "app/HugePageHeap.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it, and nothing changes
#endif

namespace {
// x86-64's and most 64-bit ARM kernels' huge page; elsewhere the advice is merely ignored.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// What the heap grows by before anything is changed: a small game's whole load (the bundled
// game's textures are about 40 MB). Its memory rounded up to huge pages cost it 7 MB, and the
// allocator settings below 15 MB more.
constexpr std::uintptr_t kSmallLoad = std::uintptr_t{64} << 20;
// How far past a request the heap grows, so that most of each step is still untouched when it
// is advised. Address space only: untouched pages take no memory.
constexpr int kGrowthStep = 32 << 20;
constexpr int kDefaultTopPad = 128 * 1024;       // glibc's
constexpr int kLargestMmapThreshold = 32 << 20;  // the most glibc raises it to itself

std::mutex stateMutex;
int depth = 0;
std::uintptr_t scopeStart = 0;  // the heap's end when the outermost scope began
bool padded = false;            // whether this scope has set the pad
bool paddedBefore = false;      // whether an earlier scope did
// The heap's end beyond which the process has never had memory: what is advised starts there.
// It never comes down, so that memory a later load reuses is not advised again. Reusing it was
// measured twice as slow with huge pages as without: the kernel has to find whole huge pages
// (compaction) for memory that a 4 KB page at a time costs little.
std::uintptr_t freshFrom = 0;

// Touches the heap's fresh pages on a thread of its own, ahead of the loading thread, which
// otherwise pays for each new page's fault and clearing as it makes the textures that take them
// (most of a fresh start's texture making). The kernel populates the pages without writing to
// them, so memory in use is never changed. One thread, one range to cover: the heap grows
// upwards, so the range only ever extends; it runs while a scope lives, and what is left
// uncovered when the scope ends is left to the allocator's users.
class Prefaulter {
public:
    Prefaulter() = default;
    Prefaulter(const Prefaulter&) = delete;
    Prefaulter& operator=(const Prefaulter&) = delete;
    ~Prefaulter() { Stop(); }  // a process ending in the middle of a load

    // Extends what is to be covered to [from, to): from at a huge page boundary.
    void Cover(std::uintptr_t from, std::uintptr_t to) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (next_ < from) {
            next_ = from;
        }
        end_ = std::max(end_, to);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                return;  // only a saving: without the thread, pages are touched where used
            }
        }
        wake_.notify_one();
    }

    // Ends the thread, leaving the rest uncovered. Returns when it has ended.
    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = false;
        next_ = end_ = 0;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || next_ < end_; });
            if (stop_) {
                return;
            }
            // A huge page at a time, so that a stop is never long in coming.
            const std::uintptr_t at = next_;
            const std::uintptr_t size = std::min(kHugePage, end_ - at);
            next_ = at + size;
            lock.unlock();
            // Fails where the heap has shrunk below it since: nothing to cover there.
            madvise(reinterpret_cast<void*>(at), size, MADV_POPULATE_WRITE);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::uintptr_t next_ = 0, end_ = 0;  // what is left to cover
    bool stop_ = false;
    std::thread thread_;
};

Prefaulter prefaulter;

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}
}  // namespace

HugePageHeap::HugePageHeap() {
    const std::lock_guard<std::mutex> lock(stateMutex);
    if (depth++ == 0) {
        scopeStart = HeapEnd();
        freshFrom = std::max(freshFrom, scopeStart);
        padded = false;
        if (paddedBefore) {
            // A load after a large one, into memory the process has had: keeping what decoding
            // frees, as glibc's own raising would have, instead of faulting each image's memory
            // in afresh (measured twice as slow). A first load keeps its peak low.
            mallopt(M_TRIM_THRESHOLD, 2 * kLargestMmapThreshold);
        }
    }
}

HugePageHeap::~HugePageHeap() {
    const std::lock_guard<std::mutex> lock(stateMutex);
    if (depth == 1) {
        prefaulter.Stop();
    }
    if (--depth == 0 && padded) {
        paddedBefore = true;
        mallopt(M_TOP_PAD, kDefaultTopPad);
        // Setting the pad ended glibc's own raising of its mmap threshold, for good: left at its
        // start value, every image-sized block of a later load in the process would be mapped,
        // faulted in and unmapped afresh (measured: later loads twice as slow). So it is set
        // where glibc's own raising stops.
        mallopt(M_MMAP_THRESHOLD, kLargestMmapThreshold);
    }
}

void HugePageHeap::Advise() {
    const std::lock_guard<std::mutex> lock(stateMutex);
    if (depth == 0) {
        return;
    }
    const std::uintptr_t end = HeapEnd();
    if (end < scopeStart + kSmallLoad) {
        return;
    }
    if (!padded) {
        mallopt(M_TOP_PAD, kGrowthStep);
        padded = true;
    }
    // From a huge page boundary (the pages below it are in use already), past the first
    // kSmallLoad of this load.
    const std::uintptr_t from =
        (std::max(freshFrom, scopeStart + kSmallLoad) + kHugePage - 1) & ~(kHugePage - 1);
    if (end >= from + kHugePage) {
        madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
        prefaulter.Cover(from, end);
        freshFrom = end;
    }
}

void HugePageHeap::ShareMainHeap() {
    // Threads still contend for it only when they allocate at once: the workers' decoding
    // allocates an image's buffers at a time, the frame loop nothing.
    mallopt(M_ARENA_MAX, 1);
}
