// Which button the mouse is over, over plain scenes: no window.
#include "play/Hover.hpp"

#include <gtest/gtest.h>

namespace {

Scene Buttons() {
    Scene scene;
    // 100 x 50 at (200, 100); a crop of 40 x 10 at scale 2 at (0, 0); a mirrored crop.
    scene.sprites.emplace_back("wide", "Sprites/w", Vec2f{200.f, 100.f}, 1.f);
    scene.sprites.emplace_back("cropped", "Sprites/c", Vec2f{0.f, 0.f}, 2.f, Vec2i{5, 5},
                               Vec2i{40, 10});
    scene.sprites.emplace_back("mirrored", "Sprites/m", Vec2f{600.f, 0.f}, 1.f, Vec2i{30, 0},
                               Vec2i{-30, 20});
    scene.sprites.emplace_back("flat", "Sprites/f", Vec2f{800.f, 0.f}, 1.f, Vec2i{1, 0},
                               Vec2i{0, 20});
    scene.buttons.emplace_back("wide", "", "Scenes/a", "");
    scene.buttons.emplace_back("cropped", "", "Scenes/b", "");
    scene.buttons.emplace_back("mirrored", "", "Scenes/c", "");
    scene.buttons.emplace_back("flat", "", "Scenes/d", "");
    scene.buttons.emplace_back("ghost", "", "Scenes/e", "");  // no such sprite
    scene.buttons.emplace_back("wide", "", "Scenes/f", "");   // under the first one
    return scene;
}

// The images' sizes, in the order the sprites first name them (one image each here).
const std::vector<Vec2u> kSizes{{100, 50}, {64, 64}, {64, 64}, {64, 64}};

}  // namespace

TEST(Hover, PointTable) {
    const Scene scene = Buttons();
    const SceneIndex index = BuildSceneIndex(scene);
    using Flags = std::vector<bool>;
    const struct {
        Vec2f point;
        Flags hovered;
    } cases[] = {
        {{200.f, 100.f}, {true, false, false, false, false, true}},  // left and top edges in
        {{299.9f, 149.9f}, {true, false, false, false, false, true}},
        {{300.f, 120.f}, {false, false, false, false, false, false}},  // right edge out
        {{250.f, 150.f}, {false, false, false, false, false, false}},  // bottom edge out
        {{199.f, 120.f}, {false, false, false, false, false, false}},
        {{79.f, 19.f}, {false, true, false, false, false, false}},  // the crop, scaled
        {{80.f, 5.f}, {false, false, false, false, false, false}},
        {{629.f, 19.f}, {false, false, true, false, false, false}},  // mirrored: its size counts
        {{800.f, 5.f}, {false, false, false, false, false, false}},  // no width: never
        {{-1.f, -1.f}, {false, false, false, false, false, false}},  // outside the window
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoveredButtons(scene, index, kSizes, c.point), c.hovered)
            << c.point.x << "," << c.point.y;
    }
    EXPECT_FALSE(CanBeHovered(index, 4));
    EXPECT_TRUE(CanBeHovered(index, 3));
}

// A release is judged where it happens, by the same bounds as the hover, first button first.
TEST(Hover, AReleaseActsOnTheFirstButtonUnderIt) {
    const Scene scene = Buttons();
    const SceneIndex index = BuildSceneIndex(scene);
    const struct {
        Vec2f point;
        std::optional<std::size_t> button;
    } cases[] = {
        {{250.f, 120.f}, 0u},  // "wide", over the later button on the same sprite
        {{79.f, 19.f}, 1u},
        {{629.f, 19.f}, 2u},
        {{800.f, 5.f}, std::nullopt},    // no width
        {{300.f, 120.f}, std::nullopt},  // right edge
        {{-1.f, -1.f}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClickedButton(scene, index, kSizes, c.point), c.button)
            << c.point.x << "," << c.point.y;
    }
}

// Everywhere, the button a release acts on is the first one the same point hovers.
TEST(Hover, AReleaseAndTheHoverAgreeAtEveryPoint) {
    const Scene scene = Buttons();
    const SceneIndex index = BuildSceneIndex(scene);
    for (float y = -10.f; y < 200.f; y += 2.5f) {
        for (float x = -10.f; x < 1000.f; x += 3.5f) {
            const std::vector<bool> hovered = HoveredButtons(scene, index, kSizes, {x, y});
            std::optional<std::size_t> first;
            for (std::size_t b = 0; b < hovered.size() && !first; ++b) {
                if (hovered[b]) {
                    first = b;
                }
            }
            ASSERT_EQ(ClickedButton(scene, index, kSizes, {x, y}), first) << x << "," << y;
        }
    }
}
