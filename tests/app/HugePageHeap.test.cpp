/*
 * Measures what HugePageHeap does to the real heap of the test process, using the kernel's own
 * records: smaps for the memory advised, mincore for the pages resident, and sbrk for where the
 * heap ends. A test grows the heap with small blocks, calls Advise, stores what it sees, and frees
 * the blocks before it judges the results. The tests share one heap, so what an earlier one left
 * behind affects where a later one starts.
 */
#include "app/HugePageHeap.hpp"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/OwnAllocator.hpp"

namespace {

// The kernel lists its modes on one line with the current one in brackets, as in "always [madvise]
// never". If the file cannot be read the line is empty, and the tests that ask for huge pages are
// skipped.
std::string ThpMode() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(file, line);
    return line;
}

// The span of this process's mappings within [from, to) that have asked for huge pages.
std::pair<std::uintptr_t, std::uintptr_t> AdvisedRange(std::uintptr_t from, std::uintptr_t to) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    // low and high start crossed over, so if nothing is found low is not below high and
    // AdvisedBetween says false.
    std::uintptr_t start = 0, end = 0, low = to, high = from;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // A mapping starts with a line such as "start-end perms", and its fields follow with names
        // that end in a colon. The last range read therefore belongs to the VmFlags line that
        // comes after it.
        if (const std::size_t dash = first.find('-');
            dash != std::string::npos && first.find(':') == std::string::npos) {
            start = std::stoull(first.substr(0, dash), nullptr, 16);
            end = std::stoull(first.substr(dash + 1), nullptr, 16);
        } else if (first == "VmFlags:" && start < to && end > from &&
                   line.find(" hg") != std::string::npos) {
            // Mappings are clipped to the range asked about. The result runs from the lowest to
            // the highest one found, so it can include gaps that were not advised.
            low = std::min(low, std::max(start, from));
            high = std::max(high, std::min(end, to));
        }
    }
    return {low, high};
}

// Whether a mapping of this process that overlaps [from, to) has asked for huge pages.
bool AdvisedBetween(std::uintptr_t from, std::uintptr_t to) {
    const auto [low, high] = AdvisedRange(from, to);
    return low < high;
}

std::uintptr_t HeapEnd() {
    // sbrk(0) returns the current end of the heap without moving it.
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Grows the heap by at least `bytes` with blocks below the allocator's mmap threshold, as a
// driver's allocations come, without touching them.
void Grow(std::vector<void*>& blocks, std::uintptr_t bytes) {
    // Blocks that fit into free memory do not move the heap's end, so the loop watches the end
    // instead of adding up sizes.
    const std::uintptr_t target = HeapEnd() + bytes;
    while (HeapEnd() < target) {
        blocks.push_back(std::malloc(64 * 1024));
    }
}

bool KernelOffersHugePages() {
    const std::string mode = ThpMode();
    return mode.find("[madvise]") != std::string::npos ||
           mode.find("[always]") != std::string::npos;
}

constexpr std::uintptr_t kMB = 1 << 20;

// The share of [from, to)'s pages that are resident.
double ResidentShare(std::uintptr_t from, std::uintptr_t to) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore needs an address on a page boundary, and the page count is rounded up. With
    // 4096-byte pages, 0x1234 to 0x3001 becomes 0x1000 to 0x3001: 8193 bytes, three pages.
    from &= ~(page - 1);
    std::vector<unsigned char> resident((to - from + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0) {
        return 0;
    }
    // Only the lowest bit of each byte tells whether the page is resident.
    const auto count = std::count_if(resident.begin(), resident.end(),
                                     [](unsigned char flags) { return (flags & 1) != 0; });
    return static_cast<double>(count) / static_cast<double>(resident.size());
}

}  // namespace

