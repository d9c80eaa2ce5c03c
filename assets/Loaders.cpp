#include "assets/Loaders.hpp"

#include <fstream>
#include <vector>

#include "assets/Files.hpp"

namespace fs = std::filesystem;

void LoadTextures(std::unordered_map<AssetId, sf::Texture>& textures, const fs::path& root,
                  const fs::path& folder) {
    WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& filePath) {
        sf::Texture& texture = textures[id];
        if (!IsFolder(filePath)) {
            texture.loadFromFile(filePath);  // a folder fails like a bad file: entry unchanged
        }
    });
}

void LoadFonts(std::unordered_map<AssetId, sf::Font>& fonts, const fs::path& root,
               const fs::path& folder) {
    WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& filePath) {
        sf::Font& font = fonts[id];
        if (IsFolder(filePath)) {
            font = sf::Font();  // as a failed load: no face, even over an earlier font
        } else {
            font.loadFromFile(filePath);
        }
    });
}

void LoadSounds(AudioStore& audio, const fs::path& root, const fs::path& folder) {
    std::vector<AssetId> ids;
    WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& filePath) {
        audio.soundBuffers.emplace_back();
        ids.push_back(id);
        if (!IsFolder(filePath)) {
            audio.soundBuffers.back().loadFromFile(filePath);  // a folder stays an empty buffer
        }
    });
    // Bind only now: until the walk ends the vector may reallocate.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        audio.sounds[ids[i]].setBuffer(audio.soundBuffers[i]);
    }
}

void LoadMusic(AudioStore& audio, const fs::path& root, const fs::path& folder) {
    WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& filePath) {
        sf::Music& music = audio.music[id];
        if (!IsFolder(filePath)) {
            music.openFromFile(filePath);  // a folder leaves the stream unopened
        }
    });
}

void LoadTexts(std::unordered_map<AssetId, std::string>& texts, const fs::path& root,
               const fs::path& folder) {
    WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& filePath) {
        std::ifstream file;
        if (OpenTextFile(file, filePath)) {
            texts[id] = ReadWholeText(file);
        }
    });
}
