/*
 * Turns the frame a session shows into plain SFML drawables, draws them, and finds window points
 * on and off the scene's buttons. Compose fills a draw list, and the copy resolves its ids against
 * the store. The drawables point at the store's textures and fonts without owning them, so the
 * store must outlive the copy. The button helpers measure the first button's sprite, or move the
 * session's pointer until no button is hovered.
 */
#include "bench/PlainScene.hpp"

#include <algorithm>
#include <stdexcept>

#include "app/StoreLookup.hpp"
#include "play/Frame.hpp"
#include "scenes/FixedNames.hpp"

PlainScene CopyShownScene(const Session& session, const AssetStore& store,
                          sf::Vector2u windowSize) {
    DrawList list;
    session.Compose(list);
    PlainScene copy;
    const sf::Texture& backgroundTexture = store.textures.at(list.background);
    copy.background.setTexture(backgroundTexture, true);
    const sf::Vector2u texture = backgroundTexture.getSize();
    // Each axis scales on its own, so the image fills the window without keeping its proportions:
    // 1000 x 500 in a 1280 x 720 window gives 1.28 and 1.44.
    copy.background.setScale(static_cast<float>(windowSize.x) / static_cast<float>(texture.x),
                             static_cast<float>(windowSize.y) / static_cast<float>(texture.y));
    for (const DrawSprite& drawn : list.sprites) {
        // A drawn sprite holds an index into list.textures, and the entry there is the store's
        // key.
        sf::Sprite& sprite =
            copy.sprites.emplace_back(store.textures.at(list.textures[drawn.texture]));
        sprite.setTextureRect(
            {drawn.rect.left, drawn.rect.top, drawn.rect.width, drawn.rect.height});
        sprite.setPosition(drawn.position.x, drawn.position.y);
        sprite.setScale(drawn.scale, drawn.scale);
    }
    for (const DrawText& drawn : list.texts) {
        sf::Text& text = copy.texts.emplace_back();
        text.setFont(store.fonts.at(drawn.fontId));
        text.setCharacterSize(drawn.size);
        text.setString(sf::String::fromUtf32(drawn.text.begin(), drawn.text.end()));
        // The bounds depend on font, size and string, so all three must be set before the origin
        // is taken from them.
        const sf::FloatRect local = text.getLocalBounds();
        text.setOrigin(local.width * 0.5f, local.height * 0.5f);
        text.setPosition(drawn.anchor.x, drawn.anchor.y);
    }
    return copy;
}

void DrawPlainScene(sf::RenderTarget& target, const PlainScene& scene, std::size_t spriteCount) {
    target.clear(sf::Color::Black);
    target.draw(scene.background);
    // The default count is the largest std::size_t, which this cuts down to the number of sprites.
    const std::size_t count = std::min(spriteCount, scene.sprites.size());
    for (std::size_t i = 0; i < count; ++i) {
        target.draw(scene.sprites[i]);
    }
    for (const sf::Text& text : scene.texts) {
        target.draw(text);
    }
}

sf::FloatRect FirstButtonBounds(const Session& session, const AssetStore& store) {
    const Scene& scene = session.scene();
    if (scene.buttons.empty()) {
        throw std::runtime_error(scene.id + " has no button");
    }
    const SceneSprite& sprite = FindSprite(scene.buttons.front().spriteId, scene.sprites);
    const FloatRect bounds =
        SpriteBounds(sprite, ShownRect(sprite, TextureSizesOf(store)(sprite.textureId)));
    return {bounds.left, bounds.top, bounds.width, bounds.height};
}

sf::Vector2i FirstButtonCentre(const Session& session, const AssetStore& store) {
    const sf::FloatRect bounds = FirstButtonBounds(session, store);
    // The casts drop the fraction: left 10 and width 25 give 22.5, so x is 22.
    return {static_cast<int>(bounds.left + bounds.width / 2),
            static_cast<int>(bounds.top + bounds.height / 2)};
}

sf::Vector2i PointOffButtons(Session& session) {
    const auto width = static_cast<int>(kWindowWidth), height = static_cast<int>(kWindowHeight);
    // Tries points 16 pixels apart, row by row from (2, 2), and stops at the first with no hover
    // flag set. A scene without flags returns (2, 2) at once.
    for (int y = 2; y < height; y += 16) {
        for (int x = 2; x < width; x += 16) {
            session.Handle(Input::PointerMoved({static_cast<float>(x), static_cast<float>(y)}));
            const std::vector<bool>& hover = session.hover();
            if (std::none_of(hover.begin(), hover.end(), [](bool hovered) { return hovered; })) {
                return {x, y};
            }
        }
    }
    throw std::runtime_error(session.scene().id + ": buttons cover the whole window");
}
