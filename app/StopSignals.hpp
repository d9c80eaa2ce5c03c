#pragma once

#include <atomic>

// SIGTERM and SIGINT (a logout, Ctrl+C in a terminal) end the game as closing its window does:
// from then on the handler only sets StopSignalFlag, which the main loop reads at every pass
// (AppEnvironment::stop), so the track stops, the destructor runs and every trace line is
// written. A signal the process was started with ignored, as a shell's background job ignores
// SIGINT, stays ignored.
void CatchStopSignals();

// Set once SIGTERM or SIGINT has arrived after CatchStopSignals.
const std::atomic<bool>& StopSignalFlag();
