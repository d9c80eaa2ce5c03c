/*
 * Answers whether a window can open by opening a trial X connection and closing it again; built
 * without VAELMOOR_HAVE_X11, it always answers yes.
 */
#include "app/Display.hpp"

#include <cstdlib>

#if defined(VAELMOOR_HAVE_X11)
#include <X11/Xlib.h>
#endif

std::string WhyNoDisplay() {
#if defined(VAELMOOR_HAVE_X11)
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::string("cannot open the X display '") + (name ? name : "") +
               "' (is DISPLAY set, and the X server running?)";
    }
    XCloseDisplay(display);
#endif
    return {};
}
