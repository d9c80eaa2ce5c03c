#include "app/Display.hpp"

// A Windows session always has a desktop to open a window on; SFML reports its own failures.
std::string WhyNoDisplay() {
    return {};
}
