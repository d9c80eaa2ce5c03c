// Stop requests from the console reach the game as a close: Ctrl+C and Ctrl+Break set the flag
// the window reads, and the process carries on to end as it chooses.
#include "app/StopSignals.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

namespace {

// The handler runs on a thread of its own: the flag is set a moment after the event.
bool FlagWithin(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!StopSignalFlag().load()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

TEST(StopSignals, CtrlCInTheConsoleSetsTheFlagAndTheProgramCarriesOn) {
    // A console of its own where it has no window of one: Wine's stand-in for a console, where
    // there is no terminal, sends no events.
    if (GetConsoleWindow() == nullptr) {
        FreeConsole();
        AllocConsole();
    }
    ASSERT_FALSE(StopSignalFlag().load());
    CatchStopSignals();
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        GTEST_SKIP() << "no console to send Ctrl+C in (error " << GetLastError() << ")";
    }
    EXPECT_TRUE(FlagWithin(std::chrono::seconds(5)));
}
