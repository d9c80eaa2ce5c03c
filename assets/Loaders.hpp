#pragma once

// The per-kind loaders. Each walks root / folder (WalkAssetFolder) and loads every entry, files
// and sub-folders alike, under its AssetId, in walk order; a later file with the same id loads
// into the same entry. A file that does not load never stops the walk: SFML reports it on
// standard error and the entry stays as the table in each comment says. Walk errors throw
// std::filesystem::filesystem_error.

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "assets/AssetStore.hpp"

// textures[id].loadFromFile: a failed load leaves a new entry empty, an earlier image unchanged.
void LoadTextures(std::unordered_map<AssetId, sf::Texture>& textures,
                  const std::filesystem::path& root, const std::filesystem::path& folder);

// fonts[id].loadFromFile: a failed load leaves a font without a face, even over an earlier one.
void LoadFonts(std::unordered_map<AssetId, sf::Font>& fonts, const std::filesystem::path& root,
               const std::filesystem::path& folder);

// One buffer per entry, failed ones empty; afterwards each id's sound is bound to the buffer of
// the last entry with that id.
void LoadSounds(AudioStore& audio, const std::filesystem::path& root,
                const std::filesystem::path& folder);

// music[id].openFromFile: opened for streaming. A failed open, a folder or a special file leaves
// a stream that is not open and plays nothing, even over an earlier track with the same id.
void LoadMusic(AudioStore& audio, const std::filesystem::path& root,
               const std::filesystem::path& folder);

// The whole file, CR LF turned into LF. A file that cannot be opened (or a folder) adds nothing.
void LoadTexts(std::unordered_map<AssetId, std::string>& texts, const std::filesystem::path& root,
               const std::filesystem::path& folder);
