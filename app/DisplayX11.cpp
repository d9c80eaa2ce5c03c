#include "app/Display.hpp"

#include <X11/Xlib.h>

#include <cstdlib>

std::string WhyNoDisplay() {
    // Never closed. An X server whose last client leaves resets itself, and refuses the
    // connections that arrive meanwhile: closing this one could make the server refuse the
    // window's own connection a moment later, which SFML answers with an abort.
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        return std::string("cannot open the X display '") + (name ? name : "") +
               "' (is DISPLAY set, and the X server running?)";
    }
    return {};
}
