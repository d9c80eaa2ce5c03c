/*
 * Gathers noted paths into one batch and hands it out when no change has come for kQuiet.
 */
#include "tools/preview/Watcher.hpp"

// What both systems' watchers share: gathering changes until the tree is quiet. The watching
// itself: Watcher<System>.cpp.

void TreeWatcher::Note(const std::string& path, Clock::time_point now) {
    batch_.paths.insert(path);
    pending_ = true;
    last_ = now;
}

std::optional<ChangeBatch> TreeWatcher::TakeSettled(Clock::time_point now) {
    // Each Note restarts the wait: changes at 0 and 60 ms are handed out from 160 ms on.
    if (!pending_ || now - last_ < kQuiet) {
        return std::nullopt;
    }
    ChangeBatch settled = std::move(batch_);
    // Moving only copies rescan, so without this it would stay set for the next batch.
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
