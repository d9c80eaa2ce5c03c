#include "app/WindowName.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <initializer_list>

// SFML sets _NET_WM_NAME in UTF-8, which desktops show, but WM_NAME, which the rest of X reads
// (xprop, window lists, older window managers), only from the title's ASCII letters: it ends at
// the first other one. Written again here in UTF-8, as toolkits write it, for a title that holds
// any. An ASCII title keeps SFML's.
void NameWindow(sf::WindowHandle window, const char* title) {
    const std::size_t length = std::strlen(title);
    bool ascii = true;
    for (std::size_t i = 0; i < length; ++i) {
        ascii = ascii && static_cast<unsigned char>(title[i]) < 0x80;
    }
    if (ascii) {
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title);
    for (const Atom name : {XA_WM_NAME, XA_WM_ICON_NAME}) {
        XChangeProperty(display, window, name, utf8, 8, PropModeReplace, bytes,
                        static_cast<int>(length));
    }
    XCloseDisplay(display);  // sends the requests first
}
