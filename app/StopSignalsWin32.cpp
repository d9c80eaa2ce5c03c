#include "app/StopSignals.hpp"

#include <windows.h>

#include <cstdio>

namespace {

std::atomic<bool> stopRequested{false};

// Called on a thread of its own. Ctrl+C and Ctrl+Break are taken and the game closes by itself.
// For the console closed, a logoff or a shutdown the process ends when this returns: it waits,
// within the system's grace (5 s at most), for the game to finish, whose end ends this thread.
BOOL WINAPI RequestStop(DWORD event) {
    stopRequested.store(true);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        Sleep(4000);
    }
    return TRUE;
}

// A program without a console of its own (the game is a GUI program: Explorer opens no console
// for it) started from one takes that console, so that the trace reaches it and its Ctrl+C
// reaches the game. Standard output redirected to a file or a pipe is kept as it is.
void UseParentConsole() {
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool output = unset(STD_OUTPUT_HANDLE);
    const bool errors = unset(STD_ERROR_HANDLE);
    if (GetConsoleWindow() != nullptr || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (output) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (errors) {
        std::freopen("CONOUT$", "w", stderr);
    }
}

}  // namespace

void CatchStopSignals() {
    UseParentConsole();
    SetConsoleCtrlHandler(RequestStop, TRUE);
}

const std::atomic<bool>& StopSignalFlag() {
    return stopRequested;
}
