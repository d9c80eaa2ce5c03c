#include "app/InputWait.hpp"

#include <windows.h>

#include <cstdint>

namespace {
// What the game reacts to: input, and what other threads post or send to the window (focus,
// size). Not QS_PAINT or QS_TIMER: a window waiting to be painted would end every wait at once.
constexpr DWORD kInputMask = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE;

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
// sleeps here: the wait watches that queue. SFML reads the messages later, as always.
struct InputWait::Connection {};

InputWait::InputWait(sf::WindowHandle window) {
    if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        connection_ = std::make_unique<Connection>();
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
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, Milliseconds(timeout), kInputMask) ==
           WAIT_OBJECT_0;
}

void InputWait::SleepThroughInput(sf::Time timeout) {
    const FineTimer fine;
    Sleep(Milliseconds(timeout));
    if (connection_) {
        // Looking at the queue makes what is in it old news for the next wait; it stays there
        // for SFML.
        GetQueueStatus(kInputMask);
    }
}

// Windows keeps each window's picture in the compositor's own surface (Vista and later), so
// another window uncovering it loses nothing that must be drawn again.
bool InputWait::TakeExposure() { return false; }
