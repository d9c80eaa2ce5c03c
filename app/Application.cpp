/*
 * Builds the game from its parts and drives its main loop. The constructor fills the store, then
 * starts the session; each pass hands the window's input to the session, passes its decisions to
 * Carry, and ends by drawing or resting.
 */
#include "app/Application.hpp"

#include "app/FrameMemory.hpp"
#include "app/LoadingScreen.hpp"
#include "app/ShellOutlet.hpp"
#include "app/StoreLookup.hpp"

// The session and renderer are built on store_ before LoadAll fills it, so Start has to wait until
// loading is done.
Application::Application(Settings settings, const std::filesystem::path& assetRoot,
                         AppOptions options)
    : window_(options.stop),
      session_(ScenesOf(store_), TextureSizesOf(store_)),
      renderer_(store_),
      trace_(options.trace) {
    Trace("Application::Application()\n");
    ShowLoadingScreen(window_.Sfml(), assetRoot);
    store_.LoadAll(assetRoot, settings,
                   options.audio ? AssetStore::Audio::kLoad : AssetStore::Audio::kWalkOnly,
                   options.stop);
    KeepFrameMemory();
    if (options.audio) {
        music_.emplace(store_.audio);
    }
    const PlayStep start = session_.Start();
    // Asked to stop while loading: the first pass ends the game, with no note of music before.
    if (options.stop == nullptr || !options.stop->load()) {
        Carry(start);
    }
}

Application::~Application() {
    Trace("Application::~Application()\n");
}

void Application::Trace(const char* line) {
    if (trace_ != nullptr) {
        *trace_ << line;
    }
}

void Application::Initialize() {
    Trace("Application::Initialize()\n");
}

void Application::Run() {
    Trace("Application::Run()\n");
    while (window_.IsOpen()) {
        RunPass();
    }
}

void Application::RunPass() {
    // Each input is carried out before the next is taken.
    while (const std::optional<Input> input = window_.NextInput()) {
        Carry(session_.Handle(*input));
    }
    // Asked after the input loop, so three version changes in one pass cost one frame.
    if (window_.FrameDue(session_.version())) {
        session_.Compose(frame_);
        renderer_.Draw(frame_, window_.Target());
        window_.Present(session_.version());
    } else {
        window_.Rest();
    }
}

void Application::Carry(const PlayStep& step) {
    // A null player stands for no audio.
    ShellOutlet outlet(music_ ? &*music_ : nullptr, &window_, [this] { Initialize(); });
    CarryOut(step, outlet);
}
