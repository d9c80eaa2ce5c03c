#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/GameWindow.hpp"
#include "app/MusicPlayer.hpp"
#include "app/Renderer.hpp"
#include "assets/AssetStore.hpp"
#include "content/Settings.hpp"
#include "play/DrawList.hpp"
#include "play/Session.hpp"

// What the one who starts the game chooses besides its assets; each has a default, so a caller
// sets only what it names.
struct AppOptions {
    std::ostream* trace = nullptr;  // receives the trace lines; nullptr drops them
    // Once this flag is set, the game ends as a close request does (the process's stop
    // requests: StopSignals.hpp); nullptr: only the window ends it.
    const std::atomic<bool>* stop = nullptr;
    bool audio = true;  // false: no sound or track is loaded or played; no audio device is opened
};

// The running game: its window, every asset, the session of play, the renderer and the music
// player, and the main loop that passes the window's input to the session, carries out what it
// decides and draws what it shows. Each part is usable on its own: the tools compose them too.
class Application {
public:
    // Opens the window, shows the loading image, loads every asset from assetRoot (settings
    // names the kind folders), makes "Scenes/main_menu" current and starts its music. Throws
    // whatever LoadAll throws. A stop request ends the loading early (LoadAll), and the game at
    // its first pass.
    Application(Settings settings, const std::filesystem::path& assetRoot, AppOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Writes its trace line: the entry point calls it once the start scene is current, the main
    // loop for every scene it prepares. The renderer binds a scene's images and fonts at its
    // first frame.
    void Initialize();

    // The main loop: RunPass until the window is closed (by its close request, the exit scene
    // or a stop request).
    void Run();

    // One pass of the main loop: the window's input, each carried out as the session decides;
    // then a frame if the picture may have changed (GameWindow::FrameDue), or else a rest until
    // the next frame time that input cuts short. A frame of a scene whose text box has no sprite
    // throws std::runtime_error "<scene id>: Sprite with id <id> not found".
    void RunPass();

    // The parts, for what watches or measures the running game.
    GameWindow& window() { return window_; }
    const Session& session() const { return session_; }
    const AssetStore& assets() const { return store_; }

private:
    void Trace(const char* line);
    // Carries out what the session decided (CarryOut): the music, the window closing, the new
    // scene prepared, its trace line written.
    void Carry(const PlayStep& step);

    GameWindow window_;
    AssetStore store_;
    Session session_;
    Renderer renderer_;
    std::optional<MusicPlayer> music_;  // none without audio
    std::ostream* trace_;
    DrawList frame_;  // reused each frame
};
