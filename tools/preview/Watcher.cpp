#include "tools/preview/Watcher.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "tools/preview/EditorFiles.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_ONLYDIR;

}  // namespace

TreeWatcher::TreeWatcher(const fs::path& root) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start inotify");
    }
    std::error_code error;
    root_ = fs::canonical(root, error);  // the tree's own folders, not a link to them
    if (error || inotify_add_watch(fd_, root_.c_str(), kFolderEvents) < 0) {
        const int code = error ? error.value() : errno;
        close(fd_);
        throw std::system_error(code, std::generic_category(), "cannot watch " + root.string());
    }
    WatchTree(root_);
}

TreeWatcher::~TreeWatcher() {
    close(fd_);
}

void TreeWatcher::WatchTree(const fs::path& folder) {
    // Links to folders are not followed, as the game's walk does not enter them.
    const int wd = inotify_add_watch(fd_, folder.c_str(), kFolderEvents | IN_DONT_FOLLOW);
    if (wd < 0) {
        return;  // gone already, or not a folder: its own event says so
    }
    folders_[wd] = folder;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) {
            WatchTree(it->path());
        }
    }
}

void TreeWatcher::Note(const std::string& path, Clock::time_point now) {
    batch_.paths.insert(path);
    pending_ = true;
    last_ = now;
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
            const auto folder = folders_.find(event.wd);
            if (event.mask & IN_IGNORED) {
                if (folder != folders_.end()) {
                    folders_.erase(folder);
                }
                continue;
            }
            if (folder == folders_.end()) {
                continue;
            }
            if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                Note(folder->second.string(), now);
                counted = true;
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
    return counted;
}

std::optional<ChangeBatch> TreeWatcher::TakeSettled(Clock::time_point now) {
    if (!pending_ || now - last_ < kQuiet) {
        return std::nullopt;
    }
    ChangeBatch settled = std::move(batch_);
    batch_ = {};
    pending_ = false;
    return settled;
}
