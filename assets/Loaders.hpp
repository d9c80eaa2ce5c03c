#pragma once

// The per-kind loaders. Each walks root / folder (WalkAndLoad) and loads every entry, files and
// sub-folders alike, under its AssetId, in walk order; a later file with the same id loads into
// the same entry. A file that does not load never stops the walk: the line SFML's loader prints
// for it goes to SFML's error stream, and the entry stays as the comment of each says. A
// sub-folder of the images or fonts folder fails there as SFML fails on one, with its own line;
// one of the sounds or music folder fails without a line (SFML would never end on it). Walk
// errors throw std::filesystem::filesystem_error, after what was walked is loaded. Each
// Load...Entries does the loading part alone, over entries of a walk in walk order.
// Files are read with the game's checks (MediaFiles.hpp): what cannot work fails at once, before
// it is decoded or opened, with a line in SFML's own form naming the file and the reason. So does
// a file whose loading runs out of memory: only that file's load fails.
// Each Load...Entries looks at its stop request (LoadStop) before each entry and throws
// LoadStopped once it is set; what a worker decoded for a later entry is dropped.

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/AssetStore.hpp"

// textures[id].loadFromFile: a failed load leaves a new entry empty, an earlier image unchanged.
void LoadTextures(std::unordered_map<AssetId, sf::Texture>& textures,
                  const std::filesystem::path& root, const std::filesystem::path& folder);
void LoadTextureEntries(std::unordered_map<AssetId, sf::Texture>& textures,
                        const std::vector<AssetEntry>& entries, LoadStop stop = nullptr);

// fonts[id].loadFromFile: a failed load leaves a font without a face, even over an earlier one.
void LoadFonts(std::unordered_map<AssetId, sf::Font>& fonts, const std::filesystem::path& root,
               const std::filesystem::path& folder);
void LoadFontEntries(std::unordered_map<AssetId, sf::Font>& fonts,
                     const std::vector<AssetEntry>& entries, LoadStop stop = nullptr);

// One buffer per entry, failed ones empty; afterwards each id's sound is bound to the buffer of
// the last entry with that id (not when the walk fails). Appending buffers may move the earlier
// ones, whose sounds then lose them: load every sound in one call.
void LoadSounds(AudioStore& audio, const std::filesystem::path& root,
                const std::filesystem::path& folder);
void LoadSoundEntries(AudioStore& audio, const std::vector<AssetEntry>& entries);
// LoadSoundEntries without the binding, for a walk that failed.
void LoadSoundBuffers(AudioStore& audio, const std::vector<AssetEntry>& entries,
                      LoadStop stop = nullptr);
void BindSounds(AudioStore& audio, const std::vector<AssetEntry>& entries);

// music[id].openFromFile: opened for streaming. A failed open, a folder or a special file leaves
// a stream that is not open and plays nothing, even over an earlier track with the same id.
void LoadMusic(AudioStore& audio, const std::filesystem::path& root,
               const std::filesystem::path& folder);
void LoadMusicEntries(AudioStore& audio, const std::vector<AssetEntry>& entries,
                      LoadStop stop = nullptr);

// The whole file, CR LF turned into LF, without a leading UTF-8 byte-order mark. A file that
// cannot be opened (or a folder) adds nothing.
void LoadTexts(std::unordered_map<AssetId, std::string>& texts, const std::filesystem::path& root,
               const std::filesystem::path& folder);
void LoadTextEntries(std::unordered_map<AssetId, std::string>& texts,
                     const std::vector<AssetEntry>& entries, LoadStop stop = nullptr);

// What the process asks to be done while textures load, on the loading thread: begin before a
// load's first texture is made, afterTexture after each, end after its last. Where a process's
// allocator policy acts on the memory textures take (the game's: app/HugePageHeap.hpp). Unset
// ones do nothing.
struct TextureLoadHooks {
    void (*begin)() = nullptr;
    void (*afterTexture)() = nullptr;
    void (*end)() = nullptr;
};
// Sets them for every later texture load of the process; call before loading starts.
void SetTextureLoadHooks(const TextureLoadHooks& hooks);
