#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.hpp"

// What a tool hands the game to read the asset tree at assetsDir, whatever its name: no trace
// lines, no audio. Throws std::runtime_error when assetsDir is not a folder.
AppEnvironment ToolEnvironment(const std::filesystem::path& assetsDir);

// Whether the store holds a scene read from a file under id (not one an unknown id made).
bool HasScene(const AssetStore& assets, const std::string& id);

// Every scene read from a file, by id.
std::vector<std::string> SceneIds(const AssetStore& assets);

// Makes sceneId current (Application::ShowScene), sets hover from mouse when given, and draws a
// frame with the game's own DrawScene into an image the size of the window. Throws what
// DrawScene throws.
sf::Image DrawSceneImage(Application& app, const std::string& sceneId,
                         const std::optional<sf::Vector2i>& mouse);
