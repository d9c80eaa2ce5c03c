/*
 * Tests a window point against the bounds of the buttons' sprites. HoveredButtons and
 * ClickedButton share the one test in IsOver, so hovering and clicking agree on the area a button
 * covers.
 */
#include "play/Hover.hpp"

#include "play/Frame.hpp"

bool CanBeHovered(const SceneIndex& index, std::size_t button) {
    return index.buttonSprite[button] != SceneIndex::npos;
}

namespace {

// Whether point is over button b: its sprite's bounds contain it.
bool IsOver(const Scene& scene, const SceneIndex& index, const std::vector<Vec2u>& textureSizes,
            std::size_t b, Vec2f point) {
    // Has to come before the lookups below: npos as an index would read far outside scene.sprites.
    if (!CanBeHovered(index, b)) {
        return false;
    }
    const std::size_t s = index.buttonSprite[b];
    const SceneSprite& sprite = scene.sprites[s];
    return SpriteBounds(sprite, ShownRect(sprite, textureSizes[index.spriteTexture[s]]))
        .contains(point);
}

}  // namespace

std::vector<bool> HoveredButtons(const Scene& scene, const SceneIndex& index,
                                 const std::vector<Vec2u>& textureSizes, Vec2f point) {
    std::vector<bool> hovered(scene.buttons.size(), false);
    for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
        hovered[b] = IsOver(scene, index, textureSizes, b, point);
    }
    return hovered;
}

std::optional<std::size_t> ClickedButton(const Scene& scene, const SceneIndex& index,
                                         const std::vector<Vec2u>& textureSizes, Vec2f point) {
    // Stops at the first hit: when buttons 0 and 2 overlap under point, HoveredButtons flags both
    // and this returns 0.
    for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
        if (IsOver(scene, index, textureSizes, b, point)) {
            return b;
        }
    }
    return std::nullopt;
}
