#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Frame.hpp"
#include "app/InputWait.hpp"
#include "app/Navigation.hpp"
#include "app/Redraw.hpp"
#include "assets/AssetStore.hpp"
#include "assets/Settings.hpp"
#include "scenes/Scene.hpp"

// What the one who starts the game hands it: where its assets are and where its output goes.
struct AppEnvironment {
    std::filesystem::path assetRoot;  // the game's: the folder "Assets" beside the program
    std::ostream* trace = nullptr;    // receives the trace lines; nullptr drops them
    bool audio = true;  // false: no sound or track is loaded or played; no audio device is opened
    // Once this flag is set, the main loop ends the game as a close request does (the process's
    // stop signals: StopSignals.hpp); nullptr: only the window ends it.
    const std::atomic<bool>* stop = nullptr;
    // false: the constructor loads nothing and starts nothing; the one who made the Application
    // fills store() and calls StartAt (the live preview, which loads what it can of a tree).
    bool load = true;
};

// The running game: the window, every asset, the scene on show and the way back. The rules of
// play are plain functions (Navigation.hpp, Hover.hpp, Frame.hpp); this class feeds them the
// window's events and turns what they decide into SFML calls.
class Application {
public:
    // Opens the 1280 x 720 window centred on the desktop, shows the loading image, loads every
    // asset from environment.assetRoot, makes "Scenes/main_menu" current and starts its music.
    // settings names the kind folders. Throws whatever LoadAll throws.
    Application(Settings settings, AppEnvironment environment);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Attaches textures and fonts to the current scene's sprites and text boxes.
    void Initialize();

    // Makes the scene under id current and calls Initialize, leaving the history and the music
    // alone: lets a tool draw any scene without playing its way there.
    void ShowScene(const std::string& id);

    // Starts play on the scene under id with an empty history: it becomes current, is prepared,
    // and its track starts (StartStepAt).
    void StartAt(const std::string& id);

    // For a tool that changes assets between passes (the live preview): the store, to change in
    // place. Entries must stay where they are (sprites, texts and the current scene point into
    // them); afterwards call Refresh.
    AssetStore& store() { return assets_; }

    // After the store changed: the current scene is looked up and prepared again, the hover
    // state taken from the mouse, and the music follows (RefreshStep); restartTrack: the file of
    // the track playing changed.
    void Refresh(bool restartTrack);

    // Drawn over every frame of the scene before it is presented, by a tool (the live preview's
    // panels). Invalidate makes the next pass present a frame, for when it changes.
    using Overlay = std::function<void(sf::RenderTarget&)>;
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    void Invalidate() { damaged_ = true; }

    // The main loop: RunPass until the window is closed. A stop request (AppEnvironment::stop)
    // seen at a pass closes it as the window's close request does.
    void Run();

    // One pass of the main loop: every pending event, the hover state from the mouse, then a
    // frame if the picture may have changed (MustPresent), or else a sleep to the next frame
    // time, which input for the window cuts short (InputWait) unless the pass was itself woken
    // so: input is answered at once, and a stream of it wakes the loop at most twice a frame
    // time. observe, if given, sees every event before the game does.
    void RunPass(const std::function<void(const sf::Event&)>& observe = {});

    // Draws the current scene into the window and presents it. A DrawScene error leaves as a
    // std::runtime_error "<scene id>: <DrawScene's message>", the original nested in it.
    void Render();

    // What one pass of Run is made of, each usable on its own.
    void HandleEvent(const sf::Event& event);
    void UpdateHover(sf::Vector2i mouse);
    // Clears target and draws the current scene's frame (ComposeFrame) into it: background,
    // visible sprites, texts. Throws std::runtime_error, drawing nothing, when a text box's
    // sprite does not exist.
    void DrawScene(sf::RenderTarget& target);

    // The window, for tools that draw or present into it or set its pace.
    sf::RenderWindow& window() { return window_; }
    const AssetStore& assets() const { return assets_; }
    const SceneHistory& sceneHistory() const { return play_.history; }
    const Scene& currentScene() const { return *currentScene_; }
    // The scene's id as looked up, the history and the track playing.
    const PlayState& playState() const { return play_; }
    // Frames presented so far by RunPass.
    unsigned long framesPresented() const { return framesPresented_; }

private:
    void Trace(const char* line);
    void SetCurrentScene(const std::string& id);
    // Carries out what the rules decided, in their order.
    void Carry(const PlayStep& step);
    const Scene* FindScene(const std::string& id) const;

    sf::RenderWindow window_;
    InputWait inputWait_;  // on the window: constructed after it, destroyed before it
    AssetStore assets_;
    PlayState play_;
    Scene* currentScene_ = nullptr;
    std::ostream* trace_;
    bool audio_;
    const std::atomic<bool>* stop_;

    // What the current scene's names resolve to, looked up once when it becomes current: assets
    // never move, so a frame needs no string search.
    SceneIndex currentIndex_;
    sf::Texture* backgroundTexture_ = nullptr;
    std::vector<sf::Texture*> spriteTextures_;  // per sprite
    std::vector<sf::Vector2u> textureSizes_;    // per sprite
    std::vector<sf::Font*> textFonts_;          // per text box

    // From the end of loading on: the GL driver allocates and frees the buffer it copies a large
    // vertex array into every frame, and faulting that memory in again each time cost more than
    // drawing the vertices.

    // What the last frame presented showed, and whether the window may have been damaged since.
    std::uint64_t sceneVersion_ = 0;  // bumped whenever the scene or what it shows changes
    std::optional<ShownState> shown_;
    bool damaged_ = false;
    sf::Clock sincePresent_;
    sf::Clock passClock_;
    bool wokenByInput_ = false;  // the last sleep ended early
    unsigned long framesPresented_ = 0;

    Overlay overlay_;

    // Reused each frame, so drawing allocates nothing.
    Frame frame_;
    std::vector<sf::Vertex> batchScratch_;
};
