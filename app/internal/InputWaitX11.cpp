#include "app/internal/InputWait.hpp"

#include <SFML/System/Sleep.hpp>

// After SFML's headers: Xlib's macros (None, Status) would break them.
#include <X11/Xlib.h>
#include <poll.h>

#include <ctime>
#include <utility>

struct InputWait::Connection {
    Display* display = nullptr;
    bool arrived = false;  // input taken from the connection and not yet reported
    bool exposed = false;  // an Expose taken from the connection and not yet reported

    // Takes every event that has come in; whether there was one since the last report.
    bool Drain() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            arrived = true;
            exposed = exposed || event.type == Expose;
        }
        return std::exchange(arrived, false);
    }
};

namespace {
// What the game reacts to, and Expose, which SFML does not select: the window uncovered. Not
// ButtonPress: only one client may select it on a window, and SFML has; a press changes nothing
// on screen anyway.
constexpr long kInputMask = PointerMotionMask | KeyPressMask | ButtonReleaseMask | EnterWindowMask |
                            LeaveWindowMask | FocusChangeMask | StructureNotifyMask | ExposureMask;
}  // namespace

InputWait::InputWait(sf::WindowHandle window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    XSelectInput(display, window, kInputMask);
    XSync(display, False);
    connection_ = std::make_unique<Connection>();
    connection_->display = display;
}

InputWait::~InputWait() {
    if (connection_) {
        XCloseDisplay(connection_->display);
    }
}

bool InputWait::SleepUntilInput(sf::Time timeout) {
    if (!connection_) {
        sf::sleep(timeout);
        return false;
    }
    if (connection_->Drain()) {
        return true;
    }
    if (timeout <= sf::Time::Zero) {
        return false;
    }
    const sf::Int64 micro = timeout.asMicroseconds();
    const timespec limit{static_cast<time_t>(micro / 1000000),
                         static_cast<long>(micro % 1000000) * 1000};
    pollfd socket{ConnectionNumber(connection_->display), POLLIN, 0};
    if (ppoll(&socket, 1, &limit, nullptr) > 0) {
        connection_->Drain();
        return true;
    }
    return false;
}

void InputWait::SleepThroughInput(sf::Time timeout) {
    sf::sleep(timeout);
    if (connection_) {
        connection_->Drain();
    }
}

bool InputWait::TakeExposure() {
    if (!connection_) {
        return false;
    }
    // What is drained here still counts as input for the next SleepUntilInput.
    const bool arrived = connection_->Drain();
    connection_->arrived = arrived;
    return std::exchange(connection_->exposed, false);
}
