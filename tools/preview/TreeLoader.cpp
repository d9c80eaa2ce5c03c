/*
 * Finds what changed in an asset tree by comparing each walk with the one before, and loads just
 * that into a store. Update first walks the folders and gathers the ids to load, then goes through
 * the kinds in loading order, with Reload serving all but scenes, which ReadScenes builds aside
 * and checks first. The last walk (folders_) and the standing problems (problems_) carry over
 * between updates, so EntriesOf and HasScene answer for the tree as last updated.
 */
#include "tools/preview/TreeLoader.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "content/AssetKinds.hpp"
#include "content/Files.hpp"
#include "content/SceneLoader.hpp"

namespace fs = std::filesystem;

namespace {

// A folder's modification time changes with what is in it, which is its files' business.
FileStamp StampOfEntry(const std::string& path) {
    FileStamp stamp = StampOf(path);
    if (stamp.folder) {
        // One fixed stamp for all folders: an entry that stays a folder never counts as changed by
        // its stamp, while one that turns from file to folder does.
        stamp = FileStamp{true, true, 0, 0, 0, 0, 0};
    }
    return stamp;
}

// Keeps the walk order, which decides how several files of one id are loaded.
std::vector<AssetEntry> EntriesWithIds(const std::vector<AssetEntry>& entries,
                                       const std::set<AssetId>& ids) {
    std::vector<AssetEntry> chosen;
    for (const AssetEntry& entry : entries) {
        if (ids.count(entry.id)) {
            chosen.push_back(entry);
        }
    }
    return chosen;
}

// Makes the key a folder's problem is stored under. Trailing slashes go, so "Assets/Scenes/" and
// "Assets/Scenes" under one root give the same key; a lone "/" stays.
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
    // canonical fails on a path that does not exist; absolute does not need it to, but resolves no
    // links.
    if (error) {
        root_ = fs::absolute(root);
    }
}

// Both sets are needed when everything is asked for: with files a and b of which only b changed,
// affected holds both and changed only b. That difference is what spares an unchanged track that
// is playing.
TreeUpdate TreeLoader::Update(AssetStore& store, bool everything,
                              const std::set<std::string>& touched, const AssetId& playingTrack,
                              const std::function<void()>& stopPlaying) {
    TreeUpdate update;
    std::array<std::set<AssetId>, kKindCount> affected;  // to load again, by kind
    std::array<std::set<AssetId>, kKindCount> changed;   // whatever everything says, by kind
    std::set<std::string> changedFiles;
    for (std::size_t row = 0; row < kKindFolderCount; ++row) {
        const std::size_t kind = IndexOf(kKindFolders[row].kind);
        Kind fresh;
        fresh.walked = true;
        const std::string folder = settings_.at(kKindFolders[row].settingsKey);
        const WalkedFolder walked = WalkEntries(root_, folder);
        for (const AssetEntry& entry : walked.entries) {
            fresh.entries.push_back(entry);
            // Taken before the file is read further down, so a write in between that alters the
            // stamp shows as a change at the next update.
            fresh.stamps[entry.path] = StampOfEntry(entry.path);
        }
        const std::string where = FolderOf(root_, folder);
        // Cleared first, so a folder that can be walked again loses its old problem.
        problems_.erase(where);
        if (walked.error) {
            try {
                std::rethrow_exception(walked.error);
            } catch (const std::exception& error) {
                problems_[where] = error.what();
            }
        }
        Kind& old = folders_[row];
        // Shared by all rows of one kind, while the last walk is kept for each row.
        std::set<AssetId>& ids = affected[kind];
        for (const AssetEntry& entry : fresh.entries) {
            const auto before = old.stamps.find(entry.path);
            if (!old.walked || before == old.stamps.end() ||
                before->second != fresh.stamps[entry.path] || touched.count(entry.path)) {
                changed[kind].insert(entry.id);
            }
            if (everything || changed[kind].count(entry.id)) {
                ids.insert(entry.id);
                changedFiles.insert(entry.path);
            }
        }
        // An entry that is gone still puts its id up for loading: if "x.json~" is deleted, x is
        // read again from "x.json" alone; with no file left, x ends up empty.
        for (const AssetEntry& entry : old.entries) {
            if (!fresh.stamps.count(entry.path)) {
                changed[kind].insert(entry.id);
                ids.insert(entry.id);
                changedFiles.insert(entry.path);
            }
        }
        // Replaced only after both comparisons, and before the loading below, which takes its
        // entries from folders_.
        old = std::move(fresh);
    }

    // In loading order: what a kind reads from an earlier one is up to date.
    for (const AssetKind kind : kKinds) {
        std::set<AssetId>& ids = affected[IndexOf(kind)];
        if (RulesOf(kind).stopsPlaying && !playingTrack.empty()) {
            if (!changed[IndexOf(kind)].count(playingTrack)) {
                ids.erase(playingTrack);  // opening it again would start it over
            } else if (ids.count(playingTrack) && stopPlaying) {
                stopPlaying();
            }
        }
        switch (kind) {
            case AssetKind::kImage:
                update.textures = Reload(store, kind, ids);
                break;
            case AssetKind::kSound:
                update.sounds = !Reload(store, kind, ids).empty();
                break;
            case AssetKind::kMusic:
                update.music = Reload(store, kind, ids);
                break;
            case AssetKind::kFont:
                update.fonts = Reload(store, kind, ids);
                break;
            case AssetKind::kText:
                update.texts = Reload(store, kind, ids);
                break;
            case AssetKind::kScene:
                // Scenes copy their texts while they are read.
                if (!update.texts.empty()) {
                    // A scene can be read again with its own file untouched: when text "greet"
                    // changes, each stored scene with a box of that textId joins ids, but its file
                    // is not added to update.files.
                    for (const auto& [id, scene] : store.scenes) {
                        for (const SceneTextBox& box : scene.textboxes) {
                            if (update.texts.count(box.textId)) {
                                ids.insert(id);
                            }
                        }
                    }
                }
                ReadScenes(store, ids, update);
                break;
        }
    }

    // Problems of files that are gone go with them.
    for (auto problem = problems_.begin(); problem != problems_.end();) {
        // With an error code, exists returns false instead of throwing, so a path that cannot be
        // looked up loses its problem as well. erase returns the next position, hence no increment
        // in the loop header.
        std::error_code error;
        problem = fs::exists(PathOf(problem->first), error) ? std::next(problem)
                                                            : problems_.erase(problem);
    }
    update.problems = problems_;
    // The set names a file once and in order; with root "/t", "/t/Assets/a.png" is listed as
    // "Assets/a.png".
    for (const std::string& path : changedFiles) {
        update.files.push_back(PathString(PathOf(path).lexically_relative(root_)));
    }
    return update;
}

