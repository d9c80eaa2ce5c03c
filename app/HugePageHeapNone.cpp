#include "app/HugePageHeap.hpp"

// No allocator policy of its own on this system: the allocator's defaults.
HugePageHeap::HugePageHeap() = default;
HugePageHeap::~HugePageHeap() = default;
void HugePageHeap::Advise() {}
void HugePageHeap::ShareMainHeap() {}
