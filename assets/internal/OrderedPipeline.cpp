#include "assets/internal/OrderedPipeline.hpp"

#include <algorithm>

#include "assets/internal/Processors.hpp"

// One per processor the process may use, up to four: its affinity and CPU quota count, not the
// machine's processors, which a game confined by taskset or a container's quota does not get
// (its workers would only take turns). The calling thread makes every texture in order, so past
// a few workers decoding only runs further ahead of it, while each worker holds more decoded
// images in memory the kernel must find and clear at once (and, unless the process shares one
// heap between its threads, a heap of its own that keeps what it decoded last). Measured on the
// mixed pack's start on 15 cores, before the game shared its heap, game against the serial floor
// (time; peak memory): 2 workers 0.745, 1.011; 3: 0.663, 1.016; 4: 0.660, 1.039; 6: 0.676,
// 1.077; 8: 0.683, 1.102; 15: 0.816, 1.186.
// Counted once: the count reads the kernel's files (affinity, cgroups), and every load (images,
// then sounds; each of the preview's reloads) asks for it.
unsigned DecodeThreads() {
    constexpr unsigned kMostWorkers = 4;
    static const unsigned workers = std::clamp(UsableProcessors(), 1u, kMostWorkers);
    return workers;
}
