/*
 * Turns SIGTERM and SIGINT into one atomic flag: the handler stores true, and readers poll the
 * flag through the reference handed out here.
 */
#include "app/StopSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace {

// A handler may touch nothing but lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested.store(true);
}

}  // namespace

void CatchStopSignals() {
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction previous {};
        // Called with a null action, sigaction only reads the current disposition, so an ignored
        // signal is skipped before anything is replaced.
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // other threads' system calls carry on
        sigaction(signal, &action, nullptr);
    }
}

const std::atomic<bool>& StopSignalFlag() {
    return stopRequested;
}
