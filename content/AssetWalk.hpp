#pragma once

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The name of an asset: its path relative to the asset root, without its last extension, with
// "/" as the only separator ("Scenes/main_menu"). Compared byte for byte.
using AssetId = std::string;

// Walks root / folder recursively, depth first, in the order the file system lists entries, and
// calls visit(id, filePath) for every entry: files and sub-folders alike, with no filter.
// Symbolic links to folders are listed but not entered. Throws std::filesystem::filesystem_error
// when the folder is missing, is not a folder, or cannot be read, and when a sub-folder cannot
// be, after visiting it; the error's path is then that sub-folder.
void WalkAssetFolder(const std::filesystem::path& root, const std::filesystem::path& folder,
                     const std::function<void(const AssetId&, const std::string&)>& visit);

// The identifier of an entry: its path as walked, made lexically relative to root ("." parts and
// trailing separators aside), last extension removed, backslashes turned into "/". Links are
// never followed: a link is named by its own path, whatever it leads to, and the loaders load
// what it leads to. Touches the file system only for the working folder, when one of the two
// paths is absolute and the other is not.
AssetId MakeAssetId(const std::filesystem::path& entryPath, const std::filesystem::path& root);

// A request to end loading early: a flag that another thread or a signal handler sets, looked at
// between files (and within a file read in steps); nullptr for none.
using LoadStop = const std::atomic<bool>*;
// What a loader throws when it finds its stop request set: what it loaded before stays, nothing
// after it is kept. LoadAll ends there, and returns.
struct LoadStopped {};
// Throws LoadStopped once stop is set.
void ThrowIfStopped(LoadStop stop);

// One entry of a walk: its identifier and its full path.
struct AssetEntry {
    AssetId id;
    std::string path;
};

// The entries of a walk in walk order, up to where it failed, and its error if it did. Loading
// what was walked and then rethrowing the error leaves a store as walking and loading one entry
// at a time would.
struct WalkedFolder {
    std::vector<AssetEntry> entries;
    std::exception_ptr error;

    // Rethrows the walk's error, if it had one.
    void RethrowError() const;
};

// WalkAssetFolder over root / folder, its entries collected.
WalkedFolder WalkEntries(const std::filesystem::path& root, const std::filesystem::path& folder);

// What every loader does: walks folders 0 to count - 1 in turn (folder(i) names each, and may
// throw, as a missing settings key does), stopping at the first that fails, hands load every
// entry walked, in walk order, then rethrows what stopped the walk. The store is then left as
// walking and loading one entry at a time would leave it. Returns the entries of a walk that did
// not fail.
std::vector<AssetEntry> WalkAndLoad(
    const std::filesystem::path& root, std::size_t count,
    const std::function<std::filesystem::path(std::size_t)>& folder,
    const std::function<void(const std::vector<AssetEntry>&)>& load);
// The same over one folder.
std::vector<AssetEntry> WalkAndLoad(
    const std::filesystem::path& root, const std::filesystem::path& folder,
    const std::function<void(const std::vector<AssetEntry>&)>& load);
