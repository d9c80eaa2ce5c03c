#pragma once

// What SFML itself needs to load an asset tree: every file handed to the library's own loader,
// one after the other, with nothing of the game around it. The floor the game's loading and
// start-up are measured against.

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "content/AssetKinds.hpp"

struct PackFile {
    AssetKind kind;
    std::string path;
};

// The files of an asset root in the order the game loads them: the kind folders of the default
// settings in loading order, each walked as the game walks it; folders left out.
std::vector<PackFile> ListPack(const std::filesystem::path& root);

// Everything loaded, alive until destroyed, as the game keeps its assets. Deques, because SFML's
// resources have no move: a growing vector would copy every texture and buffer it holds.
struct FloorStore {
    std::deque<sf::Texture> textures;
    std::deque<sf::SoundBuffer> sounds;
    std::deque<sf::Music> music;
    std::deque<sf::Font> fonts;
    std::deque<std::string> texts;
};

// Loads every file serially with the plain SFML loader of its kind (an ifstream read for text
// and scene files, which go into texts).
void LoadSerially(const std::vector<PackFile>& files, FloorStore& store);

// Reads every file once, so that whichever of the game and the floor runs first does not pay
// for the disk.
void WarmFileCache(const std::vector<PackFile>& files);
