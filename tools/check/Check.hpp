#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <vector>

#include <SFML/System/Vector2.hpp>
#include <string>

#include "content/AssetWalk.hpp"
#include "content/Files.hpp"
#include "scenes/Scene.hpp"
#include "tools/check/Finding.hpp"

struct CheckResult {
    std::vector<Finding> findings;  // sorted by file, line, column
    std::size_t fileCount = 0;      // files looked at, all kinds together
    // Every id that has a scene file, read as the game reads it (up to a fault, if any).
    std::map<AssetId, Scene> scenes;
};

// What one check keeps for the next: how each file decoded, by path, with the stamp of the file
// it was, so that a check after a few changes decodes only those.
struct CheckCache {
    struct Decoding {
        FileStamp stamp;
        bool ok = false;
        std::string reason;
        sf::Vector2u size;
        bool refused = false;
    };
    std::map<std::string, Decoding> decoded;
};

struct CheckOptions {
    CheckCache* cache = nullptr;
};

// Reads the asset tree at root the way the game would, with the folders of DefaultSettings, and
// reports everything that would stop, crash or mislead the game. Decodes every image, font and
// sound without opening a window or an audio device. Never throws for the tree's content.
CheckResult CheckAssetTree(const std::filesystem::path& root, const CheckOptions& options = {});
