#include "tools/preview/Watcher.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "tools/preview/EditorFiles.hpp"

namespace fs = std::filesystem;

// Nothing beyond the descriptor and the maps of the class itself.
struct TreeWatcher::Native {};

namespace {

constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_ONLYDIR;
// In the folder that holds the root: the root made again, or moved back.
constexpr std::uint32_t kParentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

// The kernel's limit of watches per user, as fs.inotify.max_user_watches says it; 0 unknown.
unsigned long WatchLimit() {
    unsigned long limit = 0;
    std::ifstream("/proc/sys/fs/inotify/max_user_watches") >> limit;
    return limit;
}

}  // namespace

TreeWatcher::TreeWatcher(const fs::path& root) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start inotify");
    }
    std::error_code error;
    root_ = fs::canonical(root, error);  // the tree's own folders, not a link to them
    if (!error && !WatchTree(root_) && !refused_.count(root_)) {
        error.assign(errno, std::generic_category());
    }
    if (error) {
        close(fd_);
        throw std::system_error(error.value(), std::generic_category(),
                                "cannot watch " + root.string());
    }
    WatchParent();
}

TreeWatcher::~TreeWatcher() {
    close(fd_);
}

bool TreeWatcher::WatchTree(const fs::path& folder) {
    // Links to folders are not followed, as the game's walk does not enter them.
    const int wd = inotify_add_watch(fd_, folder.c_str(), kFolderEvents | IN_DONT_FOLLOW);
    if (wd < 0) {
        if (errno == ENOSPC) {
            refused_.insert(folder);  // the kernel's limit: tried again when watches are freed
        }
        return false;  // else gone already, or not a folder: its own event says so
    }
    refused_.erase(folder);
    folders_[wd] = folder;
    WatchSubfolders(folder);
    return true;
}

void TreeWatcher::WatchParent() {
    const fs::path parent = root_.parent_path();
    if (parent_ < 0 && !parent.empty() && parent != root_) {
        parent_ = inotify_add_watch(fd_, parent.c_str(), kParentEvents);
    }
}

// The root went away: what is watched under it is not the tree any more, wherever it now is.
void TreeWatcher::ForgetTree() {
    for (const auto& [wd, folder] : folders_) {
        inotify_rm_watch(fd_, wd);
    }
    folders_.clear();
    refused_.clear();
    rootGone_ = true;
}

bool TreeWatcher::RootBack(Clock::time_point now) {
    if (!WatchTree(root_) && !refused_.count(root_)) {
        return false;
    }
    rootGone_ = false;
    batch_.rescan = true;  // every folder in it is new to the watch
    Note(root_.string(), now);
    return true;
}

void TreeWatcher::RetryRefused(Clock::time_point now) {
    const std::set<fs::path> refused = refused_;
    for (const fs::path& folder : refused) {
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(folder, error))) {
            refused_.erase(folder);  // gone meanwhile
        } else if (WatchTree(folder)) {
            Note(folder.string(), now);  // what changed while it was not watched
        } else if (refused_.count(folder)) {
            break;  // still no watch to spare
        }
    }
}

void TreeWatcher::Rewatch(Clock::time_point now) {
    WatchParent();
    if (WatchTree(root_) || refused_.count(root_)) {
        rootGone_ = false;
    }
    RetryRefused(now);
    lastRetry_ = now;
}

std::string TreeWatcher::Trouble() const {
    if (rootGone_) {
        return root_.string() + " is gone: it is watched again as soon as it is back";
    }
    if (refused_.empty()) {
        return "";
    }
    const unsigned long limit = WatchLimit();
    const std::string count = std::to_string(refused_.size());
    return (refused_.size() == 1 ? "1 folder is" : count + " folders are") + " not watched (" +
           refused_.begin()->string() + (refused_.size() == 1 ? "" : " among them") +
           "): the kernel's limit of inotify watches" +
           (limit > 0 ? " (fs.inotify.max_user_watches = " + std::to_string(limit) + ")" : "") +
           " is reached, so changes there show on F5 only. Raise it (sudo sysctl "
           "fs.inotify.max_user_watches=" +
           std::to_string(limit > 0 ? 2 * limit : 524288) +
           ", and in /etc/sysctl.d/ to keep it) or close programs that watch many folders; "
           "they are tried again as watches are freed";
}

bool TreeWatcher::Poll(Clock::time_point now) {
    bool counted = false;
    alignas(inotify_event) char buffer[64 * 1024];
    while (true) {
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        if (length <= 0) {
            break;  // EAGAIN: nothing more for now
        }
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const std::string name(buffer + at + static_cast<ssize_t>(sizeof event),
                                   strnlen(buffer + at + sizeof event, event.len));
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                // Events were lost: look at everything, and at every folder again.
                batch_.rescan = true;
                Note(root_.string(), now);
                WatchTree(root_);
                counted = true;
                continue;
            }
            if (event.wd == parent_) {
                if (event.mask & IN_IGNORED) {
                    parent_ = -1;  // tried again every kRetry
                } else if (rootGone_ && (event.mask & IN_ISDIR) && name == root_.filename()) {
                    counted = RootBack(now) || counted;  // made again, or moved back
                }
                continue;
            }
            const auto folder = folders_.find(event.wd);
            if (event.mask & IN_IGNORED) {
                if (folder != folders_.end()) {
                    folders_.erase(folder);
                }
                RetryRefused(now);  // a watch is free
                continue;
            }
            if (folder == folders_.end()) {
                continue;
            }
            if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                Note(folder->second.string(), now);
                counted = true;
                if (folder->second == root_) {
                    ForgetTree();
                }
                continue;
            }
            if (IsEditorFile(name)) {
                continue;
            }
            const fs::path path = folder->second / name;
            if ((event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
                // Files may have been made in it before it was watched: the reload walks it.
                WatchTree(path);
            }
            Note(path.string(), now);
            counted = true;
        }
    }
    // Without an event: a root that came back where its parent went too, watches others freed.
    if ((rootGone_ || parent_ < 0 || !refused_.empty()) && now - lastRetry_ >= kRetry) {
        lastRetry_ = now;
        WatchParent();
        if (rootGone_) {
            counted = RootBack(now) || counted;
        }
        RetryRefused(now);
    }
    return counted;
}
