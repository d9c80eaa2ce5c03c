/*
 * Appends each effect to one JSON array as a small array, its name first, in call order.
 */
#include "web/PageOutlet.hpp"

void PageOutlet::StopTrack(const std::string& id) {
    effects_.push_back(nlohmann::json::array({"stop", id}));
}

void PageOutlet::CloseWindow() {
    effects_.push_back(nlohmann::json::array({"close"}));
    // StepOf reads this after CarryOut to end the game.
    closed_ = true;
}

void PageOutlet::PrepareScene() {
    Trace("Application::Initialize()");
}

void PageOutlet::StartTrack(const std::string& id) {
    effects_.push_back(nlohmann::json::array({"start", id}));
}

void PageOutlet::Trace(const std::string& line) {
    effects_.push_back(nlohmann::json::array({"trace", line}));
}
