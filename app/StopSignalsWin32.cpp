#include "app/StopSignals.hpp"

#include <windows.h>

#include <cstdio>

namespace {

std::atomic<bool> stopRequested{false};

// Within the system's grace for a program ending with the session or its console (5 s): the
// process ends meanwhile, as the game finishes, and that ends the waiting thread.
constexpr DWORD kWaitForTheEnd = 4000;

// Called on a thread of its own. Ctrl+C and Ctrl+Break are taken and the game closes by itself.
// For the console closed, a logoff or a shutdown the process ends when this returns: it waits
// for the game to finish.
BOOL WINAPI RequestStop(DWORD event) {
    stopRequested.store(true);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        Sleep(kWaitForTheEnd);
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

// A logoff or shutdown reaches a GUI program as WM_QUERYENDSESSION and WM_ENDSESSION, sent to
// each of its top-level windows, never as a console event. The session may end once every
// window has answered WM_ENDSESSION, so the answer waits for the game to finish; that cannot be
// on the game's own thread, which must go on to close the window. So a hidden window of this
// thread listens. The query only agrees: another program may still cancel the session's end.
LRESULT CALLBACK SessionWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) {
        return TRUE;
    }
    if (message == WM_ENDSESSION) {
        if (wParam) {
            stopRequested.store(true);
            Sleep(kWaitForTheEnd);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI WatchSession(void* made) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = SessionWindow;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VaelmoorSessionEnd";
    // A top-level window (a message-only one hears no broadcast), never shown, not in the taskbar.
    const HWND window =
        RegisterClassW(&windowClass) != 0
            ? CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0,
                              0, nullptr, nullptr, windowClass.hInstance, nullptr)
            : nullptr;
    SetEvent(static_cast<HANDLE>(made));
    if (window == nullptr) {
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}

// Returns once the listening window is there (or could not be made), so that a session ending
// from then on is heard.
void ListenForTheSessionEnd() {
    const HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (made == nullptr) {
        return;
    }
    if (const HANDLE thread = CreateThread(nullptr, 0, WatchSession, made, 0, nullptr)) {
        WaitForSingleObject(made, INFINITE);
        CloseHandle(thread);
    }
    CloseHandle(made);
}

}  // namespace

void CatchStopSignals() {
    UseParentConsole();
    SetConsoleCtrlHandler(RequestStop, TRUE);
    ListenForTheSessionEnd();
}

const std::atomic<bool>& StopSignalFlag() {
    return stopRequested;
}
