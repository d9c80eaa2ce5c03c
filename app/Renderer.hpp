#pragma once

#include <SFML/Graphics/Font.hpp>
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
    // sprites on one image go out as one vertex array, which gives the pixels of one draw each.
    // The images, fonts and strings a list names are looked up when its showing is not the one
    // drawn last (or is 0); an id that names nothing draws as an empty texture or font does.
    void Draw(const DrawList& list, sf::RenderTarget& target);

private:
    void Bind(const DrawList& list);

    const AssetStore& store_;
    std::uint64_t bound_ = 0;
    const sf::Texture* background_ = nullptr;
    std::vector<const sf::Texture*> textures_;  // by place in the list's textures
    std::vector<sf::Text> texts_;               // the list's, with font, size and string
    sf::Texture noTexture_;
    sf::Font noFont_;
    std::vector<sf::Vertex> vertices_;  // reused each frame, so drawing allocates nothing
};
