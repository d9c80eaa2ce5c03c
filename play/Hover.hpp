#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "scenes/Geometry.hpp"
#include "scenes/Scene.hpp"

// Which buttons the pointer is over. index is BuildSceneIndex(scene); textureSizes gives the size
// of each of index.textureIds, as for ComposeDrawList.

// Whether a button can be hovered at all, so clicked: its sprite exists in its scene.
bool CanBeHovered(const SceneIndex& index, std::size_t button);

// Which buttons of scene the point (window pixels) is over, one flag per button in the scene's
// order: a button is over the point when its sprite's bounds (SpriteBounds) contain it, left and
// top edges in, right and bottom out. A button whose sprite the scene lacks is never hovered.
std::vector<bool> HoveredButtons(const Scene& scene, const SceneIndex& index,
                                 const std::vector<Vec2u>& textureSizes, Vec2f point);

// The button a left-button release at point (window pixels) acts on: the first, in the scene's
// order, that point is over by the rule of HoveredButtons; none when it is over no button. The
// release is judged where it happens, not by the hover state: the pointer may have moved onto
// another button since that was set (a tap on a touch screen, a pen, a quick flick).
std::optional<std::size_t> ClickedButton(const Scene& scene, const SceneIndex& index,
                                         const std::vector<Vec2u>& textureSizes, Vec2f point);
