#pragma once

#include <string>

// Empty when a window can be opened here; otherwise why not. SFML aborts the process when it
// finds no display, so the entry point asks first and can end with a message instead.
std::string WhyNoDisplay();
