#include <SFML/Graphics/RectangleShape.hpp>
#include <exception>
#include <stdexcept>

#include "app/Application.hpp"

namespace {

// Appends the two triangles a sprite draws, exactly as drawing the sprite alone would: the same
// corners, transformed on the CPU as SFML does for a four-vertex draw, in the order its triangle
// strip is split into triangles. So a batch of sprites gives the same pixels as one draw each.
void AppendSprite(const sf::Sprite& sprite, std::vector<sf::Vertex>& out) {
    const sf::FloatRect local = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Transform& transform = sprite.getTransform();
    const sf::Color color = sprite.getColor();
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Vertex corners[4] = {
        {transform.transformPoint(0.f, 0.f), color, {left, top}},
        {transform.transformPoint(0.f, local.height), color, {left, bottom}},
        {transform.transformPoint(local.width, 0.f), color, {right, top}},
        {transform.transformPoint(local.width, local.height), color, {right, bottom}},
    };
    for (int corner : {0, 1, 2, 2, 1, 3}) {
        out.push_back(corners[corner]);
    }
}

}  // namespace

void Application::Render() {
    try {
        DrawScene(window);
    } catch (const std::runtime_error& error) {
        // The error names a sprite only; the scene it is missing from leads to the file to mend.
        std::throw_with_nested(std::runtime_error(currentScene->id + ": " + error.what()));
    }
    window.display();
}

void Application::DrawScene(sf::RenderTarget& target) {
    Scene& scene = *currentScene;
    target.clear(sf::Color::Black);

    const sf::Vector2u size = target.getSize();
    sf::RectangleShape background;
    background.setSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    background.setTexture(backgroundTexture_, false);
    target.draw(background, sf::RenderStates::Default);

    // Sprites in drawing order; a run of consecutive sprites on one texture goes out as one call.
    VisibleSpriteIndices(scene, currentIndex_, visibleScratch_);
    const std::vector<std::size_t>& visible = visibleScratch_;
    for (std::size_t begin = 0; begin < visible.size();) {
        const sf::Texture* texture = spriteTextures_[visible[begin]];
        std::size_t end = begin + 1;
        while (end < visible.size() && spriteTextures_[visible[end]] == texture) {
            ++end;
        }
        for (std::size_t k = begin; k < end; ++k) {
            scene.sprites[visible[k]].sprite.setTexture(*texture, false);
        }
        if (end - begin == 1) {
            target.draw(scene.sprites[visible[begin]].sprite, sf::RenderStates::Default);
        } else {
            batchScratch_.clear();
            for (std::size_t k = begin; k < end; ++k) {
                AppendSprite(scene.sprites[visible[k]].sprite, batchScratch_);
            }
            target.draw(batchScratch_.data(), batchScratch_.size(), sf::Triangles,
                        sf::RenderStates(texture));
        }
        begin = end;
    }

    for (std::size_t t = 0; t < scene.textboxes.size(); ++t) {
        SceneTextBox& box = scene.textboxes[t];
        box.text.setFont(*textFonts_[t]);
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
