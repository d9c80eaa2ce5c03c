#pragma once

#include <string>

// Empty when a window can be opened here; otherwise why not. SFML aborts the process when it
// finds no display, so the entry point asks first and can end with a message instead. The first
// call may open a connection that stays open until the process ends (see DisplayX11.cpp); later
// calls give the first one's answer. Once the answer is yes, losing the display later (the server
// ends, the connection breaks) ends the process at once with exit code 1 and one line on the
// standard error output naming the display (X11: "<program>: error: lost the X display ':0'");
// the trace lines written so far are flushed. One definition per window system:
// Display<System>.cpp.
std::string WhyNoDisplay();
