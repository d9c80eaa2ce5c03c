/*
 * Runs the window's loop and moves between scenes. Each pass handles the waiting events, then
 * refreshes the hover flags and draws. Escape and the release of the left button can change the
 * scene, and a click goes by the flags UpdateHover last set. Where music may change, currentScene
 * is switched first and then compared with the scene left; the last id in sceneHistory is where
 * resuming leads.
 */
#include <SFML/Window/Mouse.hpp>
#include <iostream>

#include "app/Application.hpp"

void Application::Run() {
    std::cout << "Application::Run()\n";
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            HandleEvent(event);
        }
        UpdateHover(sf::Mouse::getPosition(window));
        Render();
    }
}

void Application::HandleEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::Closed:
            window.close();
            break;
        case sf::Event::KeyPressed:
            if (event.key.code == sf::Keyboard::Escape) {
                EscapeNavigation();
            }
            break;
        case sf::Event::MouseButtonReleased:
            if (event.mouseButton.button == sf::Mouse::Left) {
                ClickNavigation();
            }
            break;
        default:
            break;
    }
}

void Application::UpdateHover(sf::Vector2i mouse) {
    const sf::Vector2f point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    std::vector<SceneButton>& buttons = currentScene->buttons;
    // buttonSprite runs parallel to buttons, so currentIndex_ must belong to currentScene. npos is
    // tested first, so it is not used as an index into sprites.
    for (std::size_t b = 0; b < buttons.size(); ++b) {
        const std::size_t sprite = currentIndex_.buttonSprite[b];
        // A button whose sprite does not exist has no hit area.
        buttons[b].hovered = sprite != SceneIndex::npos &&
                             currentScene->sprites[sprite].sprite.getGlobalBounds().contains(point);
    }
}

void Application::EscapeNavigation() {
    Scene& old = *currentScene;
    if (old.id == kStartScene) {
        return;
    }
    if (old.id == kPauseScene) {
        if (sceneHistory.empty()) {
            return;  // only reachable by navigating, which records where from; stay safe anyway
        }
        // Back to the scene below the pause scene, as it was: no Initialize, music untouched.
        SetCurrentScene(sceneHistory.back());
        return;
    }
    sceneHistory.push_back(old.id);
    SetCurrentScene(kPauseScene);
    // currentScene is already the pause scene here, which is what lets the two tracks be compared.
    StopOldTrack(old, *currentScene);
    Initialize();
    StartNewTrack(old, *currentScene);
}

void Application::ClickNavigation() {
    Scene& old = *currentScene;
    const SceneButton* clicked = nullptr;
    // The first hovered button wins where several overlap: with 0 and 2 hovered, 0 is taken.
    for (const SceneButton& button : old.buttons) {
        if (button.hovered) {
            clicked = &button;
            break;
        }
    }
    if (clicked == nullptr) {
        return;
    }
    std::string target = clicked->targetScene;
    if (target == kResume) {
        if (sceneHistory.empty()) {
            return;  // nowhere to go back to yet
        }
        target = sceneHistory.back();
    }
    SetCurrentScene(target);
    sceneHistory.push_back(old.id);
    StopOldTrack(old, *currentScene);
    if (currentScene->id == kExitScene) {
        // Returning after this skips Initialize and the new track; Run ends at its next isOpen
        // test.
        window.close();
        return;
    }
    Initialize();
    StartNewTrack(old, *currentScene);
}

// Scenes that share a track leave it playing, as neither helper acts: from "a" to "a" nothing
// happens, from "a" to no music only the stop.
void Application::StopOldTrack(const Scene& from, const Scene& to) {
    if (!from.musicId.empty() && from.musicId != to.musicId) {
        assets.audio.GetMusic(from.musicId).stop();
    }
}

void Application::StartNewTrack(const Scene& from, const Scene& to) {
    if (!to.musicId.empty() && to.musicId != from.musicId) {
        assets.audio.GetMusic(to.musicId).play();
    }
}
