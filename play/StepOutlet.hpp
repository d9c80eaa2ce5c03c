#pragma once

#include <string>

#include "play/Navigation.hpp"

// What a shell does with the steps of play (PlayStep): one call for each effect a step can have
// outside the session. The game, the preview, the tests and any other shell each supply their
// own; which effects a step has, and in what order they happen, is CarryOut's alone.
class StepOutlet {
public:
    // The track under id stops (and rewinds).
    virtual void StopTrack(const std::string& id) = 0;
    // The window closes: the game ends.
    virtual void CloseWindow() = 0;
    // The current scene is prepared for drawing (the game's Application::Initialize).
    virtual void PrepareScene() = 0;
    // The track under id starts from where it stands.
    virtual void StartTrack(const std::string& id) = 0;

protected:
    StepOutlet() = default;
    StepOutlet(const StepOutlet&) = default;
    StepOutlet& operator=(const StepOutlet&) = default;
    ~StepOutlet() = default;
};

// Carries step out through outlet in the rules' order: the track to stop, the window closing, the
// scene prepared, the track to start. So a track restarted is stopped (rewound) before it starts,
// and a scene's track starts once the scene is prepared. What the step does to the session's own
// state (Apply) is not the outlet's: the session has done it already.
void CarryOut(const PlayStep& step, StepOutlet& outlet);
