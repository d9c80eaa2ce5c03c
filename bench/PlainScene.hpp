#pragma once

// The frame the game shows, as plain SFML drawables: what the benchmarks' floors draw, with
// nothing of the game around it.

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <vector>

#include "assets/AssetStore.hpp"
#include "play/DrawList.hpp"
#include "play/Session.hpp"

struct PlainScene {
    sf::Sprite background;            // scaled to fill the window
    std::vector<sf::Sprite> sprites;  // the visible ones, in drawing order
    std::vector<sf::Text> texts;      // placed as the game places them
};

// The session's current frame as plain SFML drawables, with the images and fonts of store (the
// session's); the background fills a window of windowSize. Throws what Session::Compose throws,
// and std::out_of_range for an image or font the store lacks.
PlainScene CopyShownScene(const Session& session, const AssetStore& store, sf::Vector2u windowSize);

// Clears target and draws the copy: background, the first spriteCount sprites (all by default),
// texts. One draw call per drawable, as a plain SFML program would.
void DrawPlainScene(sf::RenderTarget& target, const PlainScene& scene,
                    std::size_t spriteCount = static_cast<std::size_t>(-1));

// The window pixels the sprite of the first button of the session's scene covers, its images
// measured in store. Throws std::runtime_error when the scene has no button.
sf::FloatRect FirstButtonBounds(const Session& session, const AssetStore& store);
// Its centre, in whole pixels.
sf::Vector2i FirstButtonCentre(const Session& session, const AssetStore& store);

// A point of the window over none of the current scene's buttons, by the game's own hover rule
// (which leaves the session's hover state as at that point). Throws std::runtime_error when there
// is none.
sf::Vector2i PointOffButtons(Session& session);
