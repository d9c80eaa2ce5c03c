#include "app/Renderer.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <cstdlib>

#include "app/StoreLookup.hpp"

namespace {

// Appends the two triangles a sprite draws, exactly as drawing an sf::Sprite alone would: its
// corners through its transform as SFML computes them for a draw of four vertices (x' = scale *
// x + left, the rotation's zero terms aside), in the order its triangle strip is split into
// triangles. So a batch of sprites gives the same pixels as one draw each.
void AppendSprite(const DrawSprite& sprite, std::vector<sf::Vertex>& out) {
    const IntRect& rect = sprite.rect;
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const float x0 = sprite.position.x;
    const float y0 = sprite.position.y;
    const float x1 = sprite.scale * width + sprite.position.x;
    const float y1 = sprite.scale * height + sprite.position.y;
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Color white = sf::Color::White;
    const sf::Vertex corners[4] = {
        {{x0, y0}, white, {left, top}},
        {{x0, y1}, white, {left, bottom}},
        {{x1, y0}, white, {right, top}},
        {{x1, y1}, white, {right, bottom}},
    };
    for (int corner : {0, 1, 2, 2, 1, 3}) {
        out.push_back(corners[corner]);
    }
}

}  // namespace

Renderer::Renderer(const AssetStore& store) : store_(store) {}

void Renderer::Bind(const DrawList& list) {
    auto texture = [this](const std::string& id) {
        const sf::Texture* found = FindTexture(store_, id);
        return found != nullptr ? found : &noTexture_;
    };
    background_ = texture(list.background);
    textures_.clear();
    for (const std::string& id : list.textures) {
        textures_.push_back(texture(id));
    }
    texts_.clear();
    for (const DrawText& drawn : list.texts) {
        const sf::Font* font = FindFont(store_, drawn.fontId);
        sf::Text& text = texts_.emplace_back();
        text.setFont(font != nullptr ? *font : noFont_);
        text.setCharacterSize(drawn.size);
        text.setString(sf::String::fromUtf32(drawn.text.begin(), drawn.text.end()));
        const sf::FloatRect local = text.getLocalBounds();
        text.setOrigin(local.width * 0.5f, local.height * 0.5f);
    }
    bound_ = list.showing;
}

void Renderer::Draw(const DrawList& list, sf::RenderTarget& target) {
    if (list.showing == 0 || list.showing != bound_) {
        Bind(list);
    }
    target.clear(sf::Color::Black);

    const sf::Vector2u size = target.getSize();
    sf::RectangleShape background;
    background.setSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    background.setTexture(background_, false);
    target.draw(background, sf::RenderStates::Default);

    // Sprites in drawing order; a run of consecutive sprites on one texture goes out as one call.
    vertices_.clear();
    for (const DrawSprite& sprite : list.sprites) {
        AppendSprite(sprite, vertices_);
    }
    const std::vector<DrawSprite>& sprites = list.sprites;
    for (std::size_t begin = 0; begin < sprites.size();) {
        const sf::Texture* texture = textures_[sprites[begin].texture];
        std::size_t end = begin + 1;
        while (end < sprites.size() && textures_[sprites[end].texture] == texture) {
            ++end;
        }
        target.draw(&vertices_[begin * 6], (end - begin) * 6, sf::Triangles,
                    sf::RenderStates(texture));
        begin = end;
    }

    for (std::size_t t = 0; t < texts_.size() && t < list.texts.size(); ++t) {
        texts_[t].setPosition(list.texts[t].anchor.x, list.texts[t].anchor.y);
        target.draw(texts_[t], sf::RenderStates::Default);
    }
}
