#include "tools/preview/Watcher.hpp"

#include <algorithm>

// What both systems' watchers share: gathering changes until the tree is quiet, or until the
// first has waited long enough. The watching itself: Watcher<System>.cpp.

TreeWatcher::Clock::time_point TreeWatcher::DueAt(Clock::time_point first, Clock::time_point last) {
    return std::min(last + kQuiet, first + kLongest);
}

void TreeWatcher::Note(const std::string& path, Clock::time_point now) {
    batch_.paths.insert(path);
    if (!pending_) {
        first_ = now;
    }
    pending_ = true;
    last_ = now;
}

std::optional<ChangeBatch> TreeWatcher::TakeSettled(Clock::time_point now) {
    if (!pending_ || now < DueAt(first_, last_)) {
        return std::nullopt;
    }
    ChangeBatch settled = std::move(batch_);
    batch_ = {};
    pending_ = false;
    return settled;
}

void TreeWatcher::WatchSubfolders(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) {
            WatchTree(it->path());
        }
    }
}