TEST(HugePageHeap, AdvisesWhatALargeFirstLoadGrowsTheHeapByAndNothingElse) {
#ifdef VAELMOOR_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator does not grow the heap";
#endif
    if (!KernelOffersHugePages()) {
        GTEST_SKIP() << "this kernel offers no transparent huge pages: " << ThpMode();
    }
    std::vector<void*> blocks;
    const std::uintptr_t start = HeapEnd();
    // Each flag starts at the value that fails its check below.
    bool small = true, firstPart = true, rest = false, before = true;
    std::uintptr_t end = 0;
    {
        const HugePageHeap heap;
        // A small load comes first, then 96 MB more within the same scope, so the second Advise
        // sees about 112 MB of growth.
        Grow(blocks, 16 * kMB);
        HugePageHeap::Advise();
        small = AdvisedBetween(start, HeapEnd());
        Grow(blocks, 96 * kMB);
        HugePageHeap::Advise();
        end = HeapEnd();
        // The ranges stop at 62 MB and start again at 66 MB, so the exact place near 64 MB where
        // the advice begins is left open.
        firstPart = AdvisedBetween(start, start + 62 * kMB);
        rest = AdvisedBetween(start + 66 * kMB, end);
        before = AdvisedBetween(0, start);
    }
    // Freed before the assertions, because a failed ASSERT leaves the test at once and would leak
    // the blocks.
    for (void* block : blocks) {
        std::free(block);
    }
    blocks.clear();
    // Gives free memory at the top of the heap back to the system, so that the second load starts
    // below where the first one ended.
    malloc_trim(0);
    ASSERT_GT(end, start + 100 * kMB) << "the heap did not grow";
    EXPECT_FALSE(small) << "a small load was advised";
    EXPECT_FALSE(firstPart) << "the first part of a large load was advised";
    EXPECT_TRUE(rest) << "the rest of a large load was not advised";
    EXPECT_FALSE(before) << "memory in use before was advised";

    // A second load into memory the first one had: nothing is advised again.
    ASSERT_LT(HeapEnd(), end) << "the heap did not shrink";
    const std::uintptr_t again = HeapEnd();
    bool reused = true;
    {
        const HugePageHeap heap;
        // Aims 8 MB short of the old end, so that the load mostly stays in memory the first one
        // had.
        Grow(blocks, end - again - 8 * kMB);
        HugePageHeap::Advise();
        // The heap may grow past where the first load ended; beyond it, memory is fresh.
        reused = AdvisedBetween(again, std::min(HeapEnd(), end) - 2 * kMB);
    }
    for (void* block : blocks) {
        std::free(block);
    }
    EXPECT_FALSE(reused) << "memory a later load reuses was advised";
}

TEST(HugePageHeap, AdvisesNothingWithoutAScope) {
#ifdef VAELMOOR_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator does not grow the heap";
#endif
    std::vector<void*> blocks;
    const std::uintptr_t start = HeapEnd();
    // 96 MB is well past the part that a large load leaves alone in the first test, but no
    // HugePageHeap exists here.
    Grow(blocks, 96 * kMB);
    HugePageHeap::Advise();
    const bool advised = AdvisedBetween(start, HeapEnd());
    for (void* block : blocks) {
        std::free(block);
    }
    EXPECT_FALSE(advised);
}

TEST(HugePageHeap, TouchesWhatItAdvisesAheadOfItsUsersAndNothingElse) {
#ifdef VAELMOOR_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator does not grow the heap";
#endif
    if (!KernelOffersHugePages()) {
        GTEST_SKIP() << "this kernel offers no transparent huge pages: " << ThpMode();
    }
    std::vector<void*> blocks;
    const std::uintptr_t start = HeapEnd();
    std::pair<std::uintptr_t, std::uintptr_t> advised;
    // Both start at values that fail the checks below.
    double below = 1, within = 0;
    {
        const HugePageHeap heap;
        // Untouched but for the allocator's header at each block's start: one page in 16. Past
        // what an earlier test's load had, so that some of it is fresh.
        Grow(blocks, 192 * kMB);
        HugePageHeap::Advise();
        advised = AdvisedRange(start, HeapEnd());
        // The touching may still be going on when Advise returns, so the share is polled until it
        // reaches 1; the deadline keeps a failure from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((within = ResidentShare(advised.first, advised.second)) < 1 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Measured after the wait, with 1 MB left out at both ends. Block headers alone would make
        // about 1/16 of the pages resident, far below the limit of 0.5.
        below = ResidentShare(start + kMB, advised.first - kMB);
    }
    for (void* block : blocks) {
        std::free(block);
    }
    malloc_trim(0);
    // If nothing was advised, the range comes back crossed over and fails here, before the shares
    // are judged.
    ASSERT_GE(advised.second, advised.first + 32 * kMB) << "too little was advised";
    ASSERT_GE(advised.first, start + 62 * kMB) << "the first part of a large load was advised";
    EXPECT_EQ(within, 1.0) << "what was advised was not all touched";
    EXPECT_LT(below, 0.5) << "what was not advised was touched";
}
