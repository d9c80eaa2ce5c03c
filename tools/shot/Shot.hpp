#pragma once

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Renderer.hpp"
#include "assets/AssetStore.hpp"
#include "play/DrawList.hpp"
#include "play/Session.hpp"
#include "scenes/Geometry.hpp"

// Scenes of an asset tree drawn as the game draws them: the game's store of the tree, a session
// on it and the game's renderer, into an image instead of the window. Loads no sound or track,
// so it opens no audio device; it needs OpenGL, so a display.
class SceneShots {
public:
    // Loads every asset of the tree at assetsDir as the game does, whatever the folder is called.
    // Throws std::runtime_error when assetsDir is not a folder, and whatever LoadAll throws.
    explicit SceneShots(const std::filesystem::path& assetsDir);
    SceneShots(const SceneShots&) = delete;
    SceneShots& operator=(const SceneShots&) = delete;

    // Whether the tree holds a scene file under id (not one an unknown id would name).
    bool HasScene(const std::string& id) const;
    // Every scene read from a file, by id.
    std::vector<std::string> SceneIds() const;

    // The frame of sceneId, as the game shows it when play starts there, with the hover state a
    // pointer at mouse gives (none hovered without one), in an image the size of the window.
    // Throws what Session::Compose throws.
    sf::Image Draw(const std::string& sceneId, const std::optional<Vec2i>& mouse);

private:
    AssetStore store_;
    Session session_;
    Renderer renderer_;
    DrawList frame_;
};
