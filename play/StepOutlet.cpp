/*
 * Turns each set field of a step into one outlet call.
 */
#include "play/StepOutlet.hpp"

void CarryOut(const PlayStep& step, StepOutlet& outlet) {
    if (!step.stop.empty()) {
        outlet.StopTrack(step.stop);
    }
    // Closing does not return early: a track to start still starts.
    if (step.close) {
        outlet.CloseWindow();
    }
    if (step.initialize) {
        outlet.PrepareScene();
    }
    if (!step.start.empty()) {
        outlet.StartTrack(step.start);
    }
}
