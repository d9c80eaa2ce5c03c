#include "scenes/Scene.hpp"

#include <stdexcept>
#include <unordered_map>
#include <utility>

SceneSprite::SceneSprite(std::string name, std::string texture, sf::Vector2f position, float scale,
                         sf::Vector2i rectOrigin, sf::Vector2i rectSize)
    : id(std::move(name)), textureId(std::move(texture)) {
    sprite.setPosition(position);
    sprite.setScale(scale, scale);
    if (rectSize.x != -1 && rectSize.y != -1) {
        crop = sf::IntRect(rectOrigin, rectSize);
        sprite.setTextureRect(crop);
    }
}

SceneButton::SceneButton(std::string sprite, std::string hoverSprite, std::string target,
                         std::string sound)
    : spriteId(std::move(sprite)),
      hoverSpriteId(std::move(hoverSprite)),
      targetScene(std::move(target)),
      soundId(std::move(sound)) {}

SceneTextBox::SceneTextBox(std::string sprite, std::string font, sf::Text content)
    : spriteId(std::move(sprite)), fontId(std::move(font)), text(std::move(content)) {}

SceneIndex BuildSceneIndex(const Scene& scene) {
    std::unordered_map<std::string, std::size_t> first;
    first.reserve(scene.sprites.size());
    SceneIndex index;
    index.firstOfId.reserve(scene.sprites.size());
    for (std::size_t i = 0; i < scene.sprites.size(); ++i) {
        index.firstOfId.push_back(first.emplace(scene.sprites[i].id, i).first->second);
    }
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

void VisibleSpriteIndices(const Scene& scene, const SceneIndex& index,
                          std::vector<std::size_t>& out) {
    // Removing an id removes every sprite that has it, and all of those share one first index:
    // so a flag on the first index stands for the id.
    std::vector<bool> removed(scene.sprites.size(), false);
    for (std::size_t b = 0; b < scene.buttons.size(); ++b) {
        const SceneButton& button = scene.buttons[b];
        bool showHover = button.hovered && !button.hoverSpriteId.empty();
        std::size_t gone = showHover ? index.buttonSprite[b] : index.buttonHover[b];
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

std::vector<std::string> Scene::VisibleSpriteIds() const {
    std::vector<std::size_t> visible;
    VisibleSpriteIndices(*this, BuildSceneIndex(*this), visible);
    std::vector<std::string> ids;
    ids.reserve(visible.size());
    for (std::size_t i : visible) {
        ids.push_back(sprites[i].id);
    }
    return ids;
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

SceneSprite& FindSprite(const std::string& id, std::vector<SceneSprite>& sprites) {
    const auto& constSprites = sprites;
    return const_cast<SceneSprite&>(FindSprite(id, constSprites));
}
