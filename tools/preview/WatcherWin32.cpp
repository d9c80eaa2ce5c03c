#include "tools/preview/Watcher.hpp"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "content/Files.hpp"
#include "tools/preview/EditorFiles.hpp"

namespace fs = std::filesystem;

namespace {

constexpr DWORD kTreeChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                               FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SECURITY;
// In the folder that holds the root: the root made again, moved away or back.
constexpr DWORD kParentChanges = FILE_NOTIFY_CHANGE_DIR_NAME;

// One folder read with ReadDirectoryChangesW, asynchronously: Poll looks whether a read has
// finished and starts the next. The folder is opened so that others may still rename and delete
// it and what is in it.
class FolderReads {
public:
    FolderReads() = default;
    FolderReads(const FolderReads&) = delete;
    FolderReads& operator=(const FolderReads&) = delete;
    ~FolderReads() { Close(); }

    bool Open(const fs::path& folder, bool subtree, DWORD changes) {
        Close();
        folder_ =
            CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (folder_ == INVALID_HANDLE_VALUE) {
            return false;
        }
        overlapped_ = {};
        overlapped_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        subtree_ = subtree;
        changes_ = changes;
        if (overlapped_.hEvent == nullptr || !Start()) {
            Close();
            return false;
        }
        return true;
    }

    bool IsOpen() const { return folder_ != INVALID_HANDLE_VALUE; }

    void Close() {
        if (folder_ != INVALID_HANDLE_VALUE) {
            // The read ends before its buffer goes. Closing the folder ends it too, where a
            // cancelled read of a folder deleted meanwhile never reports (Wine).
            CancelIoEx(folder_, &overlapped_);
            const bool ended = WaitForSingleObject(overlapped_.hEvent, 200) == WAIT_OBJECT_0;
            CloseHandle(folder_);
            if (!ended) {
                WaitForSingleObject(overlapped_.hEvent, 200);
            }
            folder_ = INVALID_HANDLE_VALUE;
        }
        if (overlapped_.hEvent != nullptr) {
            CloseHandle(overlapped_.hEvent);
            overlapped_.hEvent = nullptr;
        }
    }

    enum class Outcome { kNothing, kEvents, kOverflow, kFailed };

    // Takes the events of a finished read, (relative path, action) each, and starts the next.
    Outcome Take(std::vector<std::pair<fs::path, DWORD>>& events) {
        DWORD length = 0;
        if (!GetOverlappedResult(folder_, &overlapped_, &length, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE) {
                return Outcome::kNothing;
            }
            return Outcome::kFailed;  // the folder deleted, or the read refused
        }
        Outcome outcome = Outcome::kOverflow;  // 0 bytes: more changed than the buffer held
        const std::size_t size = std::min<std::size_t>(length, buffer_.size() * sizeof(DWORD));
        const auto* const bytes = reinterpret_cast<const char*>(buffer_.data());
        constexpr std::size_t kHead = offsetof(FILE_NOTIFY_INFORMATION, FileName);
        for (std::size_t at = 0; at + kHead <= size;) {
            FILE_NOTIFY_INFORMATION entry;
            std::memcpy(&entry, bytes + at, kHead);
            if (at + kHead + entry.FileNameLength > size) {
                break;  // a record cut short: what came before it stands
            }
            std::wstring name(entry.FileNameLength / sizeof(WCHAR), L'\0');
            std::memcpy(name.data(), bytes + at + kHead, name.size() * sizeof(WCHAR));
            events.emplace_back(fs::path(name), entry.Action);
            outcome = Outcome::kEvents;
            if (entry.NextEntryOffset == 0) {
                break;
            }
            at += entry.NextEntryOffset;
        }
        return Start() ? outcome : Outcome::kFailed;
    }

private:
    bool Start() {
        ResetEvent(overlapped_.hEvent);
        return ReadDirectoryChangesW(folder_, buffer_.data(), static_cast<DWORD>(buffer_.size()),
                                     subtree_, changes_, nullptr, &overlapped_, nullptr) != 0;
    }

    HANDLE folder_ = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped_{};
    bool subtree_ = false;
    DWORD changes_ = 0;
    // DWORD-aligned, as the records in it are; 64 KiB, the most a read over the network takes.
    std::vector<DWORD> buffer_ = std::vector<DWORD>(16 * 1024);
};

}  // namespace

// One read per folder, as inotify has one watch per folder: a read of a whole subtree
// (bWatchSubtree) names nothing below the top folder under Wine.
struct TreeWatcher::Native {
    std::map<fs::path, std::unique_ptr<FolderReads>> folders;  // the root and every folder under it
    FolderReads parent;                                        // the folder that holds the root

    // Forgets folder and every folder under it.
    void Forget(const fs::path& folder) {
        for (auto it = folders.lower_bound(folder); it != folders.end();) {
            const auto [end, ignored] =
                std::mismatch(folder.begin(), folder.end(), it->first.begin(), it->first.end());
            if (end != folder.end()) {
                break;
            }
            it = folders.erase(it);
        }
    }
};

