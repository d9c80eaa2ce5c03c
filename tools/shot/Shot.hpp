#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.hpp"
#include "app/Settings.hpp"

// Settings under which an Application reads the asset tree at assetsDir. The game looks only for
// a folder named "Assets" beside its program, so a tree by any other name is reached through a
// link named Assets in a temporary folder, removed again with this object.
class GameRoot {
public:
    // Throws std::runtime_error when assetsDir is not a folder.
    explicit GameRoot(const std::filesystem::path& assetsDir);
    ~GameRoot();
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

    Settings GameSettings() const;

private:
    std::filesystem::path execLocation_;  // a program path whose folder holds Assets
    std::filesystem::path linkFolder_;    // the temporary folder, if one was needed
};

// Whether the store holds a scene read from a file under id (not one an unknown id made).
bool HasScene(const AssetStore& assets, const std::string& id);

// Every scene read from a file, by id.
std::vector<std::string> SceneIds(const AssetStore& assets);

// Makes sceneId current (Application::ShowScene), sets hover from mouse when given, and draws a
// frame with the game's own DrawScene into an image the size of the window. Throws what
// DrawScene throws.
sf::Image DrawSceneImage(Application& app, const std::string& sceneId,
                         const std::optional<sf::Vector2i>& mouse);
