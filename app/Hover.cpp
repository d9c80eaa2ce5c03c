/*
 * Turns a pointer position into a clicked button in three steps: HoveredButtons tests each
 * button's sprite, SetHover stores the flags in the scene, and ClickedButton reads them, so a
 * click sees only what was last stored.
 */
#include "app/Hover.hpp"

#include "app/Frame.hpp"

bool CanBeHovered(const SceneIndex& index, std::size_t button) {
    return index.buttonSprite[button] != SceneIndex::npos;
}

std::vector<bool> HoveredButtons(const Scene& scene, const SceneIndex& index,
                                 const std::vector<sf::Vector2u>& textureSizes,
                                 sf::Vector2f point) {
    std::vector<bool> hovered(scene.buttons.size(), false);
    for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
        if (CanBeHovered(index, b)) {
            const std::size_t s = index.buttonSprite[b];
            const SceneSprite& sprite = scene.sprites[s];
            hovered[b] = SpriteBounds(sprite, ShownRect(sprite, textureSizes[s])).contains(point);
        }
    }
    return hovered;
}

void SetHover(Scene& scene, const std::vector<bool>& hovered) {
    // The shorter list ends the loop; buttons beyond it keep their flags.
    for (std::size_t b = 0; b < scene.buttons.size() && b < hovered.size(); ++b) {
        scene.buttons[b].hovered = hovered[b];
    }
}

std::optional<std::size_t> ClickedButton(const Scene& scene) {
    for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
        // Where buttons overlap, the earliest wins: flags 0, 1, 1 give button 1.
        if (scene.buttons[b].hovered) {
            return b;
        }
    }
    return std::nullopt;
}
