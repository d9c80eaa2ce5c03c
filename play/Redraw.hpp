#pragma once

#include <cstdint>
#include <optional>

// When the main loop draws. The picture changes only with what the session shows (its version:
// Session::version) and with damage to the window, uncovering included; every other frame would
// be a copy of the last, so the loop draws and presents only when one of those changed, and
// sleeps otherwise.

// Whether a pass must draw and present a frame: nothing presented yet (last is none); the
// version shown differs from the one last presented; or a window event since then may have
// damaged or revealed the window.
bool MustPresent(std::optional<std::uint64_t> last, std::uint64_t now, bool damaged);
