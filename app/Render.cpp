#include <SFML/Graphics/RectangleShape.hpp>

#include "app/Application.hpp"

void Application::Render() {
    DrawScene(window);
    window.display();
}

void Application::DrawScene(sf::RenderTarget& target) {
    Scene& scene = *currentScene;
    target.clear(sf::Color::Black);

    const sf::Vector2u size = target.getSize();
    sf::RectangleShape background;
    background.setSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    background.setTexture(&assets.textures[scene.backgroundId], false);
    target.draw(background, sf::RenderStates::Default);

    VisibleSpriteIndices(scene, currentIndex_, visibleScratch_);
    for (std::size_t i : visibleScratch_) {
        SceneSprite& sprite = scene.sprites[i];
        sprite.sprite.setTexture(assets.textures[sprite.textureId], false);
        target.draw(sprite.sprite, sf::RenderStates::Default);
    }

    for (std::size_t t = 0; t < scene.textboxes.size(); ++t) {
        SceneTextBox& box = scene.textboxes[t];
        box.text.setFont(assets.fonts[box.fontId]);
        const std::size_t anchor = currentIndex_.textAnchor[t];
        if (anchor == SceneIndex::npos) {
            ThrowSpriteNotFound(box.spriteId);
        }
        const sf::Sprite& sprite = scene.sprites[anchor].sprite;
        const sf::FloatRect bounds = sprite.getGlobalBounds();
        const sf::Vector2f position = sprite.getPosition();
        box.text.setPosition(position.x + bounds.width * 0.5f,
                             position.y + bounds.height * 0.5f - 5.f);
        const sf::FloatRect local = box.text.getLocalBounds();
        box.text.setOrigin(local.width * 0.5f, local.height * 0.5f);
        target.draw(box.text, sf::RenderStates::Default);
    }
}
