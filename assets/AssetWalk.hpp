#pragma once

#include <filesystem>
#include <functional>
#include <string>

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

// The identifier of an entry: relative to root after both are made weakly canonical (so a link
// is named by where it leads), last extension removed, backslashes turned into "/".
AssetId MakeAssetId(const std::filesystem::path& entryPath, const std::filesystem::path& root);
