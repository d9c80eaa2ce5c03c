#include "assets/internal/Processors.hpp"

#include <windows.h>

#include <algorithm>
#include <bitset>
#include <thread>

// The processors of the process's affinity mask (start /affinity, a job's). The mask covers one
// processor group, 64 at most: more than decoding ever uses.
unsigned UsableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
        return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
    }
    return std::max(std::thread::hardware_concurrency(), 1u);
}
