/*
 * Finds the asset root beside the program, and fills or empties the store one kind at a time.
 * LoadAll runs LoadFolders, which walks the folders of each kind and passes their entries to the
 * loaders, mostly through LoadEntries. A stop request travels up as LoadStopped and ends in
 * LoadAll. Texts must be in the store before scenes, whose loader is given them.
 */
#include "assets/AssetStore.hpp"

#include <string>
#include <system_error>
#include <vector>

#include "assets/Loaders.hpp"
#include "content/Files.hpp"
#include "content/SceneLoader.hpp"

namespace fs = std::filesystem;

fs::path AssetRoot(const std::string& execLocation) {
    // The program's own name is replaced: bin/game gives bin/Assets, and a bare game gives Assets,
    // which is relative to the working folder.
    return PathOf(execLocation).remove_filename() / "Assets";
}

fs::path AssetRoot(int argc, char** argv) {
    return AssetRoot(argc > 0 && argv[0] != nullptr ? argv[0] : "");
}

std::string WhyNoAssetRoot(const std::string& execLocation) {
    std::error_code error;
    const fs::path root = AssetRoot(execLocation);
    // With an error_code, a check that fails counts as no folder instead of throwing while another
    // error is being explained.
    if (fs::is_directory(root, error)) {
        return {};
    }
    const fs::path full = fs::absolute(root, error);
    // Falls back on the root as built when no absolute path can be had.
    const std::string looked = "no folder " + (error ? root : full).string() + ": ";
    const std::string name = fs::path(execLocation).filename().string();
    if (!fs::path(execLocation).has_parent_path()) {
        return looked + "the game reads the folder Assets beside the path it was started by, " +
               "and it was started by the bare name \"" + name +
               "\" (as a command found on PATH is), so it looked in the working folder; start " +
               "it by its full path in the folder that holds its Assets";
    }
    // A failed check yields false and so the plain wording, without the advice about links.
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
                         LoadStop stop, const KindLoaded& loaded) {
    try {
        // Only LoadStopped is caught below; a failed walk, a missing key or a bad scene file still
        // reaches the caller.
        LoadFolders(root, settings, withAudio, stop, loaded);
    } catch (const LoadStopped&) {
        // Asked to end: the caller sees its own flag.
    }
}

void AssetStore::LoadFolders(const fs::path& root, const Settings& settings, Audio withAudio,
                             LoadStop stop, const KindLoaded& loaded) {
    // The folders of one kind load as one: sprites and backgrounds go through one pipeline, so
    // its workers do not wait for the sprites' last large image before starting on the
    // backgrounds. Loading stays as one folder after another would leave it: in walk order, and
    // a failed walk or a missing key stops after loading what comes before it.
    using Entries = std::vector<AssetEntry>;
    for (const AssetKind kind : kKinds) {
        ThrowIfStopped(stop);
        const KindRows rows = RowsOf(kind);
        // Here i counts within the kind: for rows 2 up to 5, count is 3 and i = 0 reads row 2. The
        // setting is read when the folder is asked for, so a missing key throws then, not up
        // front.
        const auto folder = [&](std::size_t i) {
            return PathOf(settings.at(kKindFolders[rows.first + i].settingsKey));
        };
        const std::size_t count = rows.end - rows.first;
        if (RulesOf(kind).audio && withAudio == Audio::kWalkOnly) {
            // No sound or track made: nothing opens the audio device.
            WalkAndLoad(root, count, folder, [](const Entries&) {});
        } else if (kind == AssetKind::kSound) {
            // A walk that fails stops before the binding.
            BindSounds(audio, WalkAndLoad(root, count, folder, [&](const Entries& e) {
                           // Loads buffers only. Sounds keep the addresses of their buffers, so
                           // binding waits until the walk has returned with all of them in place.
                           LoadSoundBuffers(audio, e, stop);
                       }));
        } else {
            WalkAndLoad(root, count, folder, [&](const Entries& e) { LoadEntries(kind, e, stop); });
        }
        // A stop or a failure throws past this point, so a kind loaded in part is not announced.
        // The test is needed because calling an empty std::function throws.
        if (loaded) {
            loaded(kind);
        }
    }
}

void AssetStore::LoadEntries(AssetKind kind, const std::vector<AssetEntry>& entries,
                             LoadStop stop) {
    switch (kind) {
        case AssetKind::kImage:
            LoadTextureEntries(textures, entries, stop);
            break;
        case AssetKind::kSound:
            LoadSoundBuffers(audio, entries, stop);
            // Comes after the buffers, which the sounds are bound to by address.
            BindSounds(audio, entries);
            break;
        case AssetKind::kMusic:
            LoadMusicEntries(audio, entries, stop);
            break;
        case AssetKind::kFont:
            LoadFontEntries(fonts, entries, stop);
            break;
        case AssetKind::kText:
            LoadTextEntries(texts, entries, stop);
            break;
        case AssetKind::kScene:
            // Reads texts too, so a caller reloading both kinds has to load the texts first.
            LoadSceneEntries(scenes, entries, texts, stop);
            break;
    }
}

void AssetStore::Forget(AssetKind kind, const std::set<AssetId>& ids) {
    switch (kind) {
        case AssetKind::kImage:
            for (const AssetId& id : ids) {
                // Assigning keeps the map's node, so pointers to the texture stay valid, where
                // erase would leave them dangling. An id not yet in the map gains an empty
                // texture.
                textures[id] = sf::Texture();  // as new: a failed load leaves it empty
            }
            break;
        case AssetKind::kSound:
            // The sounds go before the buffers they point into. Both are cleared whole, as buffers
            // are held by position and not by id.
            audio.sounds.clear();
            audio.soundBuffers.clear();
            break;
        case AssetKind::kMusic:
            for (const AssetId& id : ids) {
                audio.music.erase(id);
            }
            break;
        case AssetKind::kFont:
            for (const AssetId& id : ids) {
                // Emptied in place like the textures, for the texts that point to the font.
                fonts[id] = sf::Font();
            }
            break;
        case AssetKind::kText:
            for (const AssetId& id : ids) {
                texts.erase(id);
            }
            break;
        case AssetKind::kScene:
            for (const AssetId& id : ids) {
                // The Scene object stays at its address and only its content is reset, so a
                // pointer to the current scene still holds.
                scenes[id] = Scene();
            }
            break;
    }
}
