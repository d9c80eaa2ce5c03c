#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/internal/CgroupText.hpp"
#include "tests/tools/Run.hpp"

// What a decoding process is let use, as a game started confined sees it: the probe program
// counts its workers, started under taskset or inside a cgroup with a quota of one processor.

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return !out.fail();
}

bool HasWord(const std::string& text, const std::string& word) {
    std::istringstream words(text);
    for (std::string each; words >> each;) {
        if (each == word) {
            return true;
        }
    }
    return false;
}

// The processors this test may run on, in order.
std::vector<std::size_t> AllowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<std::size_t> processors;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (std::size_t cpu = 0; cpu < static_cast<std::size_t>(CPU_SETSIZE); ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                processors.push_back(cpu);
            }
        }
    }
    return processors;
}

// What the probe printed, run by the shell after `prefix`; its failure, when it failed.
std::string ProbeCount(const std::string& prefix) {
    const RunResult run = RunCommand("{ " + prefix + " '" VAELMOOR_DECODE_THREADS_EXE "'; }");
    std::string out = run.out;
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return run.status == 0 ? out : "exit " + std::to_string(run.status) + ": " + run.err;
}

// A cgroup of this test's own under parent, removed at the end.
class OwnCgroup {
public:
    explicit OwnCgroup(const std::string& parent)
        : folder_(parent + "/vaelmoor-test-" + std::to_string(getpid())) {
        made_ = mkdir(folder_.c_str(), 0755) == 0;
        error_ = made_ ? "" : std::strerror(errno);
    }
    ~OwnCgroup() {
        // The probe has left it once it exited, but the kernel lets go of an exited process a
        // moment later: until then the folder is busy.
        for (int tries = 0; made_ && rmdir(folder_.c_str()) != 0 && tries < 100; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    OwnCgroup(const OwnCgroup&) = delete;
    OwnCgroup& operator=(const OwnCgroup&) = delete;

    bool made() const { return made_; }
    const std::string& error() const { return error_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool made_ = false;
    std::string error_;
};

// The probe's count inside a cgroup of its own under parent whose files say what `limits`
// says; an empty count and the reason in skip where no such cgroup can be made.
std::string CountUnderQuota(const std::string& parent,
                            const std::vector<std::pair<std::string, std::string>>& limits,
                            std::string& skip) {
    OwnCgroup cgroup(parent);
    if (!cgroup.made()) {
        skip = "cannot make a cgroup in " + parent + ": " + cgroup.error();
        return "";
    }
    for (const auto& [file, text] : limits) {
        if (!Write(cgroup.folder() + "/" + file, text)) {
            skip = "cannot write " + cgroup.folder() + "/" + file;
            return "";
        }
    }
    return ProbeCount("echo $$ >'" + cgroup.folder() + "/cgroup.procs' && exec");
}

}  // namespace

TEST(DecodeThreads, CountsOnlyTheProcessorsTheProcessMayRunOn) {
    const std::vector<std::size_t> allowed = AllowedProcessors();
    if (allowed.size() < 3) {
        GTEST_SKIP() << "this process may run on " << allowed.size()
                     << " processors: confined to 2 it would count as many";
    }
    const std::string two = std::to_string(allowed[0]) + "," + std::to_string(allowed[1]);
    EXPECT_EQ(ProbeCount("taskset -c " + two), "2") << "under taskset -c " << two;
}

TEST(DecodeThreads, CountsTheQuotaOfACgroupV2) {
    if (AllowedProcessors().size() < 2) {
        GTEST_SKIP() << "this process may run on 1 processor: a quota of 1 would change nothing";
    }
    const CgroupMounts mounts = CgroupMountsOf(Read("/proc/self/mountinfo"));
    if (!mounts.unified) {
        GTEST_SKIP() << "no cgroup v2 hierarchy is mounted";
    }
    const std::string parent = mounts.unified->folder;
    std::string controllers = Read(parent + "/cgroup.controllers");
    while (!controllers.empty() && controllers.back() == '\n') {
        controllers.pop_back();
    }
    if (!HasWord(controllers, "cpu")) {
        GTEST_SKIP() << "cgroup v2 has no cpu controller here (" << parent
                     << "/cgroup.controllers: \"" << controllers << "\")";
    }
    const std::string subtree = parent + "/cgroup.subtree_control";
    const bool enabled = !HasWord(Read(subtree), "cpu");
    if (enabled && !Write(subtree, "+cpu")) {
        GTEST_SKIP() << "cannot give the cgroups under " << parent << " the cpu controller";
    }
    std::string skip;
    const std::string count = CountUnderQuota(parent, {{"cpu.max", "100000 100000"}}, skip);
    if (enabled) {
        Write(subtree, "-cpu");
    }
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    EXPECT_EQ(count, "1") << "under cpu.max \"100000 100000\"";
}

TEST(DecodeThreads, CountsTheQuotaOfACgroupV1) {
    if (AllowedProcessors().size() < 2) {
        GTEST_SKIP() << "this process may run on 1 processor: a quota of 1 would change nothing";
    }
    const CgroupMounts mounts = CgroupMountsOf(Read("/proc/self/mountinfo"));
    if (!mounts.cpu) {
        GTEST_SKIP() << "no cgroup v1 hierarchy with the cpu controller is mounted";
    }
    std::string skip;
    const std::string count =
        CountUnderQuota(mounts.cpu->folder,
                        {{"cpu.cfs_period_us", "100000"}, {"cpu.cfs_quota_us", "100000"}}, skip);
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    EXPECT_EQ(count, "1") << "under cpu.cfs_quota_us 100000 of cpu.cfs_period_us 100000";
}
