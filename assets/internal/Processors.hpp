#pragma once

// How many processors this process may keep busy at once: those it may run on (its affinity,
// as taskset or a container's cpuset confine it), and no more than a CPU quota it is held to
// allows (a container's cgroup cpu.max). At least 1. One definition per system:
// Processors<System>.cpp.
unsigned UsableProcessors();
