// What a frame shows, over plain scenes: no window, no OpenGL.
#include "app/Frame.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The defaults describe an uncropped sprite: a size of -1 by -1 means no crop. The texture path
// follows from the id, so "box" gets "Sprites/box".
SceneSprite Sprite(const std::string& id, sf::Vector2f position = {0.f, 0.f}, float scale = 1.f,
                   sf::Vector2i origin = {0, 0}, sf::Vector2i size = {-1, -1}) {
    return SceneSprite(id, "Sprites/" + id, position, scale, origin, size);
}

}  // namespace

// The texels a sprite shows, the same rule wherever a crop is judged: the game, the checker and
// the tour's probe.
TEST(Frame, ShownRectTable) {
    // Width and height differ, so a result with the two swapped would not match.
    const sf::Vector2u image(64, 32);
    const sf::Vector2u none(0, 0);  // an id that names no image
    const struct {
        const char* name;
        sf::Vector2i origin, size;
        sf::Vector2u texture;
        sf::IntRect shown;
    } cases[] = {
        {"no crop: the whole image", {0, 0}, {-1, -1}, image, {0, 0, 64, 32}},
        {"-1 as the width: no crop", {5, 6}, {-1, 10}, image, {0, 0, 64, 32}},
        {"-1 as the height: no crop", {5, 6}, {10, -1}, image, {0, 0, 64, 32}},
        {"all zeros: the whole image", {0, 0}, {0, 0}, image, {0, 0, 64, 32}},
        {"a crop as written", {10, 4}, {20, 8}, image, {10, 4, 20, 8}},
        {"zero width: no texel", {10, 0}, {0, 8}, image, {10, 0, 0, 8}},
        {"zero height at the origin: no texel", {0, 0}, {8, 0}, image, {0, 0, 8, 0}},
        {"negative: mirrored, kept", {12, 0}, {-4, 8}, image, {12, 0, -4, 8}},
        {"past the image: kept", {60, 30}, {10, 10}, image, {60, 30, 10, 10}},
        {"no image, no crop: nothing", {0, 0}, {-1, -1}, none, {0, 0, 0, 0}},
        {"no image, a crop: the crop", {1, 2}, {3, 4}, none, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // The crop and the texture size are what vary here. A zero size stands for the whole image
        // only when origin and size are both all zeros; {10, 0} with {0, 8} stays an empty
        // rectangle.
        EXPECT_EQ(ShownRect(Sprite("s", {}, 1.f, c.origin, c.size), c.texture), c.shown) << c.name;
    }
}

// The bounds start at the sprite's position and take the absolute size of the shown rectangle
// times the scale; where the rectangle lies in the texture has no effect.
TEST(Frame, SpriteBoundsScaleTheRectangleWithoutItsSign) {
    const SceneSprite sprite = Sprite("s", {100.f, 50.f}, 2.5f);
    // 40 x 20 at scale 2.5 gives 100 x 50.
    EXPECT_EQ(SpriteBounds(sprite, {0, 0, 40, 20}), sf::FloatRect(100.f, 50.f, 100.f, 50.f));
    // A width of -4 counts as 4, so 4 x 2.5 = 10 wide and 8 x 2.5 = 20 high. The left edge stays
    // at 100 and does not move for the mirroring.
    EXPECT_EQ(SpriteBounds(sprite, {12, 0, -4, 8}), sf::FloatRect(100.f, 50.f, 10.f, 20.f));
    EXPECT_EQ(SpriteBounds(sprite, {0, 0, 0, 8}), sf::FloatRect(100.f, 50.f, 0.f, 20.f));
    // A scale of 0 leaves an empty rectangle that still keeps its position.
    EXPECT_EQ(SpriteBounds(Sprite("z", {7.f, 8.f}, 0.f), {0, 0, 40, 20}),
              sf::FloatRect(7.f, 8.f, 0.f, 0.f));
}

TEST(Frame, ListsVisibleSpritesInOrderWithTheirRectsAndSwapsHoverSprites) {
    Scene scene;
    scene.sprites.push_back(Sprite("back", {0.f, 0.f}, 1.f));
    scene.sprites.push_back(Sprite("button", {10.f, 20.f}, 0.5f));
    scene.sprites.push_back(Sprite("lit", {10.f, 20.f}, 0.5f));
    scene.sprites.push_back(Sprite("sheet", {300.f, 0.f}, 2.f, {16, 0}, {16, 16}));
    scene.sprites.push_back(Sprite("back", {900.f, 0.f}, 1.f));  // repeated id: never drawn
    scene.buttons.emplace_back("button", "lit", "Scenes/next", "");
    // One size for each sprite, at the same index. The repeated "back" has a size of its own, 5 x
    // 5, so drawing it by mistake would show in the rectangle.
    const std::vector<sf::Vector2u> sizes{{1280, 720}, {200, 80}, {200, 80}, {64, 16}, {5, 5}};

    Frame frame = ComposeFrame(scene, sizes);
    // Five sprites give four entries, since "lit" is some button's hover sprite and stays out
    // while that button is not hovered.
    ASSERT_EQ(frame.sprites.size(), 4u);
    EXPECT_EQ(frame.sprites[0], (FrameSprite{0, {0, 0, 1280, 720}, {0.f, 0.f}, 1.f}));
    EXPECT_EQ(frame.sprites[1], (FrameSprite{1, {0, 0, 200, 80}, {10.f, 20.f}, 0.5f}));
    // The first field is the index in scene.sprites, not the place in the frame: the third entry
    // is sprite 3 because sprite 2 was left out. Its crop of 16 x 16 is used instead of the 64 x
    // 16 texture.
    EXPECT_EQ(frame.sprites[2], (FrameSprite{3, {16, 0, 16, 16}, {300.f, 0.f}, 2.f}));
    EXPECT_EQ(frame.sprites[3].sprite, 0u) << "a repeated id draws the first sprite again";

    scene.buttons[0].hovered = true;
    frame = ComposeFrame(scene, sizes);
    // The count stays at four: "lit" comes in as "button" goes out.
    ASSERT_EQ(frame.sprites.size(), 4u);
    EXPECT_EQ(frame.sprites[1].sprite, 2u) << "the hover sprite, at its own place in the order";
}

TEST(Frame, CentresTextsOnTheirSpritesEvenHiddenOnesAndNamesAMissingOne) {
    Scene scene;
    scene.sprites.push_back(Sprite("button", {100.f, 200.f}, 2.f));
    scene.sprites.push_back(Sprite("lit", {100.f, 200.f}, 2.f));
    scene.buttons.emplace_back("button", "lit", "Scenes/next", "");
    // The text boxes are listed against the order of their sprites, which shows that texts follow
    // the text boxes.
    scene.textboxes.emplace_back("lit", "Fonts/Roboto-Regular", sf::Text());
    scene.textboxes.emplace_back("button", "Fonts/Roboto-Regular", sf::Text());
    const std::vector<sf::Vector2u> sizes{{100, 40}, {50, 20}};

    const Frame frame = ComposeFrame(scene, sizes);
    ASSERT_EQ(frame.texts.size(), 2u);
    // The hover sprite is not drawn, its text is: at the middle of its bounds, 5 px higher.
    EXPECT_EQ(frame.texts[0], (FrameText{0, {150.f, 215.f}}));
    // "button" is 100 x 40 at scale 2, so 200 x 80 from (100, 200). Its middle is (200, 240), and
    // 5 px higher gives y = 235. For "lit", 50 x 20 becomes 100 x 40 with its middle at (150,
    // 220), hence 215 above.
    EXPECT_EQ(frame.texts[1], (FrameText{1, {200.f, 235.f}}));

    // No sprite has this id, unlike the hidden "lit", which exists and can still place its text.
    scene.textboxes.emplace_back("nowhere", "Fonts/Roboto-Regular", sf::Text());
    try {
        ComposeFrame(scene, sizes);
        // Reached only if ComposeFrame returns; it records the failure and leaves the test.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Sprite with id nowhere not found");
    }
}
