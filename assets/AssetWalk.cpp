#include "assets/AssetWalk.hpp"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

void WalkAssetFolder(const fs::path& root, const fs::path& folder,
                     const std::function<void(const AssetId&, const std::string&)>& visit) {
    fs::recursive_directory_iterator it(root / folder);  // its error names the folder
    for (const fs::recursive_directory_iterator end; it != end;) {
        const fs::path path = it->path();
        visit(MakeAssetId(path, root), path.string());
        std::error_code error;
        it.increment(error);
        if (error) {
            // The library's own error for a failed step names no path. The entry just visited
            // is where the walk stopped: the sub-folder it could not enter, as a rule.
            throw fs::filesystem_error("cannot walk the asset folder past", path, error);
        }
    }
}

AssetId MakeAssetId(const fs::path& entryPath, const fs::path& root) {
    std::string id = fs::relative(entryPath, root).replace_extension().string();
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
