#include <SFML/Window/Mouse.hpp>

#include "app/Application.hpp"
#include "app/Hover.hpp"

void Application::Run() {
    Trace("Application::Run()\n");
    while (window_.isOpen()) {
        sf::Event event;
        while (window_.pollEvent(event)) {
            HandleEvent(event);
        }
        if (stop_ != nullptr && stop_->load() && window_.isOpen()) {
            Carry(Navigate(
                play_, [this](const std::string& id) { return FindScene(id); },
                PlayInput::Close()));
        }
        UpdateHover(sf::Mouse::getPosition(window_));
        Render();
    }
}

void Application::HandleEvent(const sf::Event& event) {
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
