/*
 * Grows the heap while a HugePageHeap lives and checks that, after Advise, the new memory is
 * marked for huge pages and the older memory is not. The program break, read before and after,
 * bounds the growth, and the process's own memory map tells which ranges carry the mark. Where the
 * allocator or the kernel cannot show this, the test is skipped.
 */
#include "assets/HugePageHeap.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A sanitizer's allocator takes the place of the heap: nothing there grows.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VAELMOOR_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VAELMOOR_OWN_ALLOCATOR 1
#endif

std::string ThpMode() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(file, line);
    return line;
}

// Whether a mapping of this process that overlaps [from, to) has asked for huge pages ("hg").
bool AdvisedBetween(std::uintptr_t from, std::uintptr_t to) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    std::uintptr_t start = 0, end = 0;
    // Each mapping opens with a line such as "5581a000-5583b000 rw-p" and its VmFlags line comes
    // later, so the range is remembered until then. A colon in the first word tells a field from a
    // range.
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (const std::size_t dash = first.find('-');
            dash != std::string::npos && first.find(':') == std::string::npos) {
            start = std::stoull(first.substr(0, dash), nullptr, 16);
            end = std::stoull(first.substr(dash + 1), nullptr, 16);
        } else if (first == "VmFlags:" && start < to && end > from &&
                   line.find(" hg") != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

}  // namespace

TEST(HugePageHeap, WhatTheHeapGrowsByAsksForHugePages) {
#ifdef VAELMOOR_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator does not grow the heap";
#endif
    const std::string mode = ThpMode();
    // The kernel puts the mode in force in brackets, as in "always [madvise] never".
    if (mode.find("[madvise]") == std::string::npos && mode.find("[always]") == std::string::npos) {
        GTEST_SKIP() << "this kernel offers no transparent huge pages: " << mode;
    }
    const std::uintptr_t before = HeapEnd();
    std::vector<void*> blocks;
    std::uintptr_t after = 0;
    bool advised = false, advisedBefore = true;
    {
        HugePageHeap heap;
        // Blocks below the allocator's mmap threshold come from the heap, as a driver's do.
        for (int i = 0; i < 64; ++i) {
            blocks.push_back(std::malloc(64 * 1024));
        }
        heap.Advise();
        after = HeapEnd();
        advised = AdvisedBetween(before, after);
        advisedBefore = AdvisedBetween(0, before);
    }
    // Freed before the checks, because a failing ASSERT leaves the test at once. The 64 blocks of
    // 64 KiB make up the 4 MiB the heap must outgrow.
    for (void* block : blocks) {
        std::free(block);
    }
    ASSERT_GT(after, before + (4u << 20)) << "the heap did not grow";
    EXPECT_TRUE(advised);
    EXPECT_FALSE(advisedBefore) << "memory in use before was advised";
}