TreeWatcher::TreeWatcher(const fs::path& root) : native_(std::make_unique<Native>()) {
    std::error_code error;
    root_ = fs::canonical(root, error);  // the tree's own folders, not a link to them
    if (!error && !WatchTree(root_)) {
        error.assign(static_cast<int>(GetLastError()), std::system_category());
    }
    if (error) {
        throw std::system_error(error, "cannot watch " + PathString(root));
    }
    WatchParent();
}

TreeWatcher::~TreeWatcher() = default;

bool TreeWatcher::WatchTree(const fs::path& folder) {
    auto& reads = native_->folders[folder];
    if (!reads) {
        reads = std::make_unique<FolderReads>();
    }
    if (!reads->IsOpen() && !reads->Open(folder, false, kTreeChanges)) {
        native_->folders.erase(folder);
        return false;  // gone already, or not a folder: its own change says so
    }
    WatchSubfolders(folder);
    return true;
}

void TreeWatcher::WatchParent() {
    const fs::path parent = root_.parent_path();
    if (!native_->parent.IsOpen() && !parent.empty() && parent != root_) {
        native_->parent.Open(parent, false, kParentChanges);
    }
}

void TreeWatcher::ForgetTree() {
    native_->folders.clear();
    rootGone_ = true;
}

bool TreeWatcher::RootBack(Clock::time_point now) {
    std::error_code error;
    if (!fs::is_directory(root_, error) || !WatchTree(root_)) {
        return false;
    }
    rootGone_ = false;
    batch_.rescan = true;  // everything in it is new to the watch
    Note(PathString(root_), now);
    return true;
}

void TreeWatcher::RetryRefused(Clock::time_point) {}  // nothing is ever refused here

void TreeWatcher::Rewatch(Clock::time_point now) {
    WatchParent();
    if (WatchTree(root_)) {
        rootGone_ = false;
    }
    lastRetry_ = now;
}

std::string TreeWatcher::Trouble() const {
    if (rootGone_) {
        return PathString(root_) + " is gone: it is watched again as soon as it is back";
    }
    return "";
}

bool TreeWatcher::Poll(Clock::time_point now) {
    bool counted = false;
    std::vector<std::pair<fs::path, DWORD>> events;
    if (native_->parent.IsOpen()) {
        if (native_->parent.Take(events) == FolderReads::Outcome::kFailed) {
            native_->parent.Close();  // tried again every kRetry
        }
        const fs::path name = root_.filename();
        for (const auto& [path, action] : events) {
            if (path != name) {
                continue;
            }
            if (action == FILE_ACTION_REMOVED || action == FILE_ACTION_RENAMED_OLD_NAME) {
                if (!rootGone_) {
                    Note(PathString(root_), now);
                    counted = true;
                    ForgetTree();  // moved away: what is watched there is not the tree any more
                }
            } else if (rootGone_) {
                counted = RootBack(now) || counted;  // made again, or moved back
            }
        }
    }
    // What each folder's read holds, gathered first: new folders join the map as they are seen.
    std::vector<std::pair<fs::path, FolderReads::Outcome>> outcomes;
    std::vector<std::pair<fs::path, DWORD>> changes;
    for (const auto& [folder, reads] : native_->folders) {
        events.clear();
        const FolderReads::Outcome outcome = reads->Take(events);
        outcomes.emplace_back(folder, outcome);
        for (const auto& [name, action] : events) {
            changes.emplace_back(folder / name, action);
        }
    }
    for (const auto& [folder, outcome] : outcomes) {
        if (outcome == FolderReads::Outcome::kOverflow) {
            // Changes were lost: look at everything, and at every folder again.
            batch_.rescan = true;
            Note(PathString(root_), now);
            WatchTree(root_);
            counted = true;
        } else if (outcome == FolderReads::Outcome::kFailed) {
            Note(PathString(folder), now);  // deleted or moved away
            counted = true;
            if (folder == root_) {
                ForgetTree();
            } else {
                native_->Forget(folder);
            }
        }
    }
    for (const auto& [path, action] : changes) {
        if (IsEditorFile(PathString(path.filename()))) {
            continue;
        }
        std::error_code error;
        const bool folder = fs::is_directory(fs::symlink_status(path, error));
        if (action == FILE_ACTION_MODIFIED && folder) {
            continue;  // what changed in it, its own read names
        }
        if (action == FILE_ACTION_REMOVED || action == FILE_ACTION_RENAMED_OLD_NAME) {
            native_->Forget(path);
        } else if (action == FILE_ACTION_ADDED || action == FILE_ACTION_RENAMED_NEW_NAME) {
            if (folder) {
                // Files may have been made in it before it was watched: the reload walks it.
                WatchTree(path);
            }
        }
        Note(PathString(path), now);
        counted = true;
    }
    // Without an event: a root that came back where its parent went too.
    if ((rootGone_ || !native_->parent.IsOpen()) && now - lastRetry_ >= kRetry) {
        lastRetry_ = now;
        WatchParent();
        if (rootGone_) {
            counted = RootBack(now) || counted;
        }
    }
    return counted;
}
