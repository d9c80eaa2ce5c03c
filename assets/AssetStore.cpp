#include "assets/AssetStore.hpp"

#include <string>
#include <system_error>
#include <vector>

#include "assets/Loaders.hpp"
#include "content/Files.hpp"
#include "content/SceneLoader.hpp"

namespace fs = std::filesystem;

fs::path AssetRoot(const std::string& execLocation) {
    return PathOf(execLocation).remove_filename() / "Assets";
}

fs::path AssetRoot(int argc, char** argv) {
    return AssetRoot(argc > 0 && argv[0] != nullptr ? argv[0] : "");
}

std::string WhyNoAssetRoot(const std::string& execLocation) {
    std::error_code error;
    const fs::path root = AssetRoot(execLocation);
    if (fs::is_directory(root, error)) {
        return {};
    }
    const fs::path full = fs::absolute(root, error);
    const std::string looked = "no folder " + (error ? root : full).string() + ": ";
    const std::string name = fs::path(execLocation).filename().string();
    if (!fs::path(execLocation).has_parent_path()) {
        return looked + "the game reads the folder Assets beside the path it was started by, " +
               "and it was started by the bare name \"" + name +
               "\" (as a command found on PATH is), so it looked in the working folder; start " +
               "it by its full path in the folder that holds its Assets";
    }
    const bool link = fs::is_symlink(execLocation, error);
    return looked + "the game reads the folder Assets beside the path it was started by, \"" +
           execLocation + "\"" +
           (link ? ", which is a link: it looks beside the link, not beside the program the "
                   "link leads to; start the program by its own path, or put Assets beside "
                   "the link"
                 : "; put the game's Assets there");
}

void AssetStore::LoadAll(const Settings& settings) {
    LoadAll(AssetRoot(settings.at("ExecLocation")), settings);
}

void AssetStore::LoadAll(const fs::path& root, const Settings& settings, Audio withAudio,
                         LoadStop stop) {
    try {
        LoadFolders(root, settings, withAudio, stop);
    } catch (const LoadStopped&) {
        // Asked to end: the caller sees its own flag.
    }
}

void AssetStore::LoadFolders(const fs::path& root, const Settings& settings, Audio withAudio,
                             LoadStop stop) {
    // Consecutive folders of one kind load as one: sprites and backgrounds go through one
    // pipeline, so its workers do not wait for the sprites' last large image before starting on
    // the backgrounds. Loading stays as one folder after another would leave it: in walk order,
    // and a failed walk or a missing key stops after loading what comes before it.
    for (std::size_t first = 0; first < kKindFolderCount;) {
        ThrowIfStopped(stop);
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
            LoadKind(kind, root, count, folder, stop);
        }
        first += count;
    }
}

void AssetStore::LoadKind(AssetKind kind, const fs::path& root, std::size_t count,
                          const std::function<fs::path(std::size_t)>& folder, LoadStop stop) {
    using Entries = std::vector<AssetEntry>;
    switch (kind) {
        case AssetKind::kImage:
            WalkAndLoad(root, count, folder,
                        [&](const Entries& e) { LoadTextureEntries(textures, e, stop); });
            break;
        case AssetKind::kSound:
            // A walk that fails stops before the binding.
            BindSounds(audio, WalkAndLoad(root, count, folder, [&](const Entries& e) {
                           LoadSoundBuffers(audio, e, stop);
                       }));
            break;
        case AssetKind::kMusic:
            WalkAndLoad(root, count, folder,
                        [&](const Entries& e) { LoadMusicEntries(audio, e, stop); });
            break;
        case AssetKind::kFont:
            WalkAndLoad(root, count, folder,
                        [&](const Entries& e) { LoadFontEntries(fonts, e, stop); });
            break;
        case AssetKind::kText:
            WalkAndLoad(root, count, folder,
                        [&](const Entries& e) { LoadTextEntries(texts, e, stop); });
            break;
        case AssetKind::kScene:
            WalkAndLoad(root, count, folder,
                        [&](const Entries& e) { LoadSceneEntries(scenes, e, texts, stop); });
            break;
    }
}
