#include <SFML/Window/Mouse.hpp>

#include "app/Application.hpp"
#include "app/Hover.hpp"

namespace {

// The pace of the loop, drawn frames or not: the window's frame-rate limit.
const sf::Time kFrameTime = sf::seconds(1.f / 60.f);

std::vector<bool> HoverFlags(const Scene& scene) {
    std::vector<bool> flags;
    flags.reserve(scene.buttons.size());
    for (const SceneButton& button : scene.buttons) {
        flags.push_back(button.hovered);
    }
    return flags;
}

}  // namespace

void Application::Run() {
    Trace("Application::Run()\n");
    while (window_.isOpen()) {
        RunPass();
    }
}

void Application::RunPass(const std::function<void(const sf::Event&)>& observe) {
    passClock_.restart();
    sf::Event event;
    while (window_.pollEvent(event)) {
        if (observe) {
            observe(event);
        }
        HandleEvent(event);
    }
    if (stop_ != nullptr && stop_->load() && window_.isOpen()) {
        Carry(Navigate(
            play_, [this](const std::string& id) { return FindScene(id); }, PlayInput::Close()));
    }
    UpdateHover(sf::Mouse::getPosition(window_));
    ShownState now{sceneVersion_, HoverFlags(*currentScene_)};
    if (MustPresent(shown_, now, damaged_, sincePresent_.getElapsedTime())) {
        Render();  // presenting waits for the frame-rate limit
        shown_ = std::move(now);
        damaged_ = false;
        sincePresent_.restart();
        ++framesPresented_;
    } else {
        // As long as a presented frame would take, so input is looked at at least as often as
        // before; input arriving meanwhile is looked at at once, unless it woke this pass too:
        // a moving mouse sends a stream of it.
        const sf::Time rest = kFrameTime - passClock_.getElapsedTime();
        if (wokenByInput_) {
            inputWait_.SleepThroughInput(rest);
            wokenByInput_ = false;
        } else {
            wokenByInput_ = inputWait_.SleepUntilInput(rest);
        }
    }
}

void Application::HandleEvent(const sf::Event& event) {
    if (DamagesWindow(event.type)) {
        damaged_ = true;
    }
    std::optional<PlayInput> input;
    switch (event.type) {
        case sf::Event::Closed:
            input = PlayInput::Close();
            break;
        case sf::Event::KeyPressed:
            if (event.key.code == sf::Keyboard::Escape) {
                input = PlayInput::Escape();
            }
            break;
        case sf::Event::MouseButtonReleased:
            // The button under the release itself: the mouse may have moved onto another one
            // since the last hover update, in the same motion as the click.
            if (event.mouseButton.button == sf::Mouse::Left) {
                const sf::Vector2f at(static_cast<float>(event.mouseButton.x),
                                      static_cast<float>(event.mouseButton.y));
                input = PlayInput::Click(
                    ClickedButton(*currentScene_, currentIndex_, textureSizes_, at));
            }
            break;
        default:
            break;
    }
    if (input) {
        Carry(Navigate(
            play_, [this](const std::string& id) { return FindScene(id); }, *input));
    }
}

void Application::UpdateHover(sf::Vector2i mouse) {
    const sf::Vector2f point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    SetHover(*currentScene_, HoveredButtons(*currentScene_, currentIndex_, textureSizes_, point));
}
