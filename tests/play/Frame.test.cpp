// What of a scene's sprites a frame shows, and where, over plain scenes: no window, no OpenGL.
#include "play/Frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The image name is derived from the id, so sprites with different ids never share an image here.
SceneSprite Sprite(const std::string& id, Vec2f position = {0.f, 0.f}, float scale = 1.f,
                   Vec2i origin = {0, 0}, Vec2i size = {-1, -1}) {
    return SceneSprite(id, "Sprites/" + id, position, scale, origin, size);
}

using Ids = std::vector<std::string>;

// One button with its hover state; MakeScene splits the two, since a Scene does not hold hover
// flags.
struct ButtonSpec {
    std::string spriteId;
    std::string hoverSpriteId;
    bool hovered;
};

// Fills hover with one flag for each button, in the same order, so that the index of a button is
// also the index of its flag. What hover held before is discarded.
Scene MakeScene(const Ids& spriteIds, const std::vector<ButtonSpec>& buttons,
                std::vector<bool>& hover) {
    Scene scene;
    for (const std::string& id : spriteIds) {
        scene.sprites.push_back(Sprite(id));
    }
    hover.clear();
    for (const ButtonSpec& b : buttons) {
        scene.buttons.emplace_back(b.spriteId, b.hoverSpriteId, "Scenes/x", "");
        hover.push_back(b.hovered);
    }
    return scene;
}

// The draw list as the rule states it, one button at a time, for comparison.
Ids ReferenceDrawList(const Scene& scene, const std::vector<bool>& hover) {
    // Works on ids alone: every sprite is listed first, then each button takes one id away. Needs
    // a flag for every button, as hover is indexed without a check.
    Ids list;
    for (const SceneSprite& s : scene.sprites) {
        list.push_back(s.id);
    }
    for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
        const SceneButton& button = scene.buttons[b];
        // A hovered button removes its normal sprite only if it has a hover sprite. Otherwise the
        // hover id goes, even an empty one, which takes sprites with an empty id along. The
        // reference points into the scene, so shuffling the list below cannot change it.
        const std::string& gone =
            hover[b] && !button.hoverSpriteId.empty() ? button.spriteId : button.hoverSpriteId;
        // Removes every copy of the id, and does nothing if it is absent. With sprites a, b, h, a
        // hovered "a" removes a, and "b", not hovered but sharing h, removes h; only b is left.
        list.erase(std::remove(list.begin(), list.end(), gone), list.end());
    }
    return list;
}

}  // namespace

// The texels a sprite shows, the same rule wherever a crop is judged: the game, the checker and
// the tour's probe.
TEST(Frame, ShownRectTable) {
    const Vec2u image{64, 32};
    const Vec2u none{0, 0};  // an id that names no image
    const struct {
        const char* name;
        Vec2i origin, size;
        Vec2u texture;
        IntRect shown;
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
    // Position and scale are fixed because only the crop and the image size matter. A -1 in either
    // dimension, or four zeros, gives the whole image; the other crops come back unchanged, even
    // past the edge of the image.
    for (const auto& c : cases) {
        EXPECT_EQ(ShownRect(Sprite("s", {}, 1.f, c.origin, c.size), c.texture), c.shown) << c.name;
    }
}

TEST(Frame, SpriteBoundsScaleTheRectangleWithoutItsSign) {
    const SceneSprite sprite = Sprite("s", {100.f, 50.f}, 2.5f);
    // 40 x 20 at scale 2.5 covers 100 x 50.
    EXPECT_EQ(SpriteBounds(sprite, {0, 0, 40, 20}), (FloatRect{100.f, 50.f, 100.f, 50.f}));
    // A mirrored crop counts by its absolute width, 4 * 2.5 = 10, and still starts at the sprite's
    // position. The crop's own origin, 12, plays no part.
    EXPECT_EQ(SpriteBounds(sprite, {12, 0, -4, 8}), (FloatRect{100.f, 50.f, 10.f, 20.f}));
    EXPECT_EQ(SpriteBounds(sprite, {0, 0, 0, 8}), (FloatRect{100.f, 50.f, 0.f, 20.f}));
    EXPECT_EQ(SpriteBounds(Sprite("z", {7.f, 8.f}, 0.f), {0, 0, 40, 20}),
              (FloatRect{7.f, 8.f, 0.f, 0.f}));
    // A negative scale reaches back from the position.
    EXPECT_EQ(SpriteBounds(Sprite("m", {100.f, 100.f}, -1.f), {0, 0, 40, 20}),
              (FloatRect{60.f, 80.f, 40.f, 20.f}));
}

TEST(Frame, VisibleSpriteIdsFollowTheHoverRule) {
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
    // Each row is checked twice: against the list written by hand, and against the reference, so a
    // wrong row and a wrong rule both show up.
    for (const auto& c : cases) {
        std::vector<bool> hover;
        const Scene scene = MakeScene(c.sprites, c.buttons, hover);
        EXPECT_EQ(VisibleSpriteIds(scene, hover), c.expected) << c.name;
        EXPECT_EQ(VisibleSpriteIds(scene, hover), ReferenceDrawList(scene, hover)) << c.name;
    }
}

TEST(Frame, MissingHoverFlagsCountAsNotHoveredAndRepeatedIdsResolveToTheFirst) {
    std::vector<bool> hover;
    // Sprite 2 repeats the id of sprite 0, and the only button swaps sprite 1 for sprite 3.
    const Scene scene = MakeScene({"dup", "x", "dup", "h"}, {{"x", "h", true}}, hover);
    std::vector<std::size_t> visible;
    // With no flags the button counts as not hovered, so 3 is hidden. The second "dup" resolves to
    // the first, giving 0, 1, 0 rather than 0, 1, 2.
    VisibleSpriteIndices(scene, BuildSceneIndex(scene), {}, visible);
    EXPECT_EQ(visible, (std::vector<std::size_t>{0, 1, 0}));
    // The same vector is passed again with three indices in it; the expected three, not six, show
    // that old contents are replaced. Sprite 1 goes this time and 3 stays.
    VisibleSpriteIndices(scene, BuildSceneIndex(scene), hover, visible);
    EXPECT_EQ(visible, (std::vector<std::size_t>{0, 0, 3}));
}
