/*
 * Fills the plain records of a scene and resolves the sprite names in them to positions in
 * scene.sprites. BuildSceneIndex first passes over the sprites, then looks up the names held by
 * buttons and text boxes in the map that pass filled; FindSprite answers one name by linear
 * search. Both let the earliest sprite win a duplicate id, so they agree. The index stores
 * positions, so reordering or removing sprites makes it stale.
 */
#include "scenes/Scene.hpp"

#include <stdexcept>
#include <unordered_map>
#include <utility>

SceneSprite::SceneSprite(std::string name, std::string texture, Vec2f at, float factor,
                         Vec2i rectOrigin, Vec2i rectSize)
    : id(std::move(name)), textureId(std::move(texture)), position(at), scale(factor) {
    // Only -1 is tested: a size of {0, 0} or {-2, 5} is copied into crop unchanged.
    if (rectSize.x != -1 && rectSize.y != -1) {
        crop = {rectOrigin.x, rectOrigin.y, rectSize.x, rectSize.y};
    }
}

SceneButton::SceneButton(std::string sprite, std::string hoverSprite, std::string target,
                         std::string sound)
    : spriteId(std::move(sprite)),
      hoverSpriteId(std::move(hoverSprite)),
      targetScene(std::move(target)),
      soundId(std::move(sound)) {}

SceneTextBox::SceneTextBox(std::string sprite, std::string font, std::u32string content,
                           unsigned characterSize)
    : spriteId(std::move(sprite)),
      fontId(std::move(font)),
      text(std::move(content)),
      size(characterSize) {}

SceneIndex BuildSceneIndex(const Scene& scene) {
    std::unordered_map<std::string, std::size_t> first;
    first.reserve(scene.sprites.size());
    std::unordered_map<std::string, std::size_t> textures;
    SceneIndex index;
    index.firstOfId.reserve(scene.sprites.size());
    index.spriteTexture.reserve(scene.sprites.size());
    for (std::size_t i = 0; i < scene.sprites.size(); ++i) {
        const SceneSprite& sprite = scene.sprites[i];
        // emplace keeps an existing entry, so ids a, b, a give 0, 1, 0.
        index.firstOfId.push_back(first.emplace(sprite.id, i).first->second);
        // The size is taken before the push below, so a new texture gets the slot it is about to
        // fill.
        const auto [texture, added] = textures.emplace(sprite.textureId, index.textureIds.size());
        if (added) {
            index.textureIds.push_back(sprite.textureId);
        }
        index.spriteTexture.push_back(texture->second);
    }
    // Needs the finished map, since a button may name any sprite.
    auto resolve = [&first](const std::string& id) {
        auto it = first.find(id);
        return it == first.end() ? SceneIndex::npos : it->second;
    };
    for (const SceneButton& button : scene.buttons) {
        index.buttonSprite.push_back(resolve(button.spriteId));
        index.buttonHover.push_back(resolve(button.hoverSpriteId));
    }
    for (const SceneTextBox& box : scene.textboxes) {
        index.textAnchor.push_back(resolve(box.spriteId));
    }
    return index;
}

void ThrowSpriteNotFound(const std::string& id) {
    throw std::runtime_error("Sprite with id " + id + " not found");
}

const SceneSprite& FindSprite(const std::string& id, const std::vector<SceneSprite>& sprites) {
    for (const SceneSprite& sprite : sprites) {
        if (sprite.id == id) {
            return sprite;
        }
    }
    ThrowSpriteNotFound(id);
}
