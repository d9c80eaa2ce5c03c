/*
 * Reads scenes from text files into a map keyed by asset id. LoadScenes sends each file the folder
 * walk reports to LoadScene, which reads the whole text and passes it to ReadScene with the
 * caller's one texts map.
 */
#include "assets/SceneLoader.hpp"

#include <fstream>
#include <iterator>

#include "assets/AssetWalk.hpp"
#include "assets/Files.hpp"

bool LoadScene(Scene& scene, const std::string& id, const std::string& filePath,
               std::unordered_map<std::string, std::string>& texts) {
    std::ifstream file;
    // A file that does not open returns before ReadScene, leaving scene and texts untouched.
    if (!OpenTextFile(file, filePath)) {
        return false;
    }
    // As it is, line ends included: the reader's line and column count these bytes.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    ReadScene(scene, id, text, filePath, texts);
    return true;
}

void LoadScenes(std::unordered_map<std::string, Scene>& scenes, const std::filesystem::path& root,
                const std::filesystem::path& folder,
                std::unordered_map<std::string, std::string>& texts) {
    WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& filePath) {
        LoadScene(scenes[id], id, filePath, texts);
    });
}
