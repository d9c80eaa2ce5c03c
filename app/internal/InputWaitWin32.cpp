#include "app/internal/InputWait.hpp"

#include <windows.h>

#include <cstdint>

namespace {
// What the game reacts to: input, what other threads post or send to the window (focus, size),
// and a part of it to be painted again. Not QS_TIMER. A region to paint is taken (validated) as
// soon as it is seen, so it ends one wait, not every one.
constexpr DWORD kInputMask = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT;

// Whole milliseconds, rounded up: a wait shorter than asked would come round again at once.
DWORD Milliseconds(sf::Time time) {
    const std::int64_t micro = time.asMicroseconds();
    return micro <= 0 ? 0 : static_cast<DWORD>((micro + 999) / 1000);
}

// The system's timer ticks every 15.6 ms unless asked for finer: a frame's wait would overshoot.
class FineTimer {
public:
    FineTimer() { timeBeginPeriod(1); }
    ~FineTimer() { timeEndPeriod(1); }
    FineTimer(const FineTimer&) = delete;
    FineTimer& operator=(const FineTimer&) = delete;
};
}  // namespace

// The window's messages arrive in the queue of the thread that made it, which is the one that
// sleeps here: the wait watches that queue and takes nothing from it, so SFML still reads every
// message, later.
// Where no compositor keeps the window's picture (Wine on X, Windows without desktop composition),
// a window uncovered gets a region to paint again; SFML hands its WM_PAINT to the default
// handler, which validates it unseen, so it is looked for here, after each wait and before SFML
// reads its events.
struct InputWait::Connection {
    HWND window;
    bool exposed = false;

    void LookForExposure() {
        if (GetUpdateRect(window, nullptr, FALSE)) {
            ValidateRect(window, nullptr);  // the next frame draws all of it
            exposed = true;
        }
    }
};

InputWait::InputWait(sf::WindowHandle window) {
    if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        connection_ = std::make_unique<Connection>(Connection{window});
    }
}

InputWait::~InputWait() = default;

bool InputWait::SleepUntilInput(sf::Time timeout) {
    const FineTimer fine;
    if (!connection_) {
        Sleep(Milliseconds(timeout));
        return false;
    }
    // Ends at once on a message that came in since the queue was last looked at (SFML's reading
    // of its events, or SleepThroughInput), whatever the timeout.
    const bool woken = MsgWaitForMultipleObjects(0, nullptr, FALSE, Milliseconds(timeout),
                                                 kInputMask) == WAIT_OBJECT_0;
    connection_->LookForExposure();
    return woken;
}

void InputWait::SleepThroughInput(sf::Time timeout) {
    const FineTimer fine;
    Sleep(Milliseconds(timeout));
    if (connection_) {
        // Looking at the queue makes what is in it old news for the next wait; it stays there
        // for SFML.
        GetQueueStatus(kInputMask);
        connection_->LookForExposure();
    }
}

bool InputWait::TakeExposure() {
    if (!connection_) {
        return false;
    }
    connection_->LookForExposure();
    const bool exposed = connection_->exposed;
    connection_->exposed = false;
    return exposed;
}
