/*
 * Checks how sprites are found by id, how a crop is stored and how BuildSceneIndex turns the names
 * in a scene into positions. The scenes are built in memory, so the assets they name need not
 * exist. FindSprite throws for an unknown id, while the index marks it with npos and goes on.
 */
#include "scenes/Scene.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Scene WithSprites(const std::vector<std::pair<std::string, std::string>>& sprites) {
    Scene scene;
    for (const auto& [id, texture] : sprites) {
        scene.sprites.emplace_back(id, texture, Vec2f{0, 0}, 1.f);
    }
    return scene;
}

}  // namespace

TEST(FindSprite, FindsTheFirstMatchOrNamesTheMissingId) {
    Scene scene = WithSprites({{"a", "first"}, {"b", "b"}, {"a", "second"}});
    // Comparing addresses tells the first "a" from the later sprite of the same id, and shows that
    // the reference leads into the list itself.
    EXPECT_EQ(&FindSprite("a", scene.sprites), &scene.sprites[0]);
    EXPECT_EQ(&FindSprite("b", scene.sprites), &scene.sprites[1]);
    try {
        FindSprite("A", scene.sprites);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Sprite with id A not found");
    }
}

TEST(SceneSprite, KeepsPositionScaleAndOnlyARealCrop) {
    const SceneSprite plain("s", "Sprites/s", {100.f, 50.f}, 2.f);
    EXPECT_EQ(plain.position, (Vec2f{100.f, 50.f}));
    EXPECT_EQ(plain.scale, 2.f);
    EXPECT_EQ(plain.crop, IntRect());

    const SceneSprite cropped("s", "t", {0, 0}, 1.f, {10, 20}, {30, 40});
    EXPECT_EQ(cropped.crop, (IntRect{10, 20, 30, 40}));
    // One -1 in the last pair drops the whole crop: the 10, 20 and 30 are not kept either.
    const SceneSprite halfIgnored("s", "t", {0, 0}, 1.f, {10, 20}, {30, -1});
    EXPECT_EQ(halfIgnored.crop, IntRect());
}

TEST(SceneIndex, ResolvesEveryNameOnce) {
    Scene scene = WithSprites({{"a", "Sprites/x"},
                               {"b", "Sprites/y"},
                               {"a", "Sprites/x"},
                               {"c", "Sprites/y"},
                               {"d", "Sprites/z"}});
    scene.buttons.emplace_back("b", "c", "Scenes/n", "");
    scene.buttons.emplace_back("ghost", "", "Scenes/n", "");
    scene.textboxes.emplace_back("d", "Fonts/F", U"t", 10);
    scene.textboxes.emplace_back("nowhere", "Fonts/F", U"t", 10);
    const SceneIndex index = BuildSceneIndex(scene);
    constexpr std::size_t none = SceneIndex::npos;
    // Sprite 2 repeats the id "a", so its entry leads back to sprite 0.
    EXPECT_EQ(index.firstOfId, (std::vector<std::size_t>{0, 1, 0, 3, 4}));
    EXPECT_EQ(index.buttonSprite, (std::vector<std::size_t>{1, none}));
    EXPECT_EQ(index.buttonHover, (std::vector<std::size_t>{3, none}));
    EXPECT_EQ(index.textAnchor, (std::vector<std::size_t>{4, none}));
    EXPECT_EQ(index.textureIds, (std::vector<std::string>{"Sprites/x", "Sprites/y", "Sprites/z"}));
    EXPECT_EQ(index.spriteTexture, (std::vector<std::size_t>{0, 1, 0, 1, 2}));
}
