#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/Window/WindowHandle.hpp>
#include <memory>

// Sleeping until the window has input, or a time is up. SFML 2.5 waits for an event only without
// a time limit, so this watches the window through an X connection of its own, which receives
// the same input events as SFML's (pointer motion, keys, button releases, the pointer entering or
// leaving, focus, size): a sleep ends as soon as one arrives, and SFML's connection has it too.
// Where there is no X11, or no connection can be opened, it is a plain sleep.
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

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;  // null: plain sleeps
};
