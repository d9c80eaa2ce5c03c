#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scenes/Scene.hpp"

// Where the player is and how they got there: what one input does to it is a plain function, so
// the game, the tools that follow its paths and the tests all use the same rules.

// The ids of the scenes the player left, oldest first. Only grows; its last entry is where
// "RESUME" and Escape in the pause scene lead.
using SceneHistory = std::vector<std::string>;

struct PlayState {
    std::string scene;     // the id the current scene was looked up by
    SceneHistory history;  // each navigation appends the id of the scene it leaves
    std::string track;     // the track last started and not stopped since; "" for none
};

// The inputs that move the player. kClick is a release of the left mouse button; button is the
// index of the button it falls on in the current scene (ClickedButton, Hover.hpp), or none.
struct PlayInput {
    enum class Kind { kEscape, kClick, kClose };
    Kind kind = Kind::kEscape;
    std::optional<std::size_t> button;

    static PlayInput Escape() { return {Kind::kEscape, std::nullopt}; }
    static PlayInput Click(std::optional<std::size_t> button) { return {Kind::kClick, button}; }
    static PlayInput Close() { return {Kind::kClose, std::nullopt}; }
};

// What an input leads to. The session carries out its own part (Apply: the scene looked up, the
// scene left recorded, the track playing); the shell the rest, in the order CarryOut gives
// (StepOutlet.hpp): stop a track, close the window, prepare the new scene (Initialize), start a
// track.
struct PlayStep {
    bool moved = false;               // the current scene is looked up anew, by scene
    std::string scene;                // the current scene's id afterwards
    std::optional<std::string> left;  // appended to the history
    std::string stop;                 // the track to stop, or ""
    bool close = false;               // the window closes: the game ends
    bool initialize = false;          // the new scene is prepared
    std::string start;                // the track to start, or ""

    bool operator==(const PlayStep& other) const;
};

// The scene under id, or the empty scene for an id no scene file gave.
const Scene& FindScene(const SceneLookup& scenes, const std::string& id);

// The start of a game: "Scenes/main_menu" becomes current and its track starts.
PlayStep StartStep(const SceneLookup& scenes);

// The start of a game on scene id, with nothing left behind yet: it becomes current and is
// prepared, and its track starts.
PlayStep StartStepAt(const std::string& id, const SceneLookup& scenes);

// After the current scene's files changed (the live preview): it is looked up and prepared again,
// the history stays, and the music follows the scene as a move would: the track playing goes on
// unless the scene now names another, or restartTrack says its own file changed (then it starts
// again from the beginning).
PlayStep RefreshStep(const PlayState& state, const SceneLookup& scenes, bool restartTrack);

// What input does in state:
// - Escape does nothing on "Scenes/main_menu"; on "Scenes/escape" it goes back to the last scene
//   left, as it was (no Initialize, music and history untouched); elsewhere it records the scene
//   and opens "Scenes/escape".
// - A click on a button goes to its target, or for "RESUME" to the last scene left (nothing when
//   there is none), and records the scene left; arriving at a scene whose id is "Scenes/exit"
//   closes the window instead of preparing it. A click on no button does nothing.
// - Close closes the window.
// Music follows each move but the return from the pause scene: when the new scene's track is not
// the one playing, the one playing stops and the new one starts ("" is silence).
// Scene ids are those stored in the scenes (an unknown id reads as the empty scene), so only a
// scene file with the id "Scenes/exit" ends the game.
PlayStep Navigate(const PlayState& state, const SceneLookup& scenes, const PlayInput& input);

// Carries step out on state: the scene, the history and the playing track.
void Apply(const PlayStep& step, PlayState& state);
