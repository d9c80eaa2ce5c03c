// What each window event means to play, without a window.
#include "app/GameWindow.hpp"

#include <gtest/gtest.h>

namespace {

// SFML keeps the details of an event in a union, and type says which member counts. The helpers
// below start from this one and fill the member that fits their type.
sf::Event Event(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

// Makes a key press, never a key release; shift is the one modifier a case can set.
sf::Event Key(sf::Keyboard::Key code, bool shift = false) {
    sf::Event event = Event(sf::Event::KeyPressed);
    event.key.code = code;
    event.key.shift = shift;
    return event;
}

sf::Event MouseButton(sf::Event::EventType type, sf::Mouse::Button button, int x, int y) {
    sf::Event event = Event(type);
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

}  // namespace

// MeaningOf gives two separate answers: the input for play, if there is any, and whether the event
// may have damaged the picture. In this table no event gives both, so focus changes and a resize
// ask for a new frame without reaching play.
TEST(GameWindow, EventMeaningTable) {
    using Kind = Input::Kind;
    const struct {
        const char* name;
        sf::Event event;
        // Empty means that the event is no input for play.
        std::optional<Kind> input;
        bool damages;
    } cases[] = {
        {"the close request", Event(sf::Event::Closed), Kind::kClose, false},
        {"Escape", Key(sf::Keyboard::Escape), Kind::kEscape, false},
        {"Escape with a modifier", Key(sf::Keyboard::Escape, true), Kind::kEscape, false},
        {"another key", Key(sf::Keyboard::Return), std::nullopt, false},
        {"the left button released",
         MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, 10, 20),
         Kind::kPointerReleased, false},
        {"the right button released",
         MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Right, 10, 20), std::nullopt,
         false},
        {"the middle button released",
         MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Middle, 10, 20), std::nullopt,
         false},
        {"the left button pressed",
         MouseButton(sf::Event::MouseButtonPressed, sf::Mouse::Left, 10, 20), std::nullopt, false},
        {"a motion: the pointer is read once a pass", Event(sf::Event::MouseMoved), std::nullopt,
         false},
        {"text", Event(sf::Event::TextEntered), std::nullopt, false},
        {"focus gained", Event(sf::Event::GainedFocus), std::nullopt, true},
        {"focus lost", Event(sf::Event::LostFocus), std::nullopt, true},
        {"the pointer entering", Event(sf::Event::MouseEntered), std::nullopt, true},
        {"the pointer leaving", Event(sf::Event::MouseLeft), std::nullopt, true},
        {"a resize", Event(sf::Event::Resized), std::nullopt, true},
    };
    for (const auto& c : cases) {
        const EventMeaning meaning = MeaningOf(c.event);
        // Presence is compared first, and the kinds only when both sides have one, so an empty
        // optional is never read. These checks do not stop the loop, and the name in the message
        // tells which row failed.
        EXPECT_EQ(meaning.input.has_value(), c.input.has_value()) << c.name;
        if (meaning.input && c.input) {
            EXPECT_EQ(meaning.input->kind, *c.input) << c.name;
        }
        EXPECT_EQ(meaning.damages, c.damages) << c.name;
    }
}

// A release carries its own place: the click is judged there, not where the pointer rested.
TEST(GameWindow, AReleaseCarriesItsOwnPosition) {
    // The x of -3 lies left of the window. It has to come through as it is, neither clamped to 0
    // nor dropped, and both whole numbers become floats.
    const EventMeaning meaning =
        MeaningOf(MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, -3, 719));
    // Stops the test if there is no input, since the next line reads through the optional.
    ASSERT_TRUE(meaning.input);
    EXPECT_EQ(meaning.input->at, (Vec2f{-3.f, 719.f}));
}
