// The whole frame as values, over plain scenes: what the renderer draws, in order.
#include "play/DrawList.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The default size of -1 by -1 means no crop, so the rectangle drawn comes from the image size
// handed to Compose.
SceneSprite Sprite(const std::string& id, const std::string& texture, Vec2f position = {0.f, 0.f},
                   float scale = 1.f, Vec2i origin = {0, 0}, Vec2i size = {-1, -1}) {
    return SceneSprite(id, texture, position, scale, origin, size);
}

// Starts from an empty list on each call, so a test that needs leftovers from an earlier frame
// must call ComposeDrawList itself.
DrawList Compose(const Scene& scene, const std::vector<bool>& hover,
                 const std::vector<Vec2u>& sizes) {
    DrawList list;
    ComposeDrawList(scene, BuildSceneIndex(scene), hover, sizes, list);
    return list;
}

}  // namespace

TEST(DrawList, ListsVisibleSpritesInOrderWithTheirImagesAndRectsAndSwapsHoverSprites) {
    Scene scene;
    scene.backgroundId = "Backgrounds/moor";
    scene.sprites.push_back(Sprite("back", "Sprites/wide", {0.f, 0.f}, 1.f));
    scene.sprites.push_back(Sprite("button", "Sprites/plate", {10.f, 20.f}, 0.5f));
    scene.sprites.push_back(Sprite("lit", "Sprites/plate_lit", {10.f, 20.f}, 0.5f));
    scene.sprites.push_back(Sprite("sheet", "Sprites/sheet", {300.f, 0.f}, 2.f, {16, 0}, {16, 16}));
    scene.sprites.push_back(Sprite("back", "Sprites/dot", {900.f, 0.f}, 1.f));  // never drawn
    scene.sprites.push_back(Sprite("plate2", "Sprites/plate", {10.f, 200.f}, 1.f));
    // Ties "lit" to "button": one of the two is left out of each frame, which is why six sprites
    // give five entries below.
    scene.buttons.emplace_back("button", "lit", "Scenes/next", "");
    // One size per image, in the order the sprites first name them.
    const std::vector<Vec2u> sizes{{1280, 720}, {200, 80}, {200, 80}, {64, 16}, {5, 5}};

    // Five sizes serve six sprites, because "button" and "plate2" share an image. "Sprites/dot"
    // keeps its slot in textures though nothing draws it.
    DrawList list = Compose(scene, {false}, sizes);
    EXPECT_EQ(list.background, "Backgrounds/moor");
    EXPECT_EQ(list.textures,
              (std::vector<std::string>{"Sprites/wide", "Sprites/plate", "Sprites/plate_lit",
                                        "Sprites/sheet", "Sprites/dot"}));
    // In each entry the first number indexes textures and the last indexes scene.sprites. They
    // part where an image is shared: "plate2" is sprite 5 but uses texture 1.
    const std::vector<DrawSprite> unlit{
        {0, {0, 0, 1280, 720}, {0.f, 0.f}, 1.f, 0},
        {1, {0, 0, 200, 80}, {10.f, 20.f}, 0.5f, 1},
        {3, {16, 0, 16, 16}, {300.f, 0.f}, 2.f, 3},
        {0, {0, 0, 1280, 720}, {0.f, 0.f}, 1.f, 0},   // a repeated id draws the first sprite again
        {1, {0, 0, 200, 80}, {10.f, 200.f}, 1.f, 5},  // the same image as the button's
    };
    EXPECT_EQ(list.sprites, unlit);

    list = Compose(scene, {true}, sizes);
    ASSERT_EQ(list.sprites.size(), 5u);
    // "lit" is sprite 2 with texture 2, and it lands second because "button", before it in the
    // scene, has dropped out.
    EXPECT_EQ(list.sprites[1], (DrawSprite{2, {0, 0, 200, 80}, {10.f, 20.f}, 0.5f, 2}))
        << "the hover sprite, at its own place in the order";
}

TEST(DrawList, CentresTextsOnTheirSpritesEvenHiddenOnesAndNamesAMissingOne) {
    Scene scene;
    scene.sprites.push_back(Sprite("button", "Sprites/b", {100.f, 200.f}, 2.f));
    scene.sprites.push_back(Sprite("lit", "Sprites/l", {100.f, 200.f}, 2.f));
    scene.buttons.emplace_back("button", "lit", "Scenes/next", "");
    scene.textboxes.emplace_back("lit", "Fonts/Roboto-Regular", U"Caf\u00E9", 30);
    scene.textboxes.emplace_back("button", "Fonts/Other", U"Go", 12);
    const std::vector<Vec2u> sizes{{100, 40}, {50, 20}};

    // No hover flags are given, so the button counts as not hovered and "lit" is hidden. Its image
    // of 50 x 20 at scale 2 covers 100 x 40 from (100, 200); the middle is (150, 220), and 5 px
    // higher gives 215. The texts keep the order of the textboxes, not of the sprites.
    const DrawList list = Compose(scene, {}, sizes);
    // The hover sprite is not drawn, its text is: at the middle of its bounds, 5 px higher.
    const std::vector<DrawText> texts{
        {U"Caf\u00E9", "Fonts/Roboto-Regular", 30, {150.f, 215.f}},
        {U"Go", "Fonts/Other", 12, {200.f, 235.f}},
    };
    EXPECT_EQ(list.texts, texts);

    // A textbox whose sprite id is hidden is fine, but one that matches no sprite at all makes the
    // whole composition throw.
    scene.textboxes.emplace_back("nowhere", "Fonts/Roboto-Regular", U"lost", 30);
    try {
        Compose(scene, {}, sizes);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Sprite with id nowhere not found");
    }
}

// A list reused from frame to frame holds exactly the new frame: nothing of a longer one stays.
TEST(DrawList, AReusedListHoldsOnlyTheNewFrame) {
    Scene big;
    big.backgroundId = "Backgrounds/a";
    for (int i = 0; i < 5; ++i) {
        big.sprites.push_back(Sprite("s" + std::to_string(i), "Sprites/t" + std::to_string(i)));
        big.textboxes.emplace_back("s0", "Fonts/F", U"text", 10);
    }
    Scene small;
    small.backgroundId = "Backgrounds/b";
    small.sprites.push_back(Sprite("only", "Sprites/one", {5.f, 6.f}));
    const std::vector<Vec2u> bigSizes(5, Vec2u{8, 8});

    DrawList list = Compose(big, {}, bigSizes);
    // The list arrives with five textures, five sprites and five texts. The small scene has no
    // textboxes, so the texts empty only if they are cleared even when there is nothing to add.
    ComposeDrawList(small, BuildSceneIndex(small), {}, {{3, 3}}, list);
    EXPECT_EQ(list.background, "Backgrounds/b");
    EXPECT_EQ(list.textures, (std::vector<std::string>{"Sprites/one"}));
    EXPECT_EQ(list.sprites, (std::vector<DrawSprite>{{0, {0, 0, 3, 3}, {5.f, 6.f}, 1.f, 0}}));
    EXPECT_TRUE(list.texts.empty());
}
