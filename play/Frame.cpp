#include "play/Frame.hpp"

#include <cstdlib>

IntRect ShownRect(const SceneSprite& sprite, Vec2u textureSize) {
    // As sf::Sprite does when a texture is first attached without resetting the rectangle.
    if (sprite.crop != IntRect()) {
        return sprite.crop;
    }
    return {0, 0, static_cast<int>(textureSize.x), static_cast<int>(textureSize.y)};
}

FloatRect SpriteBounds(const SceneSprite& sprite, const IntRect& rect) {
    // sf::Transform::transformRect of the sprite's local bounds: its four corners through the
    // transform of a position and one scale (x' = scale * x + left), then their extent. The
    // rotation's zero terms SFML adds can only change the sign of a zero.
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const float s = sprite.scale;
    const float x0 = s * 0.f + sprite.position.x;
    const float x1 = s * width + sprite.position.x;
    const float y0 = s * 0.f + sprite.position.y;
    const float y1 = s * height + sprite.position.y;
    const float left = x1 < x0 ? x1 : x0;
    const float right = x1 > x0 ? x1 : x0;
    const float top = y1 < y0 ? y1 : y0;
    const float bottom = y1 > y0 ? y1 : y0;
    return {left, top, right - left, bottom - top};
}

void VisibleSpriteIndices(const Scene& scene, const SceneIndex& index,
                          const std::vector<bool>& hover, std::vector<std::size_t>& out) {
    // Removing an id removes every sprite that has it, and all of those share one first index:
    // so a flag on the first index stands for the id.
    std::vector<bool> removed(scene.sprites.size(), false);
    for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
        const bool hovered = b < hover.size() && hover[b];
        const bool showHover = hovered && !scene.buttons[b].hoverSpriteId.empty();
        const std::size_t gone = showHover ? index.buttonSprite[b] : index.buttonHover[b];
        if (gone != SceneIndex::npos) {
            removed[gone] = true;
        }
    }
    out.clear();
    for (std::size_t first : index.firstOfId) {
        if (!removed[first]) {
            out.push_back(first);
        }
    }
}

std::vector<std::string> VisibleSpriteIds(const Scene& scene, const std::vector<bool>& hover) {
    std::vector<std::size_t> visible;
    VisibleSpriteIndices(scene, BuildSceneIndex(scene), hover, visible);
    std::vector<std::string> ids;
    ids.reserve(visible.size());
    for (std::size_t i : visible) {
        ids.push_back(scene.sprites[i].id);
    }
    return ids;
}
