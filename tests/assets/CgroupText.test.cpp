/*
 * Checks the parsing that leads from the text of cgroup files to a limit on processors, using
 * strings alone, so no cgroup has to exist on the machine. One group of tests turns quota and
 * period into a count of processors. The others cover the steps that find where those quotas are
 * kept: the process's own cgroup paths, the mount of each hierarchy, and the folders to look in,
 * which combine a mount with a path.
 */
#include "assets/internal/CgroupText.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Each reading as the kernel writes these files, and what malformed text comes to: no limit.

TEST(CgroupText, CpuMaxGivesTheProcessorsItsQuotaKeepsBusy) {
    // Quota over period is rounded up: 150000 / 100000 is 1.5 and gives 2, and 1000 / 1000000
    // still gives 1. A result too large for the type stops at 4294967295, whereas a quota too long
    // to read as a number gives no limit.
    const struct {
        const char* text;
        std::optional<unsigned> processors;
    } cases[] = {
        {"max 100000\n", std::nullopt},
        {"150000 100000\n", 2u},
        {"50000 100000\n", 1u},
        {"100000 100000\n", 1u},
        {"200000 100000", 2u},
        {"200001 100000\n", 3u},
        {"1000 1000000\n", 1u},
        {"10000000000000 1\n", 4294967295u},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"max\n", std::nullopt},
        {"150000\n", std::nullopt},
        {"150000 100000 7\n", std::nullopt},
        {"0 100000\n", std::nullopt},
        {"150000 0\n", std::nullopt},
        {"-150000 100000\n", std::nullopt},
        {"1.5 1\n", std::nullopt},
        {"15x 100000\n", std::nullopt},
        {"99999999999999999999999 100000\n", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(CpuMaxProcessors(each.text), each.processors) << '"' << each.text << '"';
    }
}

