// Which button the mouse is over, over plain scenes: no window.
#include "app/Hover.hpp"

#include <gtest/gtest.h>

namespace {

Scene Buttons() {
    Scene scene;
    // 100 x 50 at (200, 100); a crop of 40 x 10 at scale 2 at (0, 0); a mirrored crop.
    scene.sprites.emplace_back("wide", "Sprites/w", sf::Vector2f(200.f, 100.f), 1.f);
    scene.sprites.emplace_back("cropped", "Sprites/c", sf::Vector2f(0.f, 0.f), 2.f,
                               sf::Vector2i(5, 5), sf::Vector2i(40, 10));
    scene.sprites.emplace_back("mirrored", "Sprites/m", sf::Vector2f(600.f, 0.f), 1.f,
                               sf::Vector2i(30, 0), sf::Vector2i(-30, 20));
    scene.sprites.emplace_back("flat", "Sprites/f", sf::Vector2f(800.f, 0.f), 1.f,
                               sf::Vector2i(1, 0), sf::Vector2i(0, 20));
    scene.buttons.emplace_back("wide", "", "Scenes/a", "");
    scene.buttons.emplace_back("cropped", "", "Scenes/b", "");
    scene.buttons.emplace_back("mirrored", "", "Scenes/c", "");
    scene.buttons.emplace_back("flat", "", "Scenes/d", "");
    scene.buttons.emplace_back("ghost", "", "Scenes/e", "");  // no such sprite
    scene.buttons.emplace_back("wide", "", "Scenes/f", "");   // under the first one
    return scene;
}

const std::vector<sf::Vector2u> kSizes{{100, 50}, {64, 64}, {64, 64}, {64, 64}};

}  // namespace

TEST(Hover, PointTable) {
    const Scene scene = Buttons();
    const SceneIndex index = BuildSceneIndex(scene);
    using Flags = std::vector<bool>;
    const struct {
        sf::Vector2f point;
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

TEST(Hover, AClickTakesTheFirstHoveredButton) {
    Scene scene = Buttons();
    EXPECT_EQ(ClickedButton(scene), std::nullopt);
    SetHover(scene, HoveredButtons(scene, BuildSceneIndex(scene), kSizes, {250.f, 120.f}));
    EXPECT_TRUE(scene.buttons[0].hovered && scene.buttons[5].hovered);
    EXPECT_EQ(ClickedButton(scene), 0u);
    SetHover(scene, {false, false, false, false, false, true});
    EXPECT_EQ(ClickedButton(scene), 5u);
}
