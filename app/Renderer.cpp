#include "app/Renderer.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <cmath>
#include <cstdlib>

#include "app/StoreLookup.hpp"
#include "app/internal/TextLayout.hpp"
#include "play/TextLayout.hpp"

namespace {

// Whether a coordinate lies on the grid of 1/256 pixel that the rasterizer snaps vertices to,
// small enough that adding two such is exact in a float. sf::Text moves its vertices by the GL
// matrix, a batch has them moved on the CPU: the two agree to the bit on this grid (where glyph
// metrics, in 1/64 pixel, and anchors of whole or halved pixels fall), not off it, where the
// rounding differs and a glyph's edge pixels can change. Off it, a text is drawn alone.
bool OnSnapGrid(float value) {
    const float scaled = value * 256.f;
    return std::fabs(value) < 16384.f && scaled == std::floor(scaled);
}

// Whether a sprite sits on whole pixels: its corners there and its texels whole pixels wide,
// so that no pixel centre falls on a texel's edge. Such a sprite may go out as a quad, which the
// driver splits along another diagonal than SFML's triangle strip: only there is that invisible
// (anywhere else a texel can change at the edges of the triangles), and a quad is four vertices
// to process instead of six, a third or more of a batch's cost.
bool OnWholePixels(const DrawSprite& sprite) {
    const auto whole = [](float value) {
        return std::fabs(value) < 1048576.f && value == std::floor(value);
    };
    return whole(sprite.position.x) && whole(sprite.position.y) && whole(sprite.scale) &&
           sprite.scale >= 1.f && sprite.scale <= 64.f;
}

// Appends what a sprite draws, exactly as drawing an sf::Sprite alone would: its corners through
// its transform as SFML computes them for a draw of four vertices (x' = scale * x + left, the
// rotation's zero terms aside). As two triangles, in the order its triangle strip is split into
// them; as a quad, around its edge. Either gives the pixels of one draw each (see
// OnWholePixels). Returns the vertices appended.
std::size_t AppendSprite(const DrawSprite& sprite, sf::PrimitiveType type,
                         std::vector<sf::Vertex>& out) {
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
    if (type == sf::Quads) {
        for (int corner : {0, 1, 3, 2}) {
            out.push_back(corners[corner]);
        }
        return 4;
    }
    for (int corner : {0, 1, 2, 2, 1, 3}) {
        out.push_back(corners[corner]);
    }
    return 6;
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
        BoundText& bound = texts_.emplace_back();
        sf::Text& text = bound.text;
        const sf::String string = sf::String::fromUtf32(drawn.text.begin(), drawn.text.end());
        text.setFont(font != nullptr ? *font : noFont_);
        text.setCharacterSize(drawn.size);
        text.setString(string);
        const sf::FloatRect local = text.getLocalBounds();
        const Vec2f origin = TextOrigin({local.left, local.top, local.width, local.height});
        text.setOrigin(origin.x, origin.y);
        if (font == nullptr) {
            continue;  // drawn on its own, an sf::Text without a font: nothing shows
        }
        sf::FloatRect laid;
        AppendGlyphQuads(*font, drawn.size, string, bound.glyphs, laid);
        bound.page = &font->getTexture(drawn.size);
        bound.joins =
            laid == local && OnSnapGrid(text.getOrigin().x) && OnSnapGrid(text.getOrigin().y);
        for (const sf::Vertex& vertex : bound.glyphs) {
            bound.joins =
                bound.joins && OnSnapGrid(vertex.position.x) && OnSnapGrid(vertex.position.y);
        }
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

    DrawSprites(list, target);
    DrawTexts(list, target);
}

void Renderer::DrawSprites(const DrawList& list, sf::RenderTarget& target) {
    // In drawing order; a run of consecutive sprites on one texture, and drawn as one kind of
    // primitive, goes out as one call.
    quads_.vertices.clear();
    triangles_.vertices.clear();
    runs_.clear();
    for (const DrawSprite& sprite : list.sprites) {
        const sf::Texture* texture = textures_[sprite.texture];
        Batch* batch = OnWholePixels(sprite) ? &quads_ : &triangles_;
        if (runs_.empty() || runs_.back().texture != texture || runs_.back().batch != batch) {
            runs_.push_back({texture, batch, batch->vertices.size(), 0});
        }
        runs_.back().count += AppendSprite(sprite, batch->type, batch->vertices);
    }
    for (const Run& run : runs_) {
        target.draw(&run.batch->vertices[run.first], run.count, run.batch->type,
                    sf::RenderStates(run.texture));
    }
}

void Renderer::DrawTexts(const DrawList& list, sf::RenderTarget& target) {
    // In the scene's order; consecutive texts that may join, on one font page, as one call.
    vertices_.clear();
    const sf::Texture* page = nullptr;
    const auto flush = [&] {
        if (!vertices_.empty()) {
            target.draw(vertices_.data(), vertices_.size(), sf::Triangles, sf::RenderStates(page));
            vertices_.clear();
        }
    };
    for (std::size_t t = 0; t < texts_.size() && t < list.texts.size(); ++t) {
        BoundText& bound = texts_[t];
        const Vec2f anchor = list.texts[t].anchor;
        bound.text.setPosition(anchor.x, anchor.y);
        if (!bound.joins || !OnSnapGrid(anchor.x) || !OnSnapGrid(anchor.y)) {
            flush();
            target.draw(bound.text, sf::RenderStates::Default);
            continue;
        }
        if (bound.page != page) {
            flush();
            page = bound.page;
        }
        // The text's own transform, as SFML computes it: its place less its origin.
        const sf::Transform& transform = bound.text.getTransform();
        for (const sf::Vertex& glyph : bound.glyphs) {
            vertices_.push_back(
                {transform.transformPoint(glyph.position), glyph.color, glyph.texCoords});
        }
    }
    flush();
}
