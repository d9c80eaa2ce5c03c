/*
 * Wraps the scene map by reference in a lookup that sees later additions.
 */
#include "content/ScenesOf.hpp"

SceneLookup ScenesOf(const std::unordered_map<AssetId, Scene>& scenes) {
    return [&scenes](const std::string& id) -> const Scene* {
        const auto scene = scenes.find(id);
        return scene == scenes.end() ? nullptr : &scene->second;
    };
}
