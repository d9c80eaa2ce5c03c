#pragma once

#include <functional>
#include <string>

#include "app/GameWindow.hpp"
#include "app/MusicPlayer.hpp"
#include "play/StepOutlet.hpp"

// The SFML shell's parts as the outlet of the steps of play (CarryOut): the tracks go to the music
// player, the closing to the game window, the preparing of a scene to prepare. A part left out
// (no music player without audio, no window in a test of the session) leaves its effects undone.
// The parts must outlive the outlet.
class ShellOutlet final : public StepOutlet {
public:
    ShellOutlet(MusicPlayer* music, GameWindow* window, std::function<void()> prepare = {});

    void StopTrack(const std::string& id) override;
    void CloseWindow() override;
    void PrepareScene() override;
    void StartTrack(const std::string& id) override;

private:
    MusicPlayer* music_;
    GameWindow* window_;
    std::function<void()> prepare_;
};
