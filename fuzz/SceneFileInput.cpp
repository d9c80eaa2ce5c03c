#include "fuzz/SceneFileInput.hpp"

#include <fstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "scenes/Scene.hpp"
#include "scenes/SceneLoader.hpp"

std::string LoadSceneBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            throw std::runtime_error("cannot write " + path);  // not the loader's fault: stop
        }
    }
    // One text the scene may name, so that "mdFile" reaches a real string too.
    std::unordered_map<std::string, std::string> texts{{"Text/intro", "Once upon a moor"}};
    Scene scene;
    try {
        LoadScene(scene, "Scenes/fuzz", path, texts);
    } catch (const SceneFileError& error) {
        return error.what();
    }
    const SceneIndex index = BuildSceneIndex(scene);
    std::vector<std::size_t> visible;
    for (bool hovered : {false, true}) {
        for (SceneButton& button : scene.buttons) {
            button.hovered = hovered;
        }
        VisibleSpriteIndices(scene, index, visible);
    }
    return {};
}
