#include <deque>
#include <map>
#include <set>

#include "content/Files.hpp"
#include "play/Hover.hpp"
#include "play/Navigation.hpp"
#include "scenes/FixedNames.hpp"
#include "tools/check/Tree.hpp"

void CheckFixedScenes(CheckedTree& tree, const std::string& folder) {
    const std::string where = FolderPath(tree.root, folder);
    if (!IsFolder(where)) {
        return;
    }
    if (!tree.records.count(kStartScene)) {
        tree.Add(where, {}, Severity::kError, "no-main-menu",
                 "no scene " + Quote(kStartScene) +
                     " (main_menu.json here): the game starts on an empty screen");
    }
    if (!tree.records.count(kPauseScene)) {
        tree.Add(where, {}, Severity::kWarning, "no-escape",
                 "no scene " + Quote(kPauseScene) +
                     " (escape.json here): Escape leads to an empty screen that nothing leaves");
    }
    if (!tree.records.count(kExitScene)) {
        tree.Add(where, {}, Severity::kError, "no-exit",
                 "no scene " + Quote(kExitScene) +
                     " (exit.json here): no button can end the game, only closing the window");
    }
}

// Scenes that no sequence of clicks and Escape presses from the main menu reaches, by the game's
// own navigation. "RESUME" only leads back to a scene already reached, so the way there is
// followed without a history. A scene file with a fault is judged as its author will have fixed
// it: its buttons as read with stand-ins, or, where it does not read that far, every
// "targetScene" its text names, so that a fault blames none of the scenes it leads to.
void CheckReachable(CheckedTree& tree) {
    if (!tree.records.count(kStartScene)) {
        return;  // then nothing is reached, and that is reported already
    }
    std::map<AssetId, Scene> unread;  // the scenes of files that do not read: their id alone
    const SceneLookup scenes = [&tree, &unread](const std::string& id) -> const Scene* {
        const auto record = tree.records.find(id);
        if (record == tree.records.end()) {
            return nullptr;
        }
        if (record->second.readable) {
            return &tree.result.scenes.at(id);
        }
        if (record->second.repaired) {
            return record->second.repaired.get();
        }
        Scene& scene = unread[id];
        scene.id = id;
        return &scene;
    };
    std::set<AssetId> reached{kStartScene};
    std::deque<AssetId> queue{kStartScene};
    // Arriving at a scene that ends the game leads nowhere further.
    const auto reach = [&](const AssetId& id, bool ends) {
        if (tree.records.count(id) && reached.insert(id).second && !ends) {
            queue.push_back(id);
        }
    };
    while (!queue.empty()) {
        const PlayState here{queue.front(), {}, ""};
        queue.pop_front();
        const Scene& scene = *scenes(here.scene);
        const SceneIndex index = BuildSceneIndex(scene);
        std::vector<PlayInput> inputs{PlayInput::Escape()};
        // A release falls on any button whose sprite the scene has (ClickedButton), wherever
        // the window puts it; one hidden under an earlier button is followed all the same.
        for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
            if (CanBeHovered(index, b)) {
                inputs.push_back(PlayInput::Click(b));
            }
        }
        for (const PlayInput& input : inputs) {
            if (const PlayStep step = Navigate(here, scenes, input); step.moved) {
                reach(step.scene, step.close);
            }
        }
        const SceneRecord& record = tree.records.at(here.scene);
        if (record.readable || record.repaired) {
            continue;
        }
        // A click there opens the target as any click does; "RESUME" leads back, to a scene
        // reached already.
        for (const SceneFile& file : record.files) {
            for (const std::string& target : StringsOfKey(file.text, "targetScene")) {
                if (target != kResume) {
                    reach(target, target == kExitScene);
                }
            }
        }
    }
    for (const auto& [id, record] : tree.records) {
        // A scene file that does not read has its own finding; this one waits for the fix.
        if (record.readable && !reached.count(id)) {
            tree.AddAt(record.files.back(), "", Severity::kWarning, "unreachable",
                       "no way from " + Quote(kStartScene) + " leads to " + Quote(id) +
                           ": no button targets it from a reachable scene");
        }
    }
}
