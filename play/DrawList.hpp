#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scenes/Geometry.hpp"
#include "scenes/Scene.hpp"

// Everything one frame shows, as plain values: what a renderer draws, in order, after clearing
// the window to black. It names images and fonts by their ids; a renderer looks them up.

// One sprite as drawn: the texels rect of the image textures[texture] names, its top-left corner
// at position, scaled by scale on both axes.
struct DrawSprite {
    std::size_t texture = 0;  // place in DrawList::textures
    IntRect rect;             // a negative size mirrors
    Vec2f position;
    float scale = 1.f;
    std::size_t sprite = 0;  // which sprite of the scene it is, for tools that name it

    bool operator==(const DrawSprite& other) const;
};

// One string as drawn: in the font fontId at size pixels, white, the middle of its box (the
// centre of its local bounds) at anchor.
struct DrawText {
    std::u32string text;
    std::string fontId;
    unsigned size = 0;
    Vec2f anchor;

    bool operator==(const DrawText& other) const;
};

struct DrawList {
    // Which showing of a scene the list was composed for (Session::Compose; 0: none). The images,
    // fonts and strings a list names change only with it, so a renderer binds them once per value.
    std::uint64_t showing = 0;
    std::string background;             // image stretched over the whole window
    std::vector<std::string> textures;  // the images the sprites show, by place
    std::vector<DrawSprite> sprites;    // in drawing order
    std::vector<DrawText> texts;        // after every sprite, in the scene's order
};

// Where a text box on sprite is centred, bounds being the sprite's (SpriteBounds): the middle of
// the sprite's size from its position, raised by 5 px.
Vec2f TextAnchor(const SceneSprite& sprite, const FloatRect& bounds);

// The frame of scene in the hover state hover (one flag per button). index is
// BuildSceneIndex(scene); textureSizes gives the size of each of index.textureIds ((0, 0) for an
// id that names no image). Sprites are those VisibleSpriteIndices keeps, each showing ShownRect;
// each text box is centred on its sprite (drawn or not), raised by 5 px. Throws
// std::runtime_error "Sprite with id <id> not found" for a text box whose sprite the scene does
// not have. Fills out, reusing its storage; leaves out.showing as it was.
void ComposeDrawList(const Scene& scene, const SceneIndex& index, const std::vector<bool>& hover,
                     const std::vector<Vec2u>& textureSizes, DrawList& out);
