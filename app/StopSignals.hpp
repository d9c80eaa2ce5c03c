#pragma once

#include <atomic>

// The system's requests to stop the program end the game as closing its window does: from then
// on the handler only sets StopSignalFlag, which the game's window reads at every pass
// (GameWindow), so the track stops, the destructor runs and every trace line is written. One
// definition per system: StopSignals<System>.cpp (POSIX: SIGTERM and SIGINT, a logout and Ctrl+C
// in a terminal; a signal the process was started with ignored, as a shell's background job
// ignores SIGINT, stays ignored; Windows: Ctrl+C, Ctrl+Break and the console closed, and the
// session's end, logoff or shutdown, that a GUI program hears as WM_ENDSESSION).
void CatchStopSignals();

// Set once a stop request has arrived after CatchStopSignals.
const std::atomic<bool>& StopSignalFlag();
