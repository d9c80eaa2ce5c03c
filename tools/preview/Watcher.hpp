#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

// What changed under a watched tree, gathered until the tree had been quiet for a while: one
// save, or a checkout of fifty files, is one batch.
struct ChangeBatch {
    std::set<std::string> paths;  // files and folders named by the events, editor files left out
    bool rescan = false;          // the kernel dropped events: anything may have changed
};

// Watches a folder and every folder under it with Linux inotify, folders made later included:
// files written and closed, created, deleted, moved in and out, their modes changed. Editor
// files (IsEditorFile) change nothing. Reading costs no CPU until there are events: the owner
// polls descriptor(), or calls Poll from its frame loop.
class TreeWatcher {
public:
    using Clock = std::chrono::steady_clock;
    // How long the tree must be quiet before a batch is handed out.
    static constexpr std::chrono::milliseconds kQuiet{100};

    // Watches root (a link to a folder is followed) and every folder under it. Throws
    // std::system_error when inotify cannot be started or root cannot be watched.
    explicit TreeWatcher(const std::filesystem::path& root);
    ~TreeWatcher();
    TreeWatcher(const TreeWatcher&) = delete;
    TreeWatcher& operator=(const TreeWatcher&) = delete;

    int descriptor() const { return fd_; }

    // Reads every pending event without blocking; folders made since are watched from now on.
    // Returns whether an event counted.
    bool Poll(Clock::time_point now = Clock::now());

    // The changes gathered, once kQuiet has passed since the last one; nothing before.
    std::optional<ChangeBatch> TakeSettled(Clock::time_point now = Clock::now());

    // Whether changes are waiting to settle.
    bool Pending() const { return pending_; }

private:
    void WatchTree(const std::filesystem::path& folder);
    void Note(const std::string& path, Clock::time_point now);

    int fd_ = -1;
    std::filesystem::path root_;
    std::map<int, std::filesystem::path> folders_;  // by watch descriptor
    ChangeBatch batch_;
    bool pending_ = false;
    Clock::time_point last_;
};
