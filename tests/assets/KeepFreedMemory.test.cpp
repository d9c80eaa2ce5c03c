#include "assets/KeepFreedMemory.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/support/OwnAllocator.hpp"

namespace {

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

bool InHeap(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) < HeapEnd();
}

}  // namespace

// An image's worth of memory, freed, stays for the next image instead of going back to the
// kernel and being faulted in again; and when the scope ends, the defaults are back.
TEST(KeepFreedMemory, AFreedImageStaysInTheHeapWhileAScopeLives) {
#ifdef VAELMOOR_OWN_ALLOCATOR
    GTEST_SKIP() << "glibc's allocator is not the one in use";
#endif
    constexpr std::size_t kImage = 8 << 20;
    {
        const KeepFreedMemory keep;
        void* image = std::malloc(kImage);
        ASSERT_NE(image, nullptr);
        std::memset(image, 1, kImage);
        EXPECT_TRUE(InHeap(image)) << "an image's worth was mapped apart, to be unmapped on free";
        const std::uintptr_t end = HeapEnd();
        std::free(image);
        EXPECT_EQ(HeapEnd(), end) << "the freed memory went back to the kernel";
    }
    void* later = std::malloc(kImage);
    EXPECT_FALSE(InHeap(later)) << "the defaults were not restored";
    std::free(later);
}
