#pragma once

#include <SFML/System/Vector2.hpp>
#include <cstddef>
#include <optional>
#include <vector>

#include "scenes/Scene.hpp"

// Whether a button can be hovered at all, so clicked: its sprite exists in its scene.
bool CanBeHovered(const SceneIndex& index, std::size_t button);

// Which buttons of scene the point (window pixels) is over, one flag per button in the scene's
// order: a button is over the point when its sprite's bounds (SpriteBounds) contain it, left and
// top edges in, right and bottom out. A button whose sprite the scene lacks is never hovered.
// textureSizes and index as for ComposeFrame.
std::vector<bool> HoveredButtons(const Scene& scene, const SceneIndex& index,
                                 const std::vector<sf::Vector2u>& textureSizes, sf::Vector2f point);

// Sets the buttons' hovered flags of scene to hovered (one per button).
void SetHover(Scene& scene, const std::vector<bool>& hovered);

// The button a left-button release acts on: the first whose hovered flag is set, if any.
std::optional<std::size_t> ClickedButton(const Scene& scene);
