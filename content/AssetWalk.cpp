#include "content/AssetWalk.hpp"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "content/Files.hpp"

namespace fs = std::filesystem;

void WalkAssetFolder(const fs::path& root, const fs::path& folder,
                     const std::function<void(const AssetId&, const std::string&)>& visit) {
    fs::recursive_directory_iterator it(root / folder);  // its error names the folder
    for (const fs::recursive_directory_iterator end; it != end;) {
        const fs::path path = it->path();
        visit(MakeAssetId(path, root), PathString(path));
        std::error_code error;
        it.increment(error);
        if (error) {
            // The library's own error for a failed step names no path. The entry just visited
            // is where the walk stopped: the sub-folder it could not enter, as a rule.
            throw fs::filesystem_error("cannot walk the asset folder past", path, error);
        }
    }
}

namespace {

// The path with "." parts, a name followed by "..", and a trailing separator taken out, without
// asking the file system: "Assets/./Sprites/" is "Assets/Sprites".
fs::path Tidy(const fs::path& path) {
    fs::path tidy = path.lexically_normal();
    if (tidy.has_relative_path() && !tidy.has_filename()) {
        tidy = tidy.parent_path();
    }
    return tidy;
}

}  // namespace

// Lexical, never following a link: a link is named by its own place in the tree, so a shared
// font linked in as Fonts/Roboto-Regular.ttf is "Fonts/Roboto-Regular" wherever it leads, and a
// link that leads nowhere or round in a loop still has a name (it then fails to load as a bad
// file does).
AssetId MakeAssetId(const fs::path& entryPath, const fs::path& root) {
    fs::path relative;
    if (entryPath.is_absolute() == root.is_absolute()) {
        relative = Tidy(entryPath).lexically_relative(Tidy(root));
    }
    if (relative.empty()) {
        // One absolute and one relative (an absolute kind folder replaces the root), or a root
        // that climbs out of the working folder: both from the working folder then.
        relative = Tidy(fs::absolute(entryPath)).lexically_relative(Tidy(fs::absolute(root)));
    }
    std::string id = PathString(relative.replace_extension());
    std::replace(id.begin(), id.end(), '\\', '/');
    return id;
}

void WalkedFolder::RethrowError() const {
    if (error) {
        std::rethrow_exception(error);
    }
}

WalkedFolder WalkEntries(const fs::path& root, const fs::path& folder) {
    WalkedFolder walked;
    try {
        WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& path) {
            walked.entries.push_back({id, path});
        });
    } catch (...) {
        walked.error = std::current_exception();
    }
    return walked;
}

std::vector<AssetEntry> WalkAndLoad(
    const fs::path& root, std::size_t count, const std::function<fs::path(std::size_t)>& folder,
    const std::function<void(const std::vector<AssetEntry>&)>& load) {
    std::vector<AssetEntry> entries;
    std::exception_ptr error;
    for (std::size_t i = 0; i < count && !error; ++i) {
        try {
            WalkedFolder walked = WalkEntries(root, folder(i));
            entries.insert(entries.end(), std::make_move_iterator(walked.entries.begin()),
                           std::make_move_iterator(walked.entries.end()));
            error = walked.error;
        } catch (...) {
            error = std::current_exception();
        }
    }
    load(entries);
    if (error) {
        std::rethrow_exception(error);
    }
    return entries;
}

std::vector<AssetEntry> WalkAndLoad(
    const fs::path& root, const fs::path& folder,
    const std::function<void(const std::vector<AssetEntry>&)>& load) {
    return WalkAndLoad(
        root, 1, [&folder](std::size_t) { return folder; }, load);
}

void ThrowIfStopped(LoadStop stop) {
    if (stop != nullptr && stop->load()) {
        throw LoadStopped();
    }
}
