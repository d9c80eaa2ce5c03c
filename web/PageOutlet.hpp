#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "play/StepOutlet.hpp"

// The page as the outlet of the steps of play (CarryOut): each effect is written down, in the
// order CarryOut gives, for the page's script to carry out in that order:
//   [["trace", line], ["stop", id], ["close"], ["start", id], ...]
// A scene is prepared by tracing it as the game does: the page composes its frame when it asks
// for one. The trace lines are the game's own, so the page's console reads as its output does.
class PageOutlet final : public StepOutlet {
public:
    void StopTrack(const std::string& id) override;
    void CloseWindow() override;
    void PrepareScene() override;
    void StartTrack(const std::string& id) override;

    // A line of the game's trace, in its place among the effects.
    void Trace(const std::string& line);

    bool closed() const { return closed_; }
    const nlohmann::json& effects() const { return effects_; }

private:
    nlohmann::json effects_ = nlohmann::json::array();
    bool closed_ = false;
};
