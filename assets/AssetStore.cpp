#include "assets/AssetStore.hpp"

#include <vector>

#include "assets/Loaders.hpp"
#include "assets/SceneLoader.hpp"

namespace fs = std::filesystem;

fs::path AssetRoot(const std::string& execLocation) {
    return fs::path(execLocation).remove_filename() / "Assets";
}

fs::path AssetRoot(int argc, char** argv) {
    return AssetRoot(argc > 0 && argv[0] != nullptr ? argv[0] : "");
}

void AssetStore::LoadSpritesAndBackgrounds(const fs::path& root, const Settings& settings) {
    // Both folders' images go through one pipeline, so its workers do not wait for the sprites'
    // last large image before starting on the backgrounds. Loading stays as the two calls of
    // LoadTextures would leave it: sprites then backgrounds in walk order, and a failed walk or
    // a missing key stops after loading what comes before it.
    const WalkedFolder sprites = WalkEntries(root, settings.at("SpritesDir"));
    WalkedFolder backgrounds;
    try {
        if (!sprites.error) {
            backgrounds = WalkEntries(root, settings.at("BackgroundsDir"));
        }
    } catch (...) {
        LoadTextureEntries(textures, sprites.entries);
        throw;
    }
    std::vector<AssetEntry> entries = sprites.entries;
    entries.insert(entries.end(), backgrounds.entries.begin(), backgrounds.entries.end());
    LoadTextureEntries(textures, entries);
    sprites.RethrowError();
    backgrounds.RethrowError();
}

void AssetStore::LoadAll(const Settings& settings) {
    LoadAll(AssetRoot(settings.at("ExecLocation")), settings);
}

void AssetStore::LoadAll(const fs::path& root, const Settings& settings, Audio withAudio) {
    LoadSpritesAndBackgrounds(root, settings);
    if (withAudio == Audio::kLoad) {
        LoadSounds(audio, root, settings.at("SoundsDir"));
        LoadMusic(audio, root, settings.at("MusicDir"));
    } else {
        for (const char* key : {"SoundsDir", "MusicDir"}) {
            WalkAssetFolder(root, settings.at(key), [](const AssetId&, const std::string&) {});
        }
    }
    LoadFonts(fonts, root, settings.at("FontsDir"));
    LoadTexts(texts, root, settings.at("TextDir"));
    LoadScenes(scenes, root, settings.at("ScenesDir"), texts);
}
