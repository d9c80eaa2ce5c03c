/*
 * Stateless tests of whether a frame is due and which events count as damage.
 */
#include "app/Redraw.hpp"

bool MustPresent(const std::optional<ShownState>& last, const ShownState& now, bool damaged,
                 sf::Time sinceLastPresent) {
    // The test for an empty last comes first, so *last is read only when set.
    return !last || !(*last == now) || damaged || sinceLastPresent >= sf::seconds(kHealSeconds);
}

bool DamagesWindow(sf::Event::EventType type) {
    switch (type) {
        case sf::Event::GainedFocus:
        case sf::Event::LostFocus:
        case sf::Event::MouseEntered:
        case sf::Event::MouseLeft:
        case sf::Event::Resized:
            return true;
        default:
            return false;
    }
}
