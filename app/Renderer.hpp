#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstdint>
#include <vector>

#include "assets/AssetStore.hpp"
#include "play/DrawList.hpp"

// Draws a DrawList with SFML: the picture of a frame, from the images and fonts of a store.
class Renderer {
public:
    // store must outlive the renderer; the entries it has bound must stay where they are until a
    // list of another showing is drawn (the store's maps keep them).
    explicit Renderer(const AssetStore& store);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears target to black and draws list: the background stretched over the whole target,
    // the sprites in order, then the texts, white, each centred on its anchor. Consecutive
    // sprites on one image go out as one vertex array, and so do consecutive texts in one font
    // and size where that is exact (see Renderer.cpp): the pixels are those of one draw each. The
    // images, fonts and strings a list names are looked up when its showing is not the one drawn
    // last (or is 0); an id that names nothing draws as an empty texture or font does.
    void Draw(const DrawList& list, sf::RenderTarget& target);

private:
    // A text of the list, ready to draw.
    struct BoundText {
        sf::Text text;                      // font, size, string, and its middle as its origin
        std::vector<sf::Vertex> glyphs;     // its glyph quads in its own coordinates
        const sf::Texture* page = nullptr;  // its font's glyphs at its size
        bool joins = false;                 // whether it may go out in one draw with others
    };

    void Bind(const DrawList& list);
    void DrawSprites(const DrawList& list, sf::RenderTarget& target);
    void DrawTexts(const DrawList& list, sf::RenderTarget& target);

    const AssetStore& store_;
    std::uint64_t bound_ = 0;
    const sf::Texture* background_ = nullptr;
    std::vector<const sf::Texture*> textures_;  // by place in the list's textures
    std::vector<BoundText> texts_;              // the list's
    sf::Texture noTexture_;
    sf::Font noFont_;
    // The sprites' vertices of one kind of primitive.
    struct Batch {
        sf::PrimitiveType type;
        std::vector<sf::Vertex> vertices;
    };
    // Consecutive sprites on one texture, drawn as one kind of primitive: one draw call.
    struct Run {
        const sf::Texture* texture;
        Batch* batch;
        std::size_t first, count;  // in batch->vertices
    };

    // Reused each frame, so drawing allocates nothing.
    Batch quads_{sf::Quads, {}};
    Batch triangles_{sf::Triangles, {}};
    std::vector<Run> runs_;
    std::vector<sf::Vertex> vertices_;  // the texts'
};
