#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

// What changed under a watched tree, gathered until the tree had been quiet for a while: one
// save, or a checkout of fifty files, is one batch. A tree that is never quiet (a log written
// every 50 ms) still hands out what changed, within TreeWatcher::kLongest of its first change.
struct ChangeBatch {
    std::set<std::string> paths;  // files and folders named by the events, editor files left out
    bool rescan = false;          // the kernel dropped events: anything may have changed
};

// Watches a folder and every folder under it with Linux inotify (Windows: ReadDirectoryChangesW,
// a read per folder too, without the kernel's limit below), folders made later included:
// files written and closed, created, deleted, moved in and out, their modes changed. Changes to
// editor files (IsEditorFile) are not counted. Reading costs no CPU until there are events: the
// owner polls descriptor(), or calls Poll from its frame loop.
//
// A root deleted or moved away and made again (rm -rf, then cp -a) is watched again as soon as it
// is back, and everything under it counts as changed. A folder the kernel refuses to watch for
// want of watches (fs.inotify.max_user_watches) is kept aside, said by Trouble, and tried again
// whenever one of this watcher's watches is freed, every few seconds, and on Rewatch.
class TreeWatcher {
public:
    using Clock = std::chrono::steady_clock;
    // How long the tree must be quiet before a batch is handed out: an editor that writes a file
    // in several steps, or a checkout, is seen once it is done.
    static constexpr std::chrono::milliseconds kQuiet{100};
    // How long after its first change a batch is handed out at the latest, however busy the tree.
    static constexpr std::chrono::milliseconds kLongest{500};

    // When changes gathered since first, the latest at last, are handed out: once kQuiet has
    // passed since last, or kLongest since first, whichever comes sooner.
    static Clock::time_point DueAt(Clock::time_point first, Clock::time_point last);
    // How often a root that is gone, and folders refused, are tried again without an event.
    static constexpr std::chrono::seconds kRetry{2};

    // Watches root (a link to a folder is followed) and every folder under it. Throws
    // std::system_error when inotify cannot be started or root cannot be watched (but for the
    // kernel's limit of watches, which Trouble says).
    explicit TreeWatcher(const std::filesystem::path& root);
    ~TreeWatcher();
    TreeWatcher(const TreeWatcher&) = delete;
    TreeWatcher& operator=(const TreeWatcher&) = delete;

    int descriptor() const { return fd_; }

    // Reads every pending event without blocking; folders made since are watched from now on.
    // Returns whether an event counted.
    bool Poll(Clock::time_point now = Clock::now());

    // The changes gathered, once they are due (DueAt); nothing before.
    std::optional<ChangeBatch> TakeSettled(Clock::time_point now = Clock::now());

    // Whether changes are waiting to settle.
    bool Pending() const { return pending_; }

    // Watches every folder of the tree again (F5): the root made again, folders the kernel
    // refused. What changed there meanwhile is the caller's to load.
    void Rewatch(Clock::time_point now = Clock::now());

    // The folders the kernel refused to watch, as they were found.
    const std::set<std::filesystem::path>& Unwatched() const { return refused_; }

    // One line on what keeps part of the tree unwatched and what to do about it; empty when the
    // whole tree is watched.
    std::string Trouble() const;

private:
    // Watches folder and every folder under it; those the kernel refuses for want of watches go
    // to refused_. Returns whether folder itself is watched.
    bool WatchTree(const std::filesystem::path& folder);
    // WatchTree on each folder in FOLDER; links to folders are not followed, as the game's walk
    // does not enter them. Shared by the platforms' WatchTree.
    void WatchSubfolders(const std::filesystem::path& folder);
    void WatchParent();
    void ForgetTree();
    // Watches the root again if it is there; returns whether it is back.
    bool RootBack(Clock::time_point now);
    void RetryRefused(Clock::time_point now);
    void Note(const std::string& path, Clock::time_point now);

    int fd_ = -1;
    std::filesystem::path root_;
    std::map<int, std::filesystem::path> folders_;  // by watch descriptor
    int parent_ = -1;  // the folder that holds root, for root coming back
    bool rootGone_ = false;
    std::set<std::filesystem::path> refused_;
    Clock::time_point lastRetry_;
    ChangeBatch batch_;
    bool pending_ = false;
    struct Native;  // the system's own handles where a descriptor does not do (Windows)
    std::unique_ptr<Native> native_;
    Clock::time_point first_;  // of the changes gathered
    Clock::time_point last_;
};
