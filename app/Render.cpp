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
        DrawScene(window_);
    } catch (const std::runtime_error& error) {
        // The error names a sprite only; the scene it is missing from leads to the file to mend.
        std::throw_with_nested(std::runtime_error(currentScene_->id + ": " + error.what()));
    }
    if (overlay_) {
        overlay_(window_);
    }
    window_.display();
}

void Application::DrawScene(sf::RenderTarget& target) {
    Scene& scene = *currentScene_;
    ComposeFrame(scene, currentIndex_, textureSizes_, frame_);
    target.clear(sf::Color::Black);

    const sf::Vector2u size = target.getSize();
    sf::RectangleShape background;
    background.setSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    background.setTexture(backgroundTexture_, false);
    target.draw(background, sf::RenderStates::Default);

    // Sprites in drawing order; a run of consecutive sprites on one texture goes out as one call.
    const std::vector<FrameSprite>& drawn = frame_.sprites;
    for (std::size_t begin = 0; begin < drawn.size();) {
        const sf::Texture* texture = spriteTextures_[drawn[begin].sprite];
        std::size_t end = begin + 1;
        while (end < drawn.size() && spriteTextures_[drawn[end].sprite] == texture) {
            ++end;
        }
        // Position and scale are the sprite's own, which the frame copied.
        for (std::size_t k = begin; k < end; ++k) {
            sf::Sprite& sprite = scene.sprites[drawn[k].sprite].sprite;
            sprite.setTexture(*texture, false);
            sprite.setTextureRect(drawn[k].rect);
        }
        if (end - begin == 1) {
            target.draw(scene.sprites[drawn[begin].sprite].sprite, sf::RenderStates::Default);
        } else {
            batchScratch_.clear();
            for (std::size_t k = begin; k < end; ++k) {
                AppendSprite(scene.sprites[drawn[k].sprite].sprite, batchScratch_);
            }
            target.draw(batchScratch_.data(), batchScratch_.size(), sf::Triangles,
                        sf::RenderStates(texture));
        }
        begin = end;
    }

    for (const FrameText& placed : frame_.texts) {
        sf::Text& text = scene.textboxes[placed.textbox].text;
        text.setFont(*textFonts_[placed.textbox]);
        text.setPosition(placed.anchor);
        const sf::FloatRect local = text.getLocalBounds();
        text.setOrigin(local.width * 0.5f, local.height * 0.5f);
        target.draw(text, sf::RenderStates::Default);
    }
}
