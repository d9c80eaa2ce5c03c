/*
 * Builds one flat list of an asset tree's files, each tagged with its kind, and runs through that
 * list either to load the files or merely to read them. The kind set by ListPack picks the loader
 * in LoadSerially, while WarmFileCache ignores it and keeps no data.
 */
#include "bench/Floor.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "content/Files.hpp"
#include "content/Settings.hpp"

namespace fs = std::filesystem;

std::vector<PackFile> ListPack(const fs::path& root) {
    const Settings settings = DefaultSettings();
    std::vector<PackFile> files;
    for (const KindFolder& folder : kKindFolders) {
        WalkAssetFolder(root, settings.at(folder.settingsKey),
                        [&](const AssetId&, const std::string& path) {
                            if (!IsFolder(path)) {
                                files.push_back({folder.kind, path});
                            }
                        });
    }
    return files;
}

void LoadSerially(const std::vector<PackFile>& files, FloorStore& store) {
    for (const PackFile& file : files) {
        switch (file.kind) {
            case AssetKind::kImage:
                store.textures.emplace_back().loadFromFile(file.path);
                break;
            case AssetKind::kSound:
                store.sounds.emplace_back().loadFromFile(file.path);
                break;
            case AssetKind::kMusic:
                // Opening reads only what streaming needs; SFML decodes the samples during
                // playback, so music costs far less here than a sound of equal length.
                store.music.emplace_back().openFromFile(file.path);
                break;
            case AssetKind::kFont:
                store.fonts.emplace_back().loadFromFile(file.path);
                break;
            case AssetKind::kText:
            case AssetKind::kScene: {
                // Scenes are kept as raw bytes like texts, with no JSON parsing; a file that
                // cannot be opened adds an empty string.
                std::ifstream in(file.path, std::ios::binary);
                store.texts.emplace_back(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
                break;
            }
        }
    }
}

void WarmFileCache(const std::vector<PackFile>& files) {
    std::vector<char> buffer(1 << 16);
    for (const PackFile& file : files) {
        std::ifstream in(file.path, std::ios::binary);
        // A short read ends the loop after its bytes have arrived: 100000 bytes come as 65536,
        // then 34464.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
        }
    }
}
