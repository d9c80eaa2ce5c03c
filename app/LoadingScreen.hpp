#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <filesystem>

// Shows "Backgrounds/loading.png" of the asset root stretched over the whole window, until the
// first frame replaces it. A missing or unreadable image shows white (SFML says why on its error
// output); a FIFO or a folder there is not opened, as it would block the start.
void ShowLoadingScreen(sf::RenderWindow& window, const std::filesystem::path& assetRoot);
