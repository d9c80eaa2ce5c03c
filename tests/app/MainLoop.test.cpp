// The real main loop on a real window: it presents a frame only when the picture may have
// changed. Counts frames, not time.
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Mouse.hpp>

#include "tests/app/AppFixture.hpp"

namespace {

class MainLoopTest : public AppTest {
protected:
    void RunFor(sf::Time duration) {
        const sf::Clock clock;
        while (clock.getElapsedTime() < duration) {
            app->RunPass();
        }
    }
    // Frames presented by one more pass.
    unsigned long FramesOfOnePass() {
        const unsigned long before = app->framesPresented();
        app->RunPass();
        return app->framesPresented() - before;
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
    RunFor(sf::milliseconds(500));  // the first frames, and the window's own start-up events
    ASSERT_GE(app->framesPresented(), 1u);

    unsigned long quiet = app->framesPresented();
    RunFor(sf::seconds(kHealSeconds + 0.05f));
    EXPECT_LE(app->framesPresented() - quiet, 1u) << "a static scene presents one frame a second";

    sf::Mouse::setPosition({50, 50}, app->window());
    EXPECT_EQ(FramesOfOnePass(), 1u) << "the hover state changed";
    EXPECT_TRUE(app->currentScene().buttons[0].hovered);
    quiet = app->framesPresented();
    RunFor(sf::milliseconds(300));
    EXPECT_LE(app->framesPresented() - quiet, 1u) << "the mouse rests on the button";

    sf::Event focus{};
    focus.type = sf::Event::GainedFocus;
    app->HandleEvent(focus);
    EXPECT_EQ(FramesOfOnePass(), 1u) << "focus gained: the window may have been covered";

    app->HandleEvent(MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, 50, 50));
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(FramesOfOnePass(), 1u) << "another scene";
    EXPECT_EQ(FramesOfOnePass(), 0u);
}
