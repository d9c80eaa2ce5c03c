// Sleeping until the window has input: the pointer moved over it by SFML ends the sleep at once;
// nothing, or only what came in during a sleep through input, lets it run its time.
#include "app/internal/InputWait.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Mouse.hpp>

namespace {

class InputWaitTest : public ::testing::Test {
protected:
    InputWaitTest()
        : window(sf::VideoMode(320, 240, 32), "InputWait", sf::Style::Close),
          wait(window.getSystemHandle()) {
        window.display();
        wait.SleepThroughInput(sf::milliseconds(200));  // the window's own start-up events
    }

    // Moves the pointer over the window, always somewhere else than it is.
    void MovePointer() {
        const sf::Vector2i now = sf::Mouse::getPosition(window);
        sf::Mouse::setPosition({now.x == 40 ? 60 : 40, 30}, window);
    }

    // How long SleepUntilInput(timeout) took, and whether it says input ended it.
    std::pair<sf::Time, bool> TimedSleep(sf::Time timeout) {
        const sf::Clock clock;
        const bool woken = wait.SleepUntilInput(timeout);
        return {clock.getElapsedTime(), woken};
    }

    sf::RenderWindow window;
    InputWait wait;
};

}  // namespace

TEST_F(InputWaitTest, PointerMotionOverTheWindowEndsTheSleep) {
    MovePointer();
    const auto [took, woken] = TimedSleep(sf::seconds(10));
    EXPECT_TRUE(woken);
    EXPECT_LT(took.asMilliseconds(), 5000);
}

TEST_F(InputWaitTest, WithoutInputItSleepsItsWholeTime) {
    const auto [took, woken] = TimedSleep(sf::milliseconds(150));
    EXPECT_FALSE(woken);
    EXPECT_GE(took.asMilliseconds(), 140);
}

TEST_F(InputWaitTest, InputDuringASleepThroughItDoesNotEndTheNext) {
    MovePointer();
    wait.SleepThroughInput(sf::milliseconds(100));
    const auto [took, woken] = TimedSleep(sf::milliseconds(150));
    EXPECT_FALSE(woken);
    EXPECT_GE(took.asMilliseconds(), 140);
    MovePointer();
    EXPECT_TRUE(TimedSleep(sf::seconds(10)).second) << "it still wakes for new input";
}

// SFML says nothing when another window uncovers this one; X does, and the picture there is lost.
TEST_F(InputWaitTest, AWindowUncoveringItIsAnExposure) {
    wait.TakeExposure();  // of its own mapping
    wait.SleepThroughInput(sf::milliseconds(100));
    EXPECT_FALSE(wait.TakeExposure()) << "nothing has covered it since";
    {
        sf::RenderWindow cover(sf::VideoMode(200, 150, 32), "cover", sf::Style::None);
        cover.setPosition(window.getPosition() + sf::Vector2i(20, 20));
        cover.clear(sf::Color::Red);
        cover.display();
        wait.SleepThroughInput(sf::milliseconds(200));
    }
    const auto [took, woken] = TimedSleep(sf::seconds(10));
    EXPECT_TRUE(woken) << "uncovered: the sleep ends";
    EXPECT_LT(took.asMilliseconds(), 5000);
    EXPECT_TRUE(wait.TakeExposure());
    EXPECT_FALSE(wait.TakeExposure()) << "taken once";
}
