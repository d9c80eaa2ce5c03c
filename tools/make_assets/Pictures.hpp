#pragma once

#include <filesystem>

// Every picture of the game, written under the asset root (its Backgrounds/ and Sprites/).
void MakeBackgrounds(const std::filesystem::path& assetRoot);
void MakeSprites(const std::filesystem::path& assetRoot);
