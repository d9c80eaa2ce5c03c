#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "scenes/Geometry.hpp"

// A scene as its file describes it: plain values, nothing drawn and nothing played. What a
// frame shows of it, and what the player's input does, are the rules of play (play/).

// A placed, scaled sprite of a scene: the image textureId names, its top-left corner at
// position, scaled by scale on both axes, showing its crop of the image or, without one, all of it.
struct SceneSprite {
    // rectOrigin and rectSize are the file's "crop" (left, top, width, height); a size with -1
    // in either component asks for no crop.
    SceneSprite(std::string id, std::string textureId, Vec2f position, float scale,
                Vec2i rectOrigin = {0, 0}, Vec2i rectSize = {-1, -1});

    std::string id;
    std::string textureId;
    Vec2f position;  // window pixels
    float scale = 1.f;
    // The texture rectangle the file asked for, as read; empty when it asked for none.
    IntRect crop;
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
};

// A string drawn centred on a sprite of the same scene, in the font fontId at size pixels.
struct SceneTextBox {
    SceneTextBox(std::string spriteId, std::string fontId, std::u32string text, unsigned size);

    std::string spriteId;
    std::string fontId;
    std::u32string text;  // decoded from the file's UTF-8
    unsigned size = 0;    // character size in pixels
    // The text identifier ("mdFile") the string was copied from; empty for an inline "text".
    std::string textId;
};

// One screen of the game, read from one scene file. A default Scene is empty and valid.
struct Scene {
    std::string id;
    std::string backgroundId;
    std::vector<SceneSprite> sprites;  // drawing order
    std::vector<SceneTextBox> textboxes;
    std::vector<SceneButton> buttons;  // the first one under a click takes it
    std::string musicId;               // empty: no music
};

// Where each name of a scene leads, resolved once so that a frame needs no string search.
// npos marks a name that matches no sprite of the scene.
struct SceneIndex {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::vector<std::size_t> firstOfId;      // per sprite: index of the first sprite with its id
    std::vector<std::size_t> buttonSprite;   // per button: its spriteId's sprite
    std::vector<std::size_t> buttonHover;    // per button: its hoverSpriteId's sprite
    std::vector<std::size_t> textAnchor;     // per text box: its spriteId's sprite
    std::vector<std::string> textureIds;     // each image the sprites name, once, in first use
    std::vector<std::size_t> spriteTexture;  // per sprite: its image's place in textureIds
};

// Resolves every name of the scene. Linear in the scene's size.
SceneIndex BuildSceneIndex(const Scene& scene);

// The first sprite whose id equals id. Throws std::runtime_error
// "Sprite with id <id> not found" when there is none.
const SceneSprite& FindSprite(const std::string& id, const std::vector<SceneSprite>& sprites);

// The error FindSprite raises, for callers that resolved the sprite through a SceneIndex.
[[noreturn]] void ThrowSpriteNotFound(const std::string& id);

// The scene a lookup by id finds, or nullptr for an id no scene file gave: the game's lookup then
// adds an empty scene (no id, no music, no button) and shows it, and so do the rules of play.
using SceneLookup = std::function<const Scene*(const std::string& id)>;
