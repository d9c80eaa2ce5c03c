#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/DrawList.hpp"
#include "play/Input.hpp"
#include "play/Navigation.hpp"
#include "scenes/Geometry.hpp"
#include "scenes/Scene.hpp"

// The size of the image a texture id names; (0, 0) for an id that names none.
using TextureSizeLookup = std::function<Vec2u(const std::string& textureId)>;

// One game being played: where the player is and how they got there (PlayState), which buttons
// the pointer is over, and the frame that shows. It takes the player's input as values and
// answers each with what the shell carries out (PlayStep: the music, the window closing, the
// scene prepared); it hands out the whole frame as a DrawList. No window, no audio device, no
// clock: the game, the tools and the tests drive it alike.
class Session {
public:
    // scenes and textureSizes are asked when a scene becomes current, never for a frame.
    Session(SceneLookup scenes, TextureSizeLookup textureSizes);

    // Play starts on "Scenes/main_menu" (StartStep).
    PlayStep Start();
    // Play starts on scene id with nothing left behind (StartStepAt): a tool's first scene.
    PlayStep StartAt(const std::string& id);
    // After the scenes or images changed under the session: the current scene is looked up and
    // prepared again, its images measured again, and the music follows (RefreshStep).
    PlayStep Refresh(bool restartTrack);

    // What input does. A pointer motion sets the hover state (its step changes nothing else); a
    // release, Escape and a close navigate (Navigate), a release acting on the button under it
    // (ClickedButton). A scene entered starts with no button hovered, until the next motion, and
    // takes no release until then: the game looks at the pointer once a pass, after its events
    // and before its frame, so a release after a scene change in the same pass (a double click
    // while the game was busy) falls on a scene not drawn yet, and does nothing.
    PlayStep Handle(const Input& input);

    const PlayState& state() const { return state_; }
    // The current scene: the empty scene for an id no scene file gave.
    const Scene& scene() const { return *scene_; }
    // One flag per button of scene().
    const std::vector<bool>& hover() const { return hover_; }
    // Changes whenever what the frame shows may change: another scene, the same one prepared
    // again, another hover state.
    std::uint64_t version() const { return version_; }

    // The frame of the current state, into out (reusing its storage); out.showing changes with
    // the scene shown and what it names. Throws std::runtime_error "<scene id>: Sprite with id
    // <id> not found" for a text box without its sprite, with ComposeDrawList's error nested.
    void Compose(DrawList& out) const;

private:
    // Carries step out on the state; a step that moves looks the scene up and measures it anew.
    void Enter(const PlayStep& step);

    SceneLookup scenes_;
    TextureSizeLookup textureSizes_;
    PlayState state_;
    const Scene* scene_;
    SceneIndex index_;
    std::vector<Vec2u> sizes_;  // of index_.textureIds
    std::vector<bool> hover_;
    bool unseen_ = false;  // entered since the last pointer motion
    std::uint64_t showing_ = 0;
    std::uint64_t version_ = 0;
};
