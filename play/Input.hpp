#pragma once

#include "scenes/Geometry.hpp"

// What the player does, as the session takes it: whatever the window, device or system it came
// from. Positions are window pixels.
struct Input {
    enum class Kind {
        kPointerMoved,     // the pointer is at `at` now (over the window or not)
        kPointerReleased,  // the primary button was released at `at`: a click
        kEscape,           // the key that pauses and resumes
        kClose,            // the window's close request, or the system's request to stop
    };
    Kind kind = Kind::kClose;
    Vec2f at;

    static Input PointerMoved(Vec2f at) { return {Kind::kPointerMoved, at}; }
    static Input PointerReleased(Vec2f at) { return {Kind::kPointerReleased, at}; }
    static Input Escape() { return {Kind::kEscape, {}}; }
    static Input Close() { return {Kind::kClose, {}}; }
};
