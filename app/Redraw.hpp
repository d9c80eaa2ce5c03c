#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>
#include <cstdint>
#include <optional>
#include <vector>

// When the main loop draws. The picture of a scene changes only with the scene (or what is
// attached to it) and with the hover state; every other frame would be a copy of the last, so
// the loop draws and presents only when one of those changed, or the window may have been
// damaged, and sleeps otherwise.

// What a presented frame showed, as far as the picture can tell.
struct ShownState {
    std::uint64_t scene = 0;  // changes whenever the current scene, or what it shows, changes
    std::vector<bool> hover;  // the current scene's buttons' hovered flags

    bool operator==(const ShownState& other) const {
        return scene == other.scene && hover == other.hover;
    }
};

// The longest the window goes without a frame, so that one uncovered without an event heals.
inline constexpr float kHealSeconds = 1.f;

// Whether a pass must draw and present a frame: nothing presented yet; the scene or hover state
// differs from the last frame presented; a window event since then may have damaged or revealed
// the window; or kHealSeconds have passed since it.
bool MustPresent(const std::optional<ShownState>& last, const ShownState& now, bool damaged,
                 sf::Time sinceLastPresent);

// Whether a window event can damage or reveal what the window shows: focus gained or lost, the
// mouse entering or leaving, a resize.
bool DamagesWindow(sf::Event::EventType type);
