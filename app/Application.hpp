#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Window/Event.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.hpp"
#include "assets/AssetStore.hpp"
#include "assets/KeepFreedMemory.hpp"
#include "scenes/Scene.hpp"

// The only scene ids and target word the program itself knows.
inline constexpr char kStartScene[] = "Scenes/main_menu";
inline constexpr char kPauseScene[] = "Scenes/escape";
inline constexpr char kExitScene[] = "Scenes/exit";
inline constexpr char kResume[] = "RESUME";

// The ids of the scenes the player left, oldest first. Only grows; its last entry is where
// "RESUME" and Escape in the pause scene lead.
using SceneHistory = std::vector<std::string>;

// The running game: the window, every asset, the scene on show and the way back.
class Application {
public:
    // Opens the 1280 x 720 window, shows the loading image, loads every asset, makes
    // "Scenes/main_menu" current and starts its music. Throws whatever LoadAll throws.
    explicit Application(Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Attaches textures and fonts to the current scene's sprites and text boxes.
    void Initialize();

    // Makes the scene under id current and calls Initialize, leaving the history and the music
    // alone: lets a tool draw any scene without playing its way there.
    void ShowScene(const std::string& id);

    // The main loop: events, hover, frame, until the window is closed.
    void Run();

    // Draws the current scene into the window and presents it. A DrawScene error leaves as a
    // std::runtime_error "<scene id>: <DrawScene's message>", the original nested in it.
    void Render();

    // What one pass of Run is made of, each usable on its own.
    void HandleEvent(const sf::Event& event);
    void UpdateHover(sf::Vector2i mouse);
    // Clears target and draws the current scene into it: background, visible sprites, texts.
    // Throws std::runtime_error when a text box's sprite does not exist.
    void DrawScene(sf::RenderTarget& target);

    sf::RenderWindow window;
    AssetStore assets;
    SceneHistory sceneHistory;
    Scene* currentScene = nullptr;

private:
    void SetCurrentScene(const std::string& id);
    void EscapeNavigation();
    void ClickNavigation();
    void StopOldTrack(const Scene& from, const Scene& to);
    void StartNewTrack(const Scene& from, const Scene& to);

    // What currentScene's names resolve to, looked up once when it becomes current: assets never
    // move, so a frame needs no string search.
    SceneIndex currentIndex_;
    sf::Texture* backgroundTexture_ = nullptr;
    std::vector<sf::Texture*> spriteTextures_;  // per sprite
    std::vector<sf::Font*> textFonts_;          // per text box

    // From the end of loading on: the GL driver allocates and frees the buffer it copies a large
    // vertex array into every frame, and faulting that memory in again each time cost more than
    // drawing the vertices.
    std::optional<KeepFreedMemory> keepFreedMemory_;

    // Reused each frame, so drawing allocates nothing.
    std::vector<std::size_t> visibleScratch_;
    std::vector<sf::Vertex> batchScratch_;
};
