#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/Window/WindowHandle.hpp>
#include <memory>

// Sleeping until the window has input, or a time is up. SFML 2.5 waits for an event only without
// a time limit, so this watches the window by the window system's own means, beside SFML's: a
// sleep ends as soon as input for the window arrives (pointer motion, keys, button releases, the
// pointer entering or leaving, focus, size, a part of it uncovered), and SFML still receives it.
// It also tells when the window system asked for the window to be drawn again, which SFML never
// reports. Where those means fail, it is a plain sleep. One definition per window system:
// InputWait<System>.cpp (X11: a connection of its own that selects the same events on the
// window, and Expose).
class InputWait {
public:
    explicit InputWait(sf::WindowHandle window);
    ~InputWait();
    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;

    // Sleeps for timeout, or less when input for the window arrives or has arrived since the
    // last call (which counts as arrived at once). Returns whether input ended it.
    bool SleepUntilInput(sf::Time timeout);

    // Sleeps for timeout whatever arrives; what arrived meanwhile does not end the next
    // SleepUntilInput.
    void SleepThroughInput(sf::Time timeout);

    // Whether the window system has asked since the last call for a part of the window to be
    // drawn again (uncovered by another window): its picture there is lost. Does not wait.
    bool TakeExposure();

private:
    struct Connection;  // the window system's; null: plain sleeps
    std::unique_ptr<Connection> connection_;
};
