#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the kernel's control group files say of the CPU time a process may have, read from their
// text, so that every reading is tested on any machine. Text that does not read as the kernel
// writes it counts as no limit: a limit misread would starve the decoding, one missed only leaves
// it as wide as the processors allow.

// The processors a quota of CPU time per period keeps busy: rounded up, at least 1. None for no
// quota (cgroup v2's cpu.max "max 100000", v1's cpu.cfs_quota_us "-1") and for malformed text.
std::optional<unsigned> CpuMaxProcessors(std::string_view cpuMax);
std::optional<unsigned> CfsQuotaProcessors(std::string_view quotaUs, std::string_view periodUs);

// Where the process sits in the hierarchies that hold a CPU quota, from /proc/self/cgroup (lines
// "hierarchy:controllers:path"): the cgroup v2 one's ("0::/path") and that of the cgroup v1
// hierarchy with the cpu controller ("4:cpu,cpuacct:/path").
struct ProcessCgroups {
    std::optional<std::string> unified;
    std::optional<std::string> cpu;
};
ProcessCgroups ProcessCgroupsOf(std::string_view procSelfCgroup);

// A mount of a hierarchy: the folder it is mounted on, and the cgroup of the hierarchy that the
// folder shows (not the hierarchy's root where a container was handed a subtree).
struct CgroupMount {
    std::string root;
    std::string folder;
};
struct CgroupMounts {
    std::optional<CgroupMount> unified;
    std::optional<CgroupMount> cpu;
};
// The first mount of each, from /proc/self/mountinfo.
CgroupMounts CgroupMountsOf(std::string_view mountInfo);

// The folders of the cgroup at path and of each ancestor the mount shows, its own first, the
// mount's folder last: a quota on any of them holds the process. None when the mount does not
// show that cgroup.
std::vector<std::string> CgroupFolders(const CgroupMount& mount, std::string_view path);
