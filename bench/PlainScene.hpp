#pragma once

// The frame the game shows, as plain SFML drawables: what the benchmarks' floors draw, with
// nothing of the game around it.

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <vector>

#include "app/Application.hpp"

struct PlainScene {
    sf::Sprite background;            // scaled to fill the window
    std::vector<sf::Sprite> sprites;  // the visible ones, in drawing order
    std::vector<sf::Text> texts;      // placed as the game places them
};

// Copies the current scene of app as it shows with the mouse at mouse: sets the hover state from
// it and draws the scene once into the window's back buffer (which places the labels), without
// presenting. Throws what Application::DrawScene throws.
PlainScene CopyShownScene(Application& app, sf::Vector2i mouse);

// Clears target and draws the copy: background, the first spriteCount sprites (all by default),
// texts. One draw call per drawable, as a plain SFML program would.
void DrawPlainScene(sf::RenderTarget& target, const PlainScene& scene,
                    std::size_t spriteCount = static_cast<std::size_t>(-1));

// The centre of the first button of app's current scene. Throws std::runtime_error when the
// scene has no button.
sf::Vector2i FirstButtonCentre(const Application& app);

// A point of the window over none of the current scene's buttons, by the game's own hover rule
// (which leaves app's hover state as at that point). Throws std::runtime_error when there is none.
sf::Vector2i PointOffButtons(Application& app);
