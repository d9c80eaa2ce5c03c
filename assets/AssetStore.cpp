#include "assets/AssetStore.hpp"

#include "assets/KeepFreedMemory.hpp"
#include "assets/Loaders.hpp"
#include "assets/SceneLoader.hpp"

namespace fs = std::filesystem;

fs::path AssetRoot(const std::string& execLocation) {
    return fs::path(execLocation).remove_filename() / "Assets";
}

void AssetStore::LoadAll(const Settings& settings) {
    LoadAll(AssetRoot(settings.at("ExecLocation")), settings);
}

void AssetStore::LoadAll(const fs::path& root, const Settings& settings, Audio withAudio) {
    const KeepFreedMemory keep;
    LoadTextures(textures, root, settings.at("SpritesDir"));
    LoadTextures(textures, root, settings.at("BackgroundsDir"));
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
