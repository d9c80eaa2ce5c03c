/*
 * Drives one input through the reader and, if it is accepted, through index building and the
 * choice of visible sprites, so that a scene the reader lets pass must also hold up in the steps
 * after it.
 */
#include "fuzz/SceneFileInput.hpp"

#include <unordered_map>
#include <vector>

#include "play/Frame.hpp"
#include "scenes/Scene.hpp"
#include "scenes/SceneReader.hpp"

std::string ReadSceneBytes(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and length, so zero bytes inside the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // One text the scene may name, so that "mdFile" reaches a real string too.
    std::unordered_map<std::string, std::string> texts{{"Text/intro", "Once upon a moor"}};
    Scene scene;
    try {
        ReadScene(scene, "Scenes/fuzz", text, "Scenes/fuzz.json", texts);
    } catch (const SceneFileError& error) {
        return error.what();
    }
    const SceneIndex index = BuildSceneIndex(scene);
    std::vector<std::size_t> visible;
    for (bool hovered : {false, true}) {
        VisibleSpriteIndices(scene, index, std::vector<bool>(scene.buttons.size(), hovered),
                             visible);
    }
    return {};
}
