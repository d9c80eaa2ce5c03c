#include "assets/internal/Processors.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "assets/internal/CgroupText.hpp"
#include "content/Files.hpp"

namespace {

// A file the kernel writes, or "" where there is none to read.
std::string KernelText(const std::string& path) {
    std::ifstream file;
    return OpenTextFile(file, path) ? ReadWholeText(file) : std::string();
}

// The processors the process may run on. The set is sized for the processors the machine may
// have, and grown while the kernel finds it too small for its own.
unsigned AffinityProcessors() {
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    const std::size_t first = configured > 1024 ? static_cast<std::size_t>(configured) : 1024;
    for (std::size_t count = first; count <= (1u << 20); count *= 2) {
        cpu_set_t* set = CPU_ALLOC(count);
        if (set == nullptr) {
            break;
        }
        const std::size_t size = CPU_ALLOC_SIZE(count);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int error = errno;
        const int processors = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) {
            return static_cast<unsigned>(processors);
        }
        if (error != EINVAL) {
            break;
        }
    }
    return std::thread::hardware_concurrency();
}

// The smallest of the quotas on the folders, which each hold the process.
std::optional<unsigned> SmallestQuota(const std::vector<std::string>& folders,
                                      std::optional<unsigned> (*quota)(const std::string&)) {
    std::optional<unsigned> smallest;
    for (const std::string& folder : folders) {
        const std::optional<unsigned> processors = quota(folder);
        if (processors && (!smallest || *processors < *smallest)) {
            smallest = processors;
        }
    }
    return smallest;
}

std::optional<unsigned> CpuMax(const std::string& folder) {
    return CpuMaxProcessors(KernelText(folder + "/cpu.max"));
}

std::optional<unsigned> CfsQuota(const std::string& folder) {
    return CfsQuotaProcessors(KernelText(folder + "/cpu.cfs_quota_us"),
                              KernelText(folder + "/cpu.cfs_period_us"));
}

}  // namespace

unsigned UsableProcessors() {
    unsigned usable = AffinityProcessors();
    const ProcessCgroups cgroups = ProcessCgroupsOf(KernelText("/proc/self/cgroup"));
    const CgroupMounts mounts = CgroupMountsOf(KernelText("/proc/self/mountinfo"));
    // cgroup v2, and v1's cpu hierarchy where the system still mounts one (both can hold it).
    std::optional<unsigned> quotas[2];
    if (cgroups.unified && mounts.unified) {
        quotas[0] = SmallestQuota(CgroupFolders(*mounts.unified, *cgroups.unified), CpuMax);
    }
    if (cgroups.cpu && mounts.cpu) {
        quotas[1] = SmallestQuota(CgroupFolders(*mounts.cpu, *cgroups.cpu), CfsQuota);
    }
    for (const std::optional<unsigned>& quota : quotas) {
        if (quota) {
            usable = std::min(usable, *quota);
        }
    }
    return std::max(usable, 1u);
}
