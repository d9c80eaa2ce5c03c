#include "content/SceneLoader.hpp"

#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "content/AssetWalk.hpp"
#include "content/Files.hpp"

bool LoadScene(Scene& scene, const std::string& id, const std::string& filePath,
               std::unordered_map<std::string, std::string>& texts) {
    std::ifstream file;
    if (!OpenTextFile(file, filePath)) {
        return false;
    }
    // As it is, line ends included: the reader's line and column count these bytes.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    ReadScene(scene, id, text, filePath, texts);
    return true;
}

void LoadSceneEntries(std::unordered_map<std::string, Scene>& scenes,
                      const std::vector<AssetEntry>& entries,
                      std::unordered_map<std::string, std::string>& texts, LoadStop stop) {
    for (const AssetEntry& entry : entries) {
        ThrowIfStopped(stop);
        try {
            LoadScene(scenes[entry.id], entry.id, entry.path, texts);
        } catch (const std::bad_alloc&) {
            // A scene read in part cannot be played: it stops the loading as a bad one does.
            throw std::runtime_error(entry.path + ": not enough memory to read this scene file");
        }
    }
}

void LoadScenes(std::unordered_map<std::string, Scene>& scenes, const std::filesystem::path& root,
                const std::filesystem::path& folder,
                std::unordered_map<std::string, std::string>& texts) {
    WalkAndLoad(root, folder, [&](const std::vector<AssetEntry>& entries) {
        LoadSceneEntries(scenes, entries, texts);
    });
}
