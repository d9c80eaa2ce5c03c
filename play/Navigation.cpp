/*
 * Turns an input into a PlayStep without changing the state: Navigate picks the target, MoveTo
 * fills in the move with the scene left, and SwitchMusic settles the tracks. Apply alone writes a
 * step back, and has to run before the next Navigate, which reads the scene, history and track it
 * leaves.
 */
#include "play/Navigation.hpp"

#include "scenes/FixedNames.hpp"

const Scene& FindScene(const SceneLookup& scenes, const std::string& id) {
    // Static, so the reference returned outlives the call.
    static const Scene empty;
    const Scene* scene = scenes ? scenes(id) : nullptr;
    return scene != nullptr ? *scene : empty;
}

namespace {

// The music of a move to next, from the track playing.
void SwitchMusic(const std::string& playing, const Scene& next, PlayStep& step) {
    // Equal ids leave both fields empty and the track plays on. From "a" to a scene without music,
    // stop is "a" and start stays "".
    if (playing != next.musicId) {
        step.stop = playing;
        step.start = next.musicId;
    }
}

PlayStep MoveTo(const PlayState& state, const Scene& old, const SceneLookup& scenes,
                const std::string& target) {
    PlayStep step;
    step.moved = true;
    step.scene = target;
    // The id stored in the scene, not the one it was looked up by; the empty scene records "".
    step.left = old.id;
    const Scene& next = FindScene(scenes, target);
    SwitchMusic(state.track, next, step);
    if (next.id == kExitScene) {
        step.close = true;
        // A stop set by SwitchMusic remains, so the old track still ends while no new one starts.
        step.start.clear();
    } else {
        step.initialize = true;
    }
    return step;
}

}  // namespace

bool PlayStep::operator==(const PlayStep& other) const {
    return moved == other.moved && scene == other.scene && left == other.left &&
           stop == other.stop && close == other.close && initialize == other.initialize &&
           start == other.start;
}

PlayStep StartStep(const SceneLookup& scenes) {
    PlayStep step;
    step.moved = true;
    step.scene = kStartScene;
    step.start = FindScene(scenes, kStartScene).musicId;
    return step;
}

PlayStep StartStepAt(const std::string& id, const SceneLookup& scenes) {
    PlayStep step;
    step.moved = true;
    step.scene = id;
    step.initialize = true;
    step.start = FindScene(scenes, id).musicId;
    return step;
}

PlayStep RefreshStep(const PlayState& state, const SceneLookup& scenes, bool restartTrack) {
    PlayStep step;
    step.moved = true;
    step.scene = state.scene;
    step.initialize = true;
    const Scene& scene = FindScene(scenes, state.scene);
    SwitchMusic(state.track, scene, step);
    // With equal ids SwitchMusic has set nothing; naming the track as both stop and start restarts
    // it.
    if (restartTrack && !state.track.empty() && state.track == scene.musicId) {
        step.stop = state.track;
        step.start = state.track;
    }
    return step;
}

PlayStep Navigate(const PlayState& state, const SceneLookup& scenes, const PlayInput& input) {
    const Scene& old = FindScene(scenes, state.scene);
    PlayStep step;
    step.scene = state.scene;
    switch (input.kind) {
        case PlayInput::Kind::kClose:
            step.close = true;
            return step;
        case PlayInput::Kind::kEscape:
            if (old.id == kStartScene) {
                return step;
            }
            if (old.id == kPauseScene) {
                if (state.history.empty()) {
                    return step;  // only reachable by navigating, which records where from
                }
                // Leaves left unset, so the history neither grows nor shrinks and its last entry
                // stays the way back.
                step.moved = true;
                step.scene = state.history.back();
                return step;
            }
            return MoveTo(state, old, scenes, kPauseScene);
        case PlayInput::Kind::kClick: {
            if (!input.button || *input.button >= old.buttons.size()) {
                return step;
            }
            const std::string& target = old.buttons[*input.button].targetScene;
            if (target != kResume) {
                return MoveTo(state, old, scenes, target);
            }
            if (state.history.empty()) {
                return step;  // nowhere to go back to yet
            }
            // Records the scene left too: with history A, B, resuming from C opens B and makes it
            // A, B, C, so the next resume leads to C.
            return MoveTo(state, old, scenes, state.history.back());
        }
    }
    return step;
}

void Apply(const PlayStep& step, PlayState& state) {
    state.scene = step.scene;
    if (step.left) {
        state.history.push_back(*step.left);
    }
    // Both empty means the music is unchanged, so the track must be kept; a stop alone clears it,
    // start being "".
    if (!step.stop.empty() || !step.start.empty()) {
        state.track = step.start;
    }
}
