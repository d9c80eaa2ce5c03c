/*
 * Times a child process through a pipe. RunChild starts the running executable again with the
 * pipe's write end on kReportFd, stops the clock at the first read, drains the pipe and only then
 * collects the exit status. The child's side is one call to ReportToParentAndExit, whose exit code
 * tells RunChild whether the whole message went into the pipe.
 */
#include "bench/Child.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace {
constexpr int kReportFd = 3;  // where a child finds the pipe's write end
}  // namespace

void ReportToParentAndExit(const std::string& message) {
    if (write(kReportFd, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
        _exit(1);
    }
    _exit(0);
}

ChildReport RunChild(const std::vector<std::string>& args, const std::string& what,
                     const std::string& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends are close-on-exec; dup2 clears that flag on the copy it makes, so the copy
    // survives into the new program.
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> words = args;
    std::vector<char*> argv = {const_cast<char*>(self.c_str())};
    // argv points into these strings, so words must not be resized or changed before the spawn.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to go before reading: while it stays open, read never reports
    // the end of the pipe and the loop below would not finish.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + self);
    }
    ChildReport report;
    char buffer[256];
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    report.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    while (got > 0) {
        report.message.append(buffer, static_cast<std::size_t>(got));
        got = read(fds[0], buffer, sizeof buffer);
    }
    close(fds[0]);
    int status = 0;
    // Waiting comes after draining: a child whose message is larger than the pipe holds blocks in
    // write until the parent reads.
    waitpid(pid, &status, 0);
    if (report.message.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string how = WIFSIGNALED(status)
                                    ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                    : "exited with " + std::to_string(WEXITSTATUS(status));
        throw std::runtime_error(what + " " + how + " before it reported; see " + log);
    }
    return report;
}
