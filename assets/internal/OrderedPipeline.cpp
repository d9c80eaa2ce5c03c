/*
 * Picks the worker count: at least one, since hardware_concurrency may return 0.
 */
#include "assets/internal/OrderedPipeline.hpp"

#include <algorithm>

unsigned DecodeThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}
