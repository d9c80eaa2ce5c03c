#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scenes/Geometry.hpp"
#include "scenes/Scene.hpp"

// What of a scene's sprites a frame shows, and where: the rules the game draws by and the tools
// that show or judge a scene read alike. Hover states are one flag per button of the scene, in
// its order; a flag missing from the end counts as not hovered.

// The texture rectangle a sprite shows: its crop, or the whole texture when it has none. A crop
// of all zeros is none; any other crop is kept as written, so one of zero width or height shows
// nothing and a negative one shows its texels mirrored. textureSize is (0, 0) for an id that
// names no image.
IntRect ShownRect(const SceneSprite& sprite, Vec2u textureSize);

// The window pixels a sprite showing rect covers: its position, and the rectangle's size (without
// sign) times its scale; what sf::Sprite::getGlobalBounds gives once that texture is attached,
// to the last bit.
FloatRect SpriteBounds(const SceneSprite& sprite, const IntRect& rect);

// The sprites to draw, as indices into scene.sprites, in drawing order. Every sprite starts in
// the list, a repeated id as the first sprite with it; each button then removes every sprite
// with its spriteId when it is hovered and has a hover sprite, otherwise every sprite with its
// hoverSpriteId. index is BuildSceneIndex(scene). Clears and fills out.
void VisibleSpriteIndices(const Scene& scene, const SceneIndex& index,
                          const std::vector<bool>& hover, std::vector<std::size_t>& out);

// The same as the ids of the sprites drawn.
std::vector<std::string> VisibleSpriteIds(const Scene& scene, const std::vector<bool>& hover);
