#include "tools/preview/TreeLoader.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "assets/Loaders.hpp"
#include "content/AssetKinds.hpp"
#include "content/Files.hpp"
#include "content/SceneLoader.hpp"

namespace fs = std::filesystem;

namespace {

// A folder's modification time changes with what is in it, which is its files' business.
FileStamp StampOfEntry(const std::string& path) {
    FileStamp stamp = StampOf(path);
    if (stamp.folder) {
        stamp = FileStamp{true, true, 0, 0, 0, 0, 0};
    }
    return stamp;
}

std::vector<AssetEntry> EntriesOf(const std::vector<AssetEntry>& entries,
                                  const std::set<AssetId>& ids) {
    std::vector<AssetEntry> chosen;
    for (const AssetEntry& entry : entries) {
        if (ids.count(entry.id)) {
            chosen.push_back(entry);
        }
    }
    return chosen;
}

std::string FolderOf(const fs::path& root, const std::string& folder) {
    std::string path = PathString(root / folder);
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

TreeLoader::TreeLoader(fs::path root, Settings settings) : settings_(std::move(settings)) {
    std::error_code error;
    root_ = fs::canonical(root, error);
    if (error) {
        root_ = fs::absolute(root);
    }
}

TreeUpdate TreeLoader::Update(AssetStore& store, bool everything,
                              const std::set<std::string>& touched, const AssetId& playingTrack,
                              const std::function<void()>& stopPlaying) {
    TreeUpdate update;
    std::map<std::string, std::set<AssetId>> affected;  // by kind
    std::set<AssetId> changedMusic;                     // whatever everything says
    std::set<std::string> changedFiles;
    for (const KindFolder& kind : kKindFolders) {
        const char* const key = kind.settingsKey;
        Kind fresh;
        fresh.walked = true;
        const std::string folder = settings_.at(key);
        const WalkedFolder walked = WalkEntries(root_, folder);
        for (const AssetEntry& entry : walked.entries) {
            fresh.entries.push_back(entry);
            fresh.stamps[entry.path] = StampOfEntry(entry.path);
        }
        const std::string where = FolderOf(root_, folder);
        problems_.erase(where);
        if (walked.error) {
            try {
                std::rethrow_exception(walked.error);
            } catch (const std::exception& error) {
                problems_[where] = error.what();
            }
        }
        Kind& old = kinds_[key];
        std::set<AssetId>& ids = affected[key];
        std::set<AssetId> changed;
        for (const AssetEntry& entry : fresh.entries) {
            const auto before = old.stamps.find(entry.path);
            if (!old.walked || before == old.stamps.end() ||
                before->second != fresh.stamps[entry.path] || touched.count(entry.path)) {
                changed.insert(entry.id);
            }
            if (everything || changed.count(entry.id)) {
                ids.insert(entry.id);
                changedFiles.insert(entry.path);
            }
        }
        for (const AssetEntry& entry : old.entries) {
            if (!fresh.stamps.count(entry.path)) {
                changed.insert(entry.id);
                ids.insert(entry.id);
                changedFiles.insert(entry.path);
            }
        }
        if (kind.kind == AssetKind::kMusic) {
            changedMusic = changed;
        }
        old = std::move(fresh);
    }

    // Sprites and backgrounds share one map, in that order.
    std::set<AssetId> textures = affected["SpritesDir"];
    textures.insert(affected["BackgroundsDir"].begin(), affected["BackgroundsDir"].end());
    if (!textures.empty()) {
        for (const AssetId& id : textures) {
            store.textures[id] = sf::Texture();  // as new: a failed load leaves it empty
        }
        std::vector<AssetEntry> entries = EntriesOf(kinds_["SpritesDir"].entries, textures);
        const std::vector<AssetEntry> backgrounds =
            EntriesOf(kinds_["BackgroundsDir"].entries, textures);
        entries.insert(entries.end(), backgrounds.begin(), backgrounds.end());
        LoadTextureEntries(store.textures, entries);
        update.textures = textures;
    }
    // Buffers move when their vector grows, leaving their sounds without: all of them again.
    if (!affected["SoundsDir"].empty()) {
        store.audio.sounds.clear();
        store.audio.soundBuffers.clear();
        LoadSoundEntries(store.audio, kinds_["SoundsDir"].entries);
        update.sounds = true;
    }
    if (!playingTrack.empty() && !changedMusic.count(playingTrack)) {
        affected["MusicDir"].erase(playingTrack);
    }
    if (const std::set<AssetId>& ids = affected["MusicDir"]; !ids.empty()) {
        if (ids.count(playingTrack) && stopPlaying) {
            stopPlaying();
        }
        for (const AssetId& id : ids) {
            store.audio.music.erase(id);
        }
        LoadMusicEntries(store.audio, EntriesOf(kinds_["MusicDir"].entries, ids));
        update.music = ids;
    }
    if (const std::set<AssetId>& ids = affected["FontsDir"]; !ids.empty()) {
        for (const AssetId& id : ids) {
            store.fonts[id] = sf::Font();
        }
        LoadFontEntries(store.fonts, EntriesOf(kinds_["FontsDir"].entries, ids));
        update.fonts = ids;
    }
    if (const std::set<AssetId>& ids = affected["TextDir"]; !ids.empty()) {
        for (const AssetId& id : ids) {
            store.texts.erase(id);
        }
        LoadTextEntries(store.texts, EntriesOf(kinds_["TextDir"].entries, ids));
        update.texts = ids;
    }
    // Scenes copy their texts while they are read.
    std::set<AssetId> scenes = affected["ScenesDir"];
    if (!update.texts.empty()) {
        for (const auto& [id, scene] : store.scenes) {
            for (const SceneTextBox& box : scene.textboxes) {
                if (update.texts.count(box.textId)) {
                    scenes.insert(id);
                }
            }
        }
    }
    ReadScenes(store, scenes, update);

    // Problems of files that are gone go with them.
    for (auto problem = problems_.begin(); problem != problems_.end();) {
        std::error_code error;
        problem = fs::exists(PathOf(problem->first), error) ? std::next(problem)
                                                            : problems_.erase(problem);
    }
    update.problems = problems_;
    for (const std::string& path : changedFiles) {
        update.files.push_back(PathString(PathOf(path).lexically_relative(root_)));
    }
    return update;
}

bool TreeLoader::HasScene(const AssetId& id) const {
    const auto scenes = kinds_.find("ScenesDir");
    return scenes != kinds_.end() &&
           std::any_of(scenes->second.entries.begin(), scenes->second.entries.end(),
                       [&id](const AssetEntry& entry) { return entry.id == id; });
}

void TreeLoader::ReadScenes(AssetStore& store, const std::set<AssetId>& ids, TreeUpdate& update) {
    // Each id's files in walk order, in one pass over the folder: a pass per id would make a
    // first load cost the square of the scenes.
    std::map<AssetId, std::vector<AssetEntry>> filesOf;
    for (const AssetEntry& entry : kinds_["ScenesDir"].entries) {
        if (ids.count(entry.id)) {
            filesOf[entry.id].push_back(entry);
        }
    }
    for (const AssetId& id : ids) {
        const std::vector<AssetEntry>& entries = filesOf[id];
        for (const AssetEntry& entry : entries) {
            problems_.erase(entry.path);
        }
        update.scenes.insert(id);
        Scene fresh;
        bool good = true;
        for (const AssetEntry& entry : entries) {
            try {
                LoadScene(fresh, id, entry.path, store.texts);
            } catch (const SceneFileError& error) {
                problems_[entry.path] = error.what();
                good = false;
                break;
            }
        }
        if (good) {
            const SceneIndex index = BuildSceneIndex(fresh);
            for (std::size_t t = 0; t < fresh.textboxes.size(); ++t) {
                if (index.textAnchor[t] == SceneIndex::npos) {
                    try {
                        ThrowSpriteNotFound(fresh.textboxes[t].spriteId);
                    } catch (const std::runtime_error& error) {
                        problems_[entries.back().path] = id + ": " + error.what();
                    }
                    good = false;
                    break;
                }
            }
        }
        if (good) {
            // Into the same entry: the game's current scene points at it.
            store.scenes[id] = std::move(fresh);
        }
    }
}
