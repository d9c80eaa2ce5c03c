#include "content/ScenesOf.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace {

// The lookup finds the map's own scene, and an id no scene file gave finds nothing and adds
// nothing: the rules of play then show the empty scene.
TEST(ScenesOf, FindsTheMapsSceneAndNothingForAnUnknownId) {
    std::unordered_map<AssetId, Scene> scenes;
    scenes["Scenes/main_menu"].musicId = "Music/theme";
    const SceneLookup lookup = ScenesOf(scenes);

    const Scene* found = lookup("Scenes/main_menu");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &scenes.at("Scenes/main_menu")) << "the map's scene, not a copy";
    EXPECT_EQ(lookup("Scenes/nowhere"), nullptr);
    EXPECT_EQ(scenes.size(), 1u);

    scenes["Scenes/later"];
    EXPECT_NE(lookup("Scenes/later"), nullptr) << "the map as it is now";
}

}  // namespace
