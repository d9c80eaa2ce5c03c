#include "assets/AssetStore.hpp"

#include <vector>

#include "assets/Files.hpp"
#include "assets/Loaders.hpp"
#include "assets/SceneLoader.hpp"

namespace fs = std::filesystem;

fs::path AssetRoot(const std::string& execLocation) {
    return PathOf(execLocation).remove_filename() / "Assets";
}

fs::path AssetRoot(int argc, char** argv) {
    return AssetRoot(argc > 0 && argv[0] != nullptr ? argv[0] : "");
}

void AssetStore::LoadAll(const Settings& settings) {
    LoadAll(AssetRoot(settings.at("ExecLocation")), settings);
}

void AssetStore::LoadAll(const fs::path& root, const Settings& settings, Audio withAudio) {
    // Consecutive folders of one kind load as one: sprites and backgrounds go through one
    // pipeline, so its workers do not wait for the sprites' last large image before starting on
    // the backgrounds. Loading stays as one folder after another would leave it: in walk order,
    // and a failed walk or a missing key stops after loading what comes before it.
    for (std::size_t first = 0; first < kKindFolderCount;) {
        const AssetKind kind = kKindFolders[first].kind;
        std::size_t count = 1;
        while (first + count < kKindFolderCount && kKindFolders[first + count].kind == kind) {
            ++count;
        }
        const auto folder = [&](std::size_t i) {
            return PathOf(settings.at(kKindFolders[first + i].settingsKey));
        };
        const bool sound = kind == AssetKind::kSound || kind == AssetKind::kMusic;
        if (sound && withAudio == Audio::kWalkOnly) {
            // No sound or track made: nothing opens the audio device.
            WalkAndLoad(root, count, folder, [](const std::vector<AssetEntry>&) {});
        } else {
            LoadKind(kind, root, count, folder);
        }
        first += count;
    }
}

void AssetStore::LoadKind(AssetKind kind, const fs::path& root, std::size_t count,
                          const std::function<fs::path(std::size_t)>& folder) {
    using Entries = std::vector<AssetEntry>;
    switch (kind) {
        case AssetKind::kImage:
            WalkAndLoad(root, count, folder,
                        [&](const Entries& e) { LoadTextureEntries(textures, e); });
            break;
        case AssetKind::kSound:
            // A walk that fails stops before the binding.
            BindSounds(audio, WalkAndLoad(root, count, folder,
                                          [&](const Entries& e) { LoadSoundBuffers(audio, e); }));
            break;
        case AssetKind::kMusic:
            WalkAndLoad(root, count, folder, [&](const Entries& e) { LoadMusicEntries(audio, e); });
            break;
        case AssetKind::kFont:
            WalkAndLoad(root, count, folder, [&](const Entries& e) { LoadFontEntries(fonts, e); });
            break;
        case AssetKind::kText:
            WalkAndLoad(root, count, folder, [&](const Entries& e) { LoadTextEntries(texts, e); });
            break;
        case AssetKind::kScene:
            WalkAndLoad(root, count, folder,
                        [&](const Entries& e) { LoadSceneEntries(scenes, e, texts); });
            break;
    }
}
