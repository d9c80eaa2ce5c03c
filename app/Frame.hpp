#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstddef>
#include <vector>

#include "scenes/Scene.hpp"

// What a frame of a scene shows, and where, computed from the scene alone: no window, no OpenGL.
// The game draws exactly this list; the tools that show or judge a scene read it too.

// The texture rectangle a sprite shows: its crop, or the whole texture when it has none. A crop
// of all zeros is none; any other crop is kept as written, so one of zero width or height shows
// nothing and a negative one shows its texels mirrored. textureSize is (0, 0) for an id that
// names no image.
sf::IntRect ShownRect(const SceneSprite& sprite, sf::Vector2u textureSize);

// The window pixels a sprite showing rect covers: its position, and the rectangle's size (without
// sign) times its scale; what sf::Sprite::getGlobalBounds gives once that texture is attached.
sf::FloatRect SpriteBounds(const SceneSprite& sprite, const sf::IntRect& rect);

// One sprite as drawn: the texture named by scene.sprites[sprite].textureId, the texels rect of
// it, at position, scaled by scale.
struct FrameSprite {
    std::size_t sprite = 0;
    sf::IntRect rect;
    sf::Vector2f position;
    float scale = 1.f;

    bool operator==(const FrameSprite& other) const;
};

// One text box as drawn: the middle of scene.textboxes[textbox]'s text (the centre of its local
// bounds) goes to anchor.
struct FrameText {
    std::size_t textbox = 0;
    sf::Vector2f anchor;

    bool operator==(const FrameText& other) const;
};

// A frame after its background, which always covers the whole window.
struct Frame {
    std::vector<FrameSprite> sprites;  // in drawing order
    std::vector<FrameText> texts;      // drawn after every sprite, in the scene's order

    bool operator==(const Frame& other) const;
};

// The frame of scene in the hover state its buttons' flags hold. textureSizes gives the size of
// the texture of each sprite, in the scene's order; index is BuildSceneIndex(scene). Sprites are
// those VisibleSpriteIndices keeps; each text box is centred on its sprite (drawn or not), raised
// by 5 px. Throws std::runtime_error "Sprite with id <id> not found" for a text box whose sprite
// the scene does not have. Fills out, reusing its storage.
void ComposeFrame(const Scene& scene, const SceneIndex& index,
                  const std::vector<sf::Vector2u>& textureSizes, Frame& out);
Frame ComposeFrame(const Scene& scene, const std::vector<sf::Vector2u>& textureSizes);
