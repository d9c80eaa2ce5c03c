#include <deque>
#include <set>

#include "assets/Files.hpp"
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
// followed without a history.
void CheckReachable(CheckedTree& tree) {
    if (!tree.records.count(kStartScene)) {
        return;  // then nothing is reached, and that is reported already
    }
    const SceneLookup scenes = [&tree](const std::string& id) -> const Scene* {
        const auto scene = tree.result.scenes.find(id);
        return scene == tree.result.scenes.end() ? nullptr : &scene->second;
    };
    std::set<AssetId> reached{kStartScene};
    std::deque<AssetId> queue{kStartScene};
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
            const PlayStep step = Navigate(here, scenes, input);
            if (step.moved && tree.records.count(step.scene) && reached.insert(step.scene).second &&
                !step.close) {
                queue.push_back(step.scene);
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
