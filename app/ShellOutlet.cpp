/*
 * Each override tests its own part when called, so one part left out does not disable the others.
 */
#include "app/ShellOutlet.hpp"

#include <utility>

ShellOutlet::ShellOutlet(MusicPlayer* music, GameWindow* window, std::function<void()> prepare)
    : music_(music), window_(window), prepare_(std::move(prepare)) {}

void ShellOutlet::StopTrack(const std::string& id) {
    if (music_ != nullptr) {
        music_->Stop(id);
    }
}

void ShellOutlet::CloseWindow() {
    if (window_ != nullptr) {
        window_->Close();
    }
}

void ShellOutlet::PrepareScene() {
    // The default prepare is empty, and calling an empty std::function throws
    // std::bad_function_call.
    if (prepare_) {
        prepare_();
    }
}

void ShellOutlet::StartTrack(const std::string& id) {
    if (music_ != nullptr) {
        music_->Start(id);
    }
}
