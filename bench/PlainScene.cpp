#include "bench/PlainScene.hpp"

#include <algorithm>
#include <stdexcept>

PlainScene CopyShownScene(Application& app, sf::Vector2i mouse) {
    app.UpdateHover(mouse);
    app.DrawScene(app.window());  // attaches textures and places the labels, copied below
    const Scene& scene = app.currentScene();
    PlainScene copy;
    const sf::Texture& backgroundTexture = app.assets().textures.at(scene.backgroundId);
    copy.background.setTexture(backgroundTexture, true);
    const sf::Vector2u window = app.window().getSize();
    const sf::Vector2u texture = backgroundTexture.getSize();
    copy.background.setScale(static_cast<float>(window.x) / static_cast<float>(texture.x),
                             static_cast<float>(window.y) / static_cast<float>(texture.y));
    for (const std::string& id : scene.VisibleSpriteIds()) {
        const SceneSprite& sprite = FindSprite(id, scene.sprites);
        copy.sprites.push_back(sprite.sprite);
        copy.sprites.back().setTexture(app.assets().textures.at(sprite.textureId), false);
    }
    for (const SceneTextBox& box : scene.textboxes) {
        copy.texts.push_back(box.text);
    }
    return copy;
}

void DrawPlainScene(sf::RenderTarget& target, const PlainScene& scene, std::size_t spriteCount) {
    target.clear(sf::Color::Black);
    target.draw(scene.background);
    const std::size_t count = std::min(spriteCount, scene.sprites.size());
    for (std::size_t i = 0; i < count; ++i) {
        target.draw(scene.sprites[i]);
    }
    for (const sf::Text& text : scene.texts) {
        target.draw(text);
    }
}

sf::Vector2i FirstButtonCentre(const Application& app) {
    const Scene& scene = app.currentScene();
    if (scene.buttons.empty()) {
        throw std::runtime_error(scene.id + " has no button");
    }
    const sf::FloatRect bounds =
        FindSprite(scene.buttons.front().spriteId, scene.sprites).sprite.getGlobalBounds();
    return {static_cast<int>(bounds.left + bounds.width / 2),
            static_cast<int>(bounds.top + bounds.height / 2)};
}

sf::Vector2i PointOffButtons(Application& app) {
    const sf::Vector2u size = app.window().getSize();
    const auto width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    for (int y = 2; y < height; y += 16) {
        for (int x = 2; x < width; x += 16) {
            app.UpdateHover({x, y});
            const std::vector<SceneButton>& buttons = app.currentScene().buttons;
            if (std::none_of(buttons.begin(), buttons.end(),
                             [](const SceneButton& button) { return button.hovered; })) {
                return {x, y};
            }
        }
    }
    throw std::runtime_error(app.currentScene().id + ": buttons cover the whole window");
}
