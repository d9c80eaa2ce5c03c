#include "app/Display.hpp"

#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// The X server went away or the connection to it broke. Xlib ends the process once this returns,
// through exit(), whose destructors and handlers then run while the audio and graphics drivers'
// threads still do: the game would end with exit code 1 or, now and then, with OpenAL's
// assertion and SIGABRT. So the game ends here, with its own line naming the display, and at once:
// the track stops with the process.
int LoseDisplay(::Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::cout.flush();  // the trace lines so far
    // In the words of the program's other errors: "<program>: error: ...".
#ifdef __GLIBC__
    const char* program = program_invocation_short_name;
#else
    const char* program = "vaelmoor";
#endif
    const std::string line = std::string(program) + ": error: lost the X display '" +
                             (name != nullptr ? name : "") + "'\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

std::string WhyNoDisplay() {
    // Never closed. An X server whose last client leaves resets itself, and refuses the
    // connections that arrive meanwhile: closing this one could make the server refuse the
    // window's own connection a moment later, which SFML answers with an abort.
    static ::Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        return std::string("cannot open the X display '") + (name ? name : "") +
               "' (is DISPLAY set, and the X server running?)";
    }
    XSetIOErrorHandler(LoseDisplay);
    return {};
}
