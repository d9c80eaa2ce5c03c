#pragma once

#include <string>

// Empty when a window can be opened here; otherwise why not. SFML aborts the process when it
// finds no display, so the entry point asks first and can end with a message instead. The first
// call opens a connection that stays open until the process ends (see Display.cpp); later calls
// give the first one's answer.
std::string WhyNoDisplay();
