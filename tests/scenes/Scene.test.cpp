#include "scenes/Scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Ids = std::vector<std::string>;

struct ButtonSpec {
    std::string spriteId;
    std::string hoverSpriteId;
    bool hovered;
};

Scene MakeScene(const Ids& spriteIds, const std::vector<ButtonSpec>& buttons) {
    Scene scene;
    for (const std::string& id : spriteIds) {
        scene.sprites.emplace_back(id, "Sprites/" + id, sf::Vector2f(0, 0), 1.f);
    }
    for (const ButtonSpec& b : buttons) {
        scene.buttons.emplace_back(b.spriteId, b.hoverSpriteId, "Scenes/x", "");
        scene.buttons.back().hovered = b.hovered;
    }
    return scene;
}

// The draw list as the rule states it, one button at a time, for comparison.
Ids ReferenceDrawList(const Scene& scene) {
    Ids list;
    for (const SceneSprite& s : scene.sprites) {
        list.push_back(s.id);
    }
    for (const SceneButton& b : scene.buttons) {
        const std::string& gone =
            b.hovered && !b.hoverSpriteId.empty() ? b.spriteId : b.hoverSpriteId;
        list.erase(std::remove(list.begin(), list.end(), gone), list.end());
    }
    return list;
}

}  // namespace

TEST(VisibleSpriteIds, FollowsTheHoverRule) {
    const struct {
        const char* name;
        Ids sprites;
        std::vector<ButtonSpec> buttons;
        Ids expected;
    } cases[] = {
        {"empty scene", {}, {}, {}},
        {"no buttons", {"a", "b"}, {}, {"a", "b"}},
        {"not hovered hides the hover sprite",
         {"bg", "btn", "btn_h"},
         {{"btn", "btn_h", false}},
         {"bg", "btn"}},
        {"hovered swaps in place",
         {"btn_h", "bg", "btn"},
         {{"btn", "btn_h", true}},
         {"btn_h", "bg"}},
        {"no hover sprite never changes", {"btn", "x"}, {{"btn", "", true}}, {"btn", "x"}},
        {"empty hover id hides empty-id sprites", {"", "btn", ""}, {{"btn", "", false}}, {"btn"}},
        {"hover sprite missing: normal gone, nothing instead",
         {"btn"},
         {{"btn", "ghost", true}},
         {}},
        {"shared hover sprite drawn only if neither removes it",
         {"a", "b", "h"},
         {{"a", "h", true}, {"b", "h", false}},
         {"b"}},
        {"repeated id: first drawn twice", {"dup", "x", "dup"}, {}, {"dup", "x", "dup"}},
        {"removals add up",
         {"a", "a_h", "b", "b_h", "c"},
         {{"a", "a_h", true}, {"b", "b_h", false}, {"c", "", false}},
         {"a_h", "b", "c"}},
        {"button to missing sprite", {"a"}, {{"nothing", "none", false}}, {"a"}},
    };
    for (const auto& c : cases) {
        const Scene scene = MakeScene(c.sprites, c.buttons);
        EXPECT_EQ(scene.VisibleSpriteIds(), c.expected) << c.name;
        EXPECT_EQ(scene.VisibleSpriteIds(), ReferenceDrawList(scene)) << c.name;
    }
}

TEST(VisibleSpriteIndices, ResolvesRepeatedIdsToTheFirstSprite) {
    const Scene scene = MakeScene({"dup", "x", "dup", "h"}, {{"x", "h", false}});
    std::vector<std::size_t> visible;
    VisibleSpriteIndices(scene, BuildSceneIndex(scene), visible);
    EXPECT_EQ(visible, (std::vector<std::size_t>{0, 1, 0}));
}

TEST(FindSprite, FindsTheFirstMatchOrNamesTheMissingId) {
    Scene scene = MakeScene({"a", "b", "a"}, {});
    scene.sprites[2].textureId = "second";
    EXPECT_EQ(&FindSprite("a", scene.sprites), &scene.sprites[0]);
    EXPECT_EQ(&FindSprite("b", scene.sprites), &scene.sprites[1]);
    try {
        FindSprite("A", scene.sprites);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Sprite with id A not found");
    }
}

TEST(SceneSprite, SetsPositionScaleAndOnlyARealCrop) {
    const SceneSprite plain("s", "Sprites/s", {100.f, 50.f}, 2.f);
    EXPECT_EQ(plain.sprite.getPosition(), sf::Vector2f(100.f, 50.f));
    EXPECT_EQ(plain.sprite.getScale(), sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(plain.sprite.getTextureRect(), sf::IntRect());
    EXPECT_EQ(plain.sprite.getOrigin(), sf::Vector2f());

    const SceneSprite cropped("s", "t", {0, 0}, 1.f, {10, 20}, {30, 40});
    EXPECT_EQ(cropped.sprite.getTextureRect(), sf::IntRect(10, 20, 30, 40));
    const SceneSprite halfIgnored("s", "t", {0, 0}, 1.f, {10, 20}, {30, -1});
    EXPECT_EQ(halfIgnored.sprite.getTextureRect(), sf::IntRect());
}