TEST(CgroupText, CfsQuotaGivesTheProcessorsItKeepsBusy) {
    // Here quota and period come from separate files, and -1 stands for no quota. The word "max"
    // belongs to the other format and is just malformed here, as is a second number in the quota.
    const struct {
        const char* quota;
        const char* period;
        std::optional<unsigned> processors;
    } cases[] = {
        {"-1\n", "100000\n", std::nullopt},  {"150000\n", "100000\n", 2u},
        {"50000\n", "100000\n", 1u},         {"300000\n", "100000\n", 3u},
        {"", "100000\n", std::nullopt},      {"150000\n", "", std::nullopt},
        {"150000\n", "0\n", std::nullopt},   {"150000 1\n", "100000\n", std::nullopt},
        {"max\n", "100000\n", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(CfsQuotaProcessors(each.quota, each.period), each.processors)
            << '"' << each.quota << "\" of \"" << each.period << '"';
    }
}

TEST(CgroupText, ProcessCgroupsNameTheUnifiedAndTheCpuHierarchies) {
    // A line is id, controllers and path, split at the first two colons only, so "/a:b" stays
    // whole. The unified entry has id 0 and no controllers. "cpu" must match a whole name in the
    // comma-separated list, so cpuset and cpuacct do not count, and a path must start with a
    // slash.
    const struct {
        const char* text;
        std::optional<std::string> unified;
        std::optional<std::string> cpu;
    } cases[] = {
        {"0::/user.slice/user-1000.slice/session-2.scope\n",
         "/user.slice/user-1000.slice/session-2.scope", std::nullopt},
        {"12:pids:/\n4:cpu,cpuacct:/docker/ab12\n1:name=systemd:/docker/ab12\n0::/\n", "/",
         "/docker/ab12"},
        {"3:cpuset:/\n2:cpuacct:/x\n1:cpu:/y\n", std::nullopt, "/y"},
        {"0::/a:b\n", "/a:b", std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"garbage\n0:/\n0::relative\n5:cpuset:/z\n", std::nullopt, std::nullopt},
    };
    for (const auto& each : cases) {
        const ProcessCgroups cgroups = ProcessCgroupsOf(each.text);
        EXPECT_EQ(cgroups.unified, each.unified) << '"' << each.text << '"';
        EXPECT_EQ(cgroups.cpu, each.cpu) << '"' << each.text << '"';
    }
}

TEST(CgroupText, MountsAreTheFirstOfEachHierarchy) {
    // The number of optional fields before the lone "-" varies from none to two here, so the type
    // cannot be read at a fixed position. The kernel writes a space in a path as \040, which has
    // to be decoded.
    const std::string mountInfo =
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "30 25 0:26 / /sys/fs/cgroup/memory rw shared:9 - cgroup cgroup rw,memory\n"
        "31 25 0:27 /docker/ab12 /sys/fs/cgroup/cpu,cpuacct rw shared:10 master:2 - cgroup "
        "cgroup rw,cpu,cpuacct\n"
        "32 25 0:28 / /sys/fs/cgroup/cpuacct rw - cgroup cgroup rw,cpuacct\n"
        "33 25 0:29 / /sys/fs/cgroup/my\\040tree rw - cgroup2 cgroup2 rw,nsdelegate\n"
        "34 25 0:29 / /elsewhere rw - cgroup2 cgroup2 rw\n"
        "35 25 0:30 / /broken rw cgroup2\n";
    const CgroupMounts mounts = CgroupMountsOf(mountInfo);
    // The checks are fatal because reading through an empty optional is undefined.
    ASSERT_TRUE(mounts.unified);
    EXPECT_EQ(mounts.unified->root, "/");
    EXPECT_EQ(mounts.unified->folder, "/sys/fs/cgroup/my tree");
    ASSERT_TRUE(mounts.cpu);
    EXPECT_EQ(mounts.cpu->root, "/docker/ab12");
    EXPECT_EQ(mounts.cpu->folder, "/sys/fs/cgroup/cpu,cpuacct");

    const CgroupMounts none = CgroupMountsOf("22 1 0:21 / /proc rw - proc proc rw\n");
    EXPECT_FALSE(none.unified);
    EXPECT_FALSE(none.cpu);
}

TEST(CgroupText, FoldersClimbFromTheCgroupToWhatTheMountShows) {
    using Folders = std::vector<std::string>;
    // The mount's root is taken off the path and the rest is added to its folder, then shortened
    // one name at a time, deepest first: "/docker/ab12/job" leaves "/job", giving the job folder
    // and then the mount itself. The root must match whole names, so "/docker/ab123" is not under
    // "/docker/ab12". A path outside the mount, or one with "..", gives no folders.
    const struct {
        CgroupMount mount;
        const char* path;
        Folders folders;
    } cases[] = {
        {{"/", "/sys/fs/cgroup"}, "/", {"/sys/fs/cgroup"}},
        {{"/", "/sys/fs/cgroup"},
         "/a/b",
         {"/sys/fs/cgroup/a/b", "/sys/fs/cgroup/a", "/sys/fs/cgroup"}},
        {{"/docker/ab12", "/sys/fs/cgroup/cpu"},
         "/docker/ab12/job",
         {"/sys/fs/cgroup/cpu/job", "/sys/fs/cgroup/cpu"}},
        {{"/docker/ab12", "/sys/fs/cgroup/cpu"}, "/docker/ab12", {"/sys/fs/cgroup/cpu"}},
        {{"/docker/ab12", "/sys/fs/cgroup/cpu"}, "/docker/ab123", {}},
        {{"/docker/ab12", "/sys/fs/cgroup/cpu"}, "/other", {}},
        {{"/", "/sys/fs/cgroup"}, "/../outside", {}},
        {{"/", "/sys/fs/cgroup"}, "relative", {}},
        {{"/", "/sys/fs/cgroup"}, "", {}},
        {{"/", "/"}, "/a", {"/a", "/"}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(CgroupFolders(each.mount, each.path), each.folders)
            << each.mount.root << " on " << each.mount.folder << ", \"" << each.path << '"';
    }
}
