#pragma once

#include <SFML/Window/WindowHandle.hpp>

// Names the window title (UTF-8) where SFML's own naming falls short of it. One definition per
// window system: WindowName<System>.cpp.
void NameWindow(sf::WindowHandle window, const char* title);
