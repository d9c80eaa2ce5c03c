#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <cstddef>
#include <string>
#include <vector>

// A placed, scaled sprite of a scene. The texture named by textureId is attached later, when the
// scene is prepared and before each draw; the texture rectangle is set here only for a crop.
struct SceneSprite {
    SceneSprite(std::string id, std::string textureId, sf::Vector2f position, float scale,
                sf::Vector2i rectOrigin = {0, 0}, sf::Vector2i rectSize = {-1, -1});

    std::string id;
    std::string textureId;
    sf::Sprite sprite;
    // The texture rectangle the file asked for, as read; empty when it asked for none. Kept apart
    // from the sprite's own rectangle, which its first texture replaces when this is empty.
    sf::IntRect crop;
};

// A clickable sprite. Its sprite's on-screen bounds are the hit area; while hovered, the sprite
// hoverSpriteId (if any) is drawn instead of spriteId.
struct SceneButton {
    SceneButton(std::string spriteId, std::string hoverSpriteId, std::string targetScene,
                std::string soundId);

    std::string spriteId;
    std::string hoverSpriteId;
    std::string targetScene;  // a scene id, or "RESUME"
    std::string soundId;      // kept with the button; nothing plays it
    bool hovered = false;
};

// A string drawn centred on a sprite of the same scene.
struct SceneTextBox {
    SceneTextBox(std::string spriteId, std::string fontId, sf::Text text);

    std::string spriteId;
    std::string fontId;
    sf::Text text;
    // The text identifier ("mdFile") the string was copied from; empty for an inline "text".
    std::string textId;
};

// Where each name of a scene leads, resolved once so that a frame needs no string search.
// npos marks a name that matches no sprite of the scene.
struct SceneIndex {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::vector<std::size_t> firstOfId;     // per sprite: index of the first sprite with its id
    std::vector<std::size_t> buttonSprite;  // per button: its spriteId's sprite
    std::vector<std::size_t> buttonHover;   // per button: its hoverSpriteId's sprite
    std::vector<std::size_t> textAnchor;    // per text box: its spriteId's sprite
};

// One screen of the game, read from one scene file. A default Scene is empty and valid.
struct Scene {
    std::string id;
    std::string backgroundId;
    std::vector<SceneSprite> sprites;  // drawing order
    std::vector<SceneTextBox> textboxes;
    std::vector<SceneButton> buttons;  // the first hovered one takes a click
    std::string musicId;               // empty: no music

    // The ids of the sprites to draw in the current hover state, in drawing order. Every sprite
    // id starts in the list; each button then removes all entries equal to its spriteId when it
    // is hovered and has a hover sprite, otherwise those equal to its hoverSpriteId.
    std::vector<std::string> VisibleSpriteIds() const;
};

// Resolves every sprite name of the scene. Linear in the scene's size.
SceneIndex BuildSceneIndex(const Scene& scene);

// The sprites to draw, as indices into scene.sprites, in drawing order: VisibleSpriteIds with
// each id resolved to the first sprite that has it. Clears and fills out.
void VisibleSpriteIndices(const Scene& scene, const SceneIndex& index,
                          std::vector<std::size_t>& out);

// The first sprite whose id equals id. Throws std::runtime_error
// "Sprite with id <id> not found" when there is none.
SceneSprite& FindSprite(const std::string& id, std::vector<SceneSprite>& sprites);
const SceneSprite& FindSprite(const std::string& id, const std::vector<SceneSprite>& sprites);

// The error FindSprite raises, for callers that resolved the sprite through a SceneIndex.
[[noreturn]] void ThrowSpriteNotFound(const std::string& id);
