// When the main loop draws, over plain values.
#include "app/Redraw.hpp"

#include <gtest/gtest.h>

// Each row changes one input against an unchanged menu frame, so a failure points to the single
// condition that broke: no earlier frame, a different state, damage, or elapsed time.
TEST(Redraw, MustPresentTable) {
    // The number changes both for another scene and for the same scene prepared again, so equal
    // numbers and equal hover flags together mean the same picture.
    const ShownState menu{1, {false, false}};
    // Has to stay below kHealSeconds, or the "nothing changed" row would present on time alone.
    const sf::Time now = sf::milliseconds(16);
    const struct {
        const char* name;
        // Empty until a frame has been shown; then even an undamaged window must present.
        std::optional<ShownState> last;
        ShownState state;
        bool damaged;
        // The limit is inclusive: 0.99 of kHealSeconds does not present, exactly kHealSeconds
        // does.
        sf::Time since;
        bool present;
    } cases[] = {
        {"the first frame", std::nullopt, menu, false, now, true},
        {"nothing changed", menu, menu, false, now, false},
        {"another scene", menu, {2, {false, false}}, false, now, true},
        {"the same scene prepared again", menu, {2, {false, false}}, false, now, true},
        {"a button hovered", menu, {1, {true, false}}, false, now, true},
        {"a button no longer hovered", ShownState{1, {false, true}}, menu, false, now, true},
        {"the window damaged", menu, menu, true, now, true},
        {"just under the heal interval", menu, menu, false, sf::seconds(kHealSeconds * 0.99f),
         false},
        {"the heal interval", menu, menu, false, sf::seconds(kHealSeconds), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MustPresent(c.last, c.state, c.damaged, c.since), c.present) << c.name;
    }
}

TEST(Redraw, WindowEventsThatDamageOrReveal) {
    for (const auto type : {sf::Event::GainedFocus, sf::Event::LostFocus, sf::Event::MouseEntered,
                            sf::Event::MouseLeft, sf::Event::Resized}) {
        EXPECT_TRUE(DamagesWindow(type)) << type;
    }
    // Mouse movement is no damage in itself: a hover it changes reaches MustPresent through the
    // state's flags.
    for (const auto type :
         {sf::Event::MouseMoved, sf::Event::KeyPressed, sf::Event::MouseButtonReleased,
          sf::Event::Closed, sf::Event::TextEntered}) {
        EXPECT_FALSE(DamagesWindow(type)) << type;
    }
}
