#include "assets/internal/Processors.hpp"

#include <algorithm>
#include <thread>

// No affinity or quota this code knows how to read on this system: the processors online.
unsigned UsableProcessors() {
    return std::max(std::thread::hardware_concurrency(), 1u);
}
