#include "assets/AssetStore.hpp"

#include "assets/KeepFreedMemory.hpp"
#include "assets/Loaders.hpp"
#include "scenes/SceneLoader.hpp"

namespace fs = std::filesystem;

fs::path AssetRoot(const std::string& execLocation) {
    return fs::path(execLocation).remove_filename() / "Assets";
}

void AssetStore::LoadAll(const Settings& settings) {
    const fs::path root = AssetRoot(settings.at("ExecLocation"));
    const KeepFreedMemory keep;
    LoadTextures(textures, root, settings.at("SpritesDir"));
    LoadTextures(textures, root, settings.at("BackgroundsDir"));
    LoadSounds(audio, root, settings.at("SoundsDir"));
    LoadMusic(audio, root, settings.at("MusicDir"));
    LoadFonts(fonts, root, settings.at("FontsDir"));
    LoadTexts(texts, root, settings.at("TextDir"));
    LoadScenes(scenes, root, settings.at("ScenesDir"), texts);
}