bool TreeUpdate::Reloaded(AssetKind kind, const AssetId& id) const {
    switch (kind) {
        case AssetKind::kImage:
            return textures.count(id) > 0;
        case AssetKind::kSound:
            return sounds;
        case AssetKind::kMusic:
            return music.count(id) > 0;
        case AssetKind::kFont:
            return fonts.count(id) > 0;
        case AssetKind::kText:
            return texts.count(id) > 0;
        case AssetKind::kScene:
            return scenes.count(id) > 0;
    }
    return false;
}

std::vector<AssetEntry> TreeLoader::EntriesOf(AssetKind kind) const {
    std::vector<AssetEntry> entries;
    const KindRows rows = RowsOf(kind);
    for (std::size_t row = rows.first; row < rows.end; ++row) {
        entries.insert(entries.end(), folders_[row].entries.begin(), folders_[row].entries.end());
    }
    return entries;
}

std::set<AssetId> TreeLoader::Reload(AssetStore& store, AssetKind kind,
                                     const std::set<AssetId>& ids) const {
    // With nothing to load the store is not touched, even for a kind that reloads whole.
    if (ids.empty()) {
        return ids;
    }
    std::vector<AssetEntry> entries = EntriesOf(kind);
    if (!RulesOf(kind).reloadsWhole) {
        entries = EntriesWithIds(entries, ids);
    }
    // Forgetting comes first, or it would drop what was just loaded. An id whose files are gone
    // has no entries to load, so it stays forgotten, yet is among the ids returned.
    store.Forget(kind, ids);
    store.LoadEntries(kind, entries);
    return ids;
}

// Asks the last walk and not the store, where a deleted scene still has an entry, though an empty
// one. A scene whose file does not read counts as there.
bool TreeLoader::HasScene(const AssetId& id) const {
    const std::vector<AssetEntry> scenes = EntriesOf(AssetKind::kScene);
    return std::any_of(scenes.begin(), scenes.end(),
                       [&id](const AssetEntry& entry) { return entry.id == id; });
}

void TreeLoader::ReadScenes(AssetStore& store, const std::set<AssetId>& ids, TreeUpdate& update) {
    // Each id's files in walk order, in one pass over the folder: a pass per id would make a
    // first load cost the square of the scenes.
    std::map<AssetId, std::vector<AssetEntry>> filesOf;
    for (const AssetEntry& entry : EntriesOf(AssetKind::kScene)) {
        if (ids.count(entry.id)) {
            filesOf[entry.id].push_back(entry);
        }
    }
    for (const AssetId& id : ids) {
        // An id without files gets an empty list here, so both checks pass and a blank Scene
        // replaces the old one.
        const std::vector<AssetEntry>& entries = filesOf[id];
        for (const AssetEntry& entry : entries) {
            // All the id's files are cleared before reading, as the loop below stops at the first
            // that fails and would leave old problems on the later ones.
            problems_.erase(entry.path);
        }
        // Recorded before reading, so an id is listed even when its scene turns out bad and the
        // stored version stays.
        update.scenes.insert(id);
        Scene fresh;
        bool good = true;
        for (const AssetEntry& entry : entries) {
            try {
                // All files of an id are read into the same scene, which reaches the store only if
                // every one of them reads.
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
                // npos marks a text box whose sprite is not in the scene. This can only be judged
                // once all files are read, as the box and its sprite may come from different ones.
                if (index.textAnchor[t] == SceneIndex::npos) {
                    try {
                        // Thrown only to be caught below, for the message it carries. The problem
                        // goes under the id's last file, and only the first such box is named.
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
