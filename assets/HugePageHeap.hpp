#pragma once

#include <cstdint>

// Making a texture writes memory the process has never touched, and on a cold start that first
// touch is most of what making a texture costs: the kernel faults in and clears every 4 KB page
// on its own, and in a virtual machine each fault is dearer still. While a HugePageHeap lives,
// the main heap (where the calling thread's allocations, the driver's texture storage among
// them, come from) grows in long steps ahead of its use, and Advise() asks the kernel for huge
// pages over what it grew by: a fault per 2 MB. Only a hint: where the kernel has no huge pages
// for the asking, nothing changes. Scopes nest.
class HugePageHeap {
public:
    HugePageHeap();
    ~HugePageHeap();
    HugePageHeap(const HugePageHeap&) = delete;
    HugePageHeap& operator=(const HugePageHeap&) = delete;

    // Cheap when the heap has not grown since the last call; call it after each allocation of
    // note.
    void Advise();

private:
    std::uintptr_t advisedEnd_ = 0;
};
