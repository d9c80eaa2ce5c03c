#include "assets/AssetWalk.hpp"

#include <algorithm>

namespace fs = std::filesystem;

void WalkAssetFolder(const fs::path& root, const fs::path& folder,
                     const std::function<void(const AssetId&, const std::string&)>& visit) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
        visit(MakeAssetId(entry.path(), root), entry.path().string());
    }
}

AssetId MakeAssetId(const fs::path& entryPath, const fs::path& root) {
    std::string id = fs::relative(entryPath, root).replace_extension().string();
    std::replace(id.begin(), id.end(), '\\', '/');
    return id;
}
