// The real main loop on a real window: it presents a frame only when the picture may have
// changed. Counts frames, not time. Other tests' windows share the display and may cover or
// uncover this one: a frame for each window event that can damage it is the rule too.
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Mouse.hpp>

#include <utility>

#include "app/Redraw.hpp"
#include "tests/app/AppFixture.hpp"

namespace {

class MainLoopTest : public AppTest {
protected:
    // Runs passes for duration; returns the frames presented beyond those window events asked
    // for.
    unsigned long UnaskedFramesIn(sf::Time duration) {
        const unsigned long before = app->framesPresented();
        unsigned long asked = 0;
        const sf::Clock clock;
        while (clock.getElapsedTime() < duration) {
            asked += Pass();
        }
        const unsigned long presented = app->framesPresented() - before;
        return presented > asked ? presented - asked : 0;
    }
    // One pass; returns how many window events in it could have damaged the window.
    unsigned long Pass() {
        unsigned long damaging = 0;
        app->RunPass(
            [&](const sf::Event& event) { damaging += DamagesWindow(event.type) ? 1u : 0u; });
        return damaging;
    }
    // Frames presented by one more pass, and whether a window event came in it.
    std::pair<unsigned long, bool> FramesOfOnePass() {
        const unsigned long before = app->framesPresented();
        const bool damaged = Pass() > 0;
        return {app->framesPresented() - before, damaged};
    }
};

}  // namespace

TEST_F(MainLoopTest, PresentsAFrameOnlyWhenThePictureMayHaveChanged) {
    WriteScene("main_menu", R"({"background": "Backgrounds/plain", "music": "",
        "sprites": [)" + Sprite("go", "Sprites/box", 0, 0) +
                                "," + Sprite("go_lit", "Sprites/box", 0, 0, 0.5f) + R"(],
        "buttons": [)" + Button("go", "Scenes/a", "go_lit") +
                                "]}");
    WriteScene("a", R"({"background": "Backgrounds/plain", "music": ""})");
    Start();
    sf::Mouse::setPosition({600, 400}, app->window());  // away from the button
    UnaskedFramesIn(sf::milliseconds(500));  // the first frames, and the window's start-up events
    ASSERT_GE(app->framesPresented(), 1u);

    EXPECT_LE(UnaskedFramesIn(sf::seconds(kHealSeconds + 0.05f)), 1u)
        << "a static scene presents one frame a second";

    sf::Mouse::setPosition({50, 50}, app->window());
    EXPECT_EQ(FramesOfOnePass().first, 1u) << "the hover state changed";
    EXPECT_TRUE(app->currentScene().buttons[0].hovered);
    EXPECT_LE(UnaskedFramesIn(sf::milliseconds(300)), 1u) << "the mouse rests on the button";

    sf::Event focus{};
    focus.type = sf::Event::GainedFocus;
    app->HandleEvent(focus);
    EXPECT_EQ(FramesOfOnePass().first, 1u) << "focus gained: the window may have been covered";

    app->HandleEvent(MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, 50, 50));
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(FramesOfOnePass().first, 1u) << "another scene";
    const auto [frames, damaged] = FramesOfOnePass();
    if (!damaged) {
        EXPECT_EQ(frames, 0u) << "nothing changed since";
    }
}
