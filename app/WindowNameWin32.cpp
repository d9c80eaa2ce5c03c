#include "app/WindowName.hpp"

// SFML names a Windows window in UTF-16, the whole title: nothing is left to do.
void NameWindow(sf::WindowHandle, const char*) {}
