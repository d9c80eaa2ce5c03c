/*
 * Read-only lookups over an AssetStore. The finders go through find() rather than the maps'
 * operator[], so an unknown id leaves the store unchanged, and the size lookup rests on
 * FindTexture.
 */
#include "app/StoreLookup.hpp"

const sf::Texture* FindTexture(const AssetStore& store, const std::string& id) {
    const auto texture = store.textures.find(id);
    return texture == store.textures.end() ? nullptr : &texture->second;
}

const sf::Font* FindFont(const AssetStore& store, const std::string& id) {
    const auto font = store.fonts.find(id);
    return font == store.fonts.end() ? nullptr : &font->second;
}

SceneLookup ScenesOf(const AssetStore& store) {
    return ScenesOf(store.scenes);
}

TextureSizeLookup TextureSizesOf(const AssetStore& store) {
    // Holds the store by reference and searches on every call, so a size follows a texture loaded
    // later.
    return [&store](const std::string& id) {
        const sf::Texture* texture = FindTexture(store, id);
        const sf::Vector2u size = texture != nullptr ? texture->getSize() : sf::Vector2u();
        return Vec2u{size.x, size.y};
    };
}
