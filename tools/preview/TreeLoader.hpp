#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetStore.hpp"
#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "content/Files.hpp"
#include "content/Settings.hpp"

// What one update of the store brought in.
struct TreeUpdate {
    std::vector<std::string> files;  // changed, added or removed, relative to the root, sorted
    std::set<AssetId> textures, fonts, texts, music, scenes;  // ids loaded again
    bool sounds = false;                                      // every sound loaded again
    // What the game would stop on, kept out of the store: a scene file that does not read or
    // whose text box has no sprite (its scene keeps its last good version), a folder that cannot
    // be walked (what was walked of it is loaded). By path; holds every such problem of the tree.
    std::map<std::string, std::string> problems;

    bool Changed() const { return !files.empty(); }
    // Whether id of kind was loaded again (any sound, when the sounds were).
    bool Reloaded(AssetKind kind, const AssetId& id) const;
};

// Loads an asset tree into a store, and afterwards only what changed, with the game's walk,
// identifier rule, loaders and collision rules: after an update the store holds what a fresh
// start on the tree would, but for what the game would stop on (TreeUpdate::problems). Editor
// files (IsEditorFile) are part of the tree, as the game walks them: a backup "x.json~" is a
// second file of "x".
class TreeLoader {
public:
    TreeLoader(std::filesystem::path root, Settings settings);

    // Brings store up to date: every file the first time or when everything is asked for, else
    // the files whose stamp changed, those added and removed, and touched (paths named by the
    // watcher, looked at whatever their stamp says). An id is loaded again from all its files,
    // in walk order; a scene again also when a text it copies changed. An id whose files are
    // all gone is emptied, as the game leaves an id that names nothing. The track playing is
    // kept as it is while its files are unchanged, even when everything is asked for: opening it
    // again would start it over. When they changed, stopPlaying (if given) is called before the
    // track is read again: the one who plays it stops it.
    TreeUpdate Update(AssetStore& store, bool everything, const std::set<std::string>& touched = {},
                      const AssetId& playingTrack = "",
                      const std::function<void()>& stopPlaying = {});

    const std::filesystem::path& root() const { return root_; }

    // Whether the tree, as last updated, has a file for the scene id.
    bool HasScene(const AssetId& id) const;

private:
    struct Kind {
        std::vector<AssetEntry> entries;
        std::map<std::string, FileStamp> stamps;  // by path
        bool walked = false;
    };

    // The entries of kind's folders, one folder after the other, as last walked.
    std::vector<AssetEntry> EntriesOf(AssetKind kind) const;
    // Loads ids of kind again from their files; returns them.
    std::set<AssetId> Reload(AssetStore& store, AssetKind kind, const std::set<AssetId>& ids) const;
    void ReadScenes(AssetStore& store, const std::set<AssetId>& ids, TreeUpdate& update);

    std::filesystem::path root_;  // canonical: the paths the watcher names
    Settings settings_;
    std::array<Kind, kKindFolderCount> folders_;  // by row of kKindFolders
    std::map<std::string, std::string> problems_;
};
