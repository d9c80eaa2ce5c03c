/*
 * Works out a scene's picture as plain values. ShownRect picks a sprite's texels, SpriteBounds
 * turns them into window pixels, and ComposeFrame lists the visible sprites, then the text
 * anchors. Sprites, texture sizes and the index share the scene's numbering, so the index must be
 * built from the same scene.
 */
#include "app/Frame.hpp"

#include <SFML/Graphics/Transformable.hpp>
#include <cstdlib>

sf::IntRect ShownRect(const SceneSprite& sprite, sf::Vector2u textureSize) {
    // As sf::Sprite does when a texture is first attached without resetting the rectangle.
    if (sprite.crop != sf::IntRect()) {
        return sprite.crop;
    }
    return {0, 0, static_cast<int>(textureSize.x), static_cast<int>(textureSize.y)};
}

sf::FloatRect SpriteBounds(const SceneSprite& sprite, const sf::IntRect& rect) {
    // The sprite's own transform, so that the arithmetic is SFML's to the last bit.
    const sf::FloatRect local(0.f, 0.f, static_cast<float>(std::abs(rect.width)),
                              static_cast<float>(std::abs(rect.height)));
    return sprite.sprite.getTransform().transformRect(local);
}

// Floats are compared exactly: the smallest shift or rescale makes two frames differ.
bool FrameSprite::operator==(const FrameSprite& other) const {
    return sprite == other.sprite && rect == other.rect && position == other.position &&
           scale == other.scale;
}

bool FrameText::operator==(const FrameText& other) const {
    return textbox == other.textbox && anchor == other.anchor;
}

bool Frame::operator==(const Frame& other) const {
    return sprites == other.sprites && texts == other.texts;
}

void ComposeFrame(const Scene& scene, const SceneIndex& index,
                  const std::vector<sf::Vector2u>& textureSizes, Frame& out) {
    std::vector<std::size_t> visible;
    VisibleSpriteIndices(scene, index, visible);
    out.sprites.clear();
    for (std::size_t i : visible) {
        const SceneSprite& sprite = scene.sprites[i];
        // i is the sprite's place in the scene, not in the drawing order; the x scale stands for
        // both axes.
        out.sprites.push_back({i, ShownRect(sprite, textureSizes[i]), sprite.sprite.getPosition(),
                               sprite.sprite.getScale().x});
    }
    out.texts.clear();
    for (std::size_t t = 0; t < scene.textboxes.size(); ++t) {
        const std::size_t anchor = index.textAnchor[t];
        if (anchor == SceneIndex::npos) {
            // Leaves out partly filled: its sprites and the boxes before this one.
            ThrowSpriteNotFound(scene.textboxes[t].spriteId);
        }
        const SceneSprite& sprite = scene.sprites[anchor];
        const sf::FloatRect bounds = SpriteBounds(sprite, ShownRect(sprite, textureSizes[anchor]));
        const sf::Vector2f position = sprite.sprite.getPosition();
        // A 300 x 80 rectangle at scale 0.5 and position (100, 200) covers 150 x 40, so its anchor
        // is (175, 215).
        out.texts.push_back(
            {t, {position.x + bounds.width * 0.5f, position.y + bounds.height * 0.5f - 5.f}});
    }
}

Frame ComposeFrame(const Scene& scene, const std::vector<sf::Vector2u>& textureSizes) {
    Frame frame;
    ComposeFrame(scene, BuildSceneIndex(scene), textureSizes, frame);
    return frame;
}
