#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "play/Input.hpp"

// What one window event means to play: an input or none, and whether the event may have damaged
// or revealed what the window shows (focus gained or lost, the pointer entering or leaving, a
// resize), which asks for a frame. A part of the window uncovered is damage too, though SFML
// sends no event for it (InputWait::TakeExposure). Only the close request, Escape (whatever the
// modifiers) and the release of the left mouse button are inputs; the release carries its own
// position.
struct EventMeaning {
    std::optional<Input> input;
    bool damages = false;
};
EventMeaning MeaningOf(const sf::Event& event);

// The game's one window: 1280 x 720 pixels, titled "Vaelmoor", with a close button and no other
// decoration or resizing, centred on the desktop, presenting at most 60 frames a second. It
// turns SFML's events into input values, presents a frame only when one is due (MustPresent) and
// otherwise rests until the next frame time, which input for the window cuts short (InputWait).
// Another window mode (fullscreen, a resizable window with a view that keeps the scene's 1280 x
// 720 coordinates, event positions mapped through it) is this class's business; the renderer
// would stretch the background over the view rather than the target's pixels.
class InputWait;

class GameWindow {
public:
    // Opens the window. stop, if given: once it is set, the window's input says Close, as its
    // close request does (the process's stop requests: StopSignals.hpp).
    explicit GameWindow(const std::atomic<bool>* stop = nullptr);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool IsOpen() const { return window_.isOpen(); }
    void Close() { window_.close(); }

    // The input of one pass, an input a call: what each pending event means, in order (observe,
    // if given, sees every event first); then Close if the stop flag is set and the window still
    // open; then where the pointer is now, relative to the window, inside it or not; then none,
    // which ends the pass. The next call starts the next pass. Events are taken one at a time,
    // so none arrives after the window has been closed.
    std::optional<Input> NextInput(const std::function<void(const sf::Event&)>& observe = {});

    // Whether this pass must present a frame showing version (a Session's): nothing presented
    // yet, another version than the last presented, or damage since then.
    bool FrameDue(std::uint64_t version) const;
    // What a frame is drawn into before Present.
    sf::RenderTarget& Target() { return window_; }
    // Presents the frame drawn, which shows version; waits as the frame-rate limit asks.
    void Present(std::uint64_t version);
    // Sleeps for the rest of the pass's frame time; input arriving meanwhile ends it at once,
    // unless input also woke the pass before: a moving mouse sends a stream of it, which thus
    // wakes the loop at most twice a frame time.
    void Rest();
    // Makes the next frame due, for a picture that changed beside the session (a tool's panel).
    void Invalidate() { damaged_ = true; }

    unsigned long FramesPresented() const { return framesPresented_; }
    // Window events so far that may have damaged the picture, each asking for a frame.
    unsigned long DamagingEvents() const { return damagingEvents_; }

    // The SFML window itself: for drawing outside the game's frames (the loading screen, the
    // benchmarks' floors) and for its system handle.
    sf::RenderWindow& Sfml() { return window_; }

private:
    enum class Phase { kBetweenPasses, kEvents, kPointer, kEnd };

    sf::RenderWindow window_;
    // On the window: constructed after it, destroyed before it. Behind a pointer so that the
    // window system's means stay app/'s own (app/internal/InputWait.hpp).
    std::unique_ptr<InputWait> inputWait_;
    const std::atomic<bool>* stop_;
    Phase phase_ = Phase::kBetweenPasses;
    sf::Clock passClock_;
    std::optional<std::uint64_t> presented_;
    bool damaged_ = false;
    bool wokenByInput_ = false;  // the last rest ended early
    unsigned long framesPresented_ = 0;
    unsigned long damagingEvents_ = 0;
};
