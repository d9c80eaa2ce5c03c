// The real main loop on a real window: it presents a frame only when the picture may have
// changed. Counts frames, not time. Other tests' windows share the display and may cover or
// uncover this one: a frame for each window event that can damage it is the rule too.
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Mouse.hpp>

#include <atomic>
#include <utility>
#include <vector>

#include "play/Redraw.hpp"
#include "tests/app/AppFixture.hpp"

namespace {

class MainLoopTest : public AppTest {
protected:
    // Runs passes for duration; returns the frames presented beyond those window events asked
    // for.
    unsigned long UnaskedFramesIn(sf::Time duration) {
        GameWindow& window = app->window();
        const unsigned long before = window.FramesPresented();
        const unsigned long damageBefore = window.DamagingEvents();
        const sf::Clock clock;
        while (clock.getElapsedTime() < duration) {
            app->RunPass();
        }
        const unsigned long presented = window.FramesPresented() - before;
        const unsigned long asked = window.DamagingEvents() - damageBefore;
        return presented > asked ? presented - asked : 0;
    }
    // Frames presented by one more pass, and whether a window event in it asked for one.
    std::pair<unsigned long, bool> FramesOfOnePass() {
        GameWindow& window = app->window();
        const unsigned long before = window.FramesPresented();
        const unsigned long damageBefore = window.DamagingEvents();
        app->RunPass();
        return {window.FramesPresented() - before, window.DamagingEvents() != damageBefore};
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
    StartGame();
    sf::RenderWindow& window = app->window().Sfml();
    sf::Mouse::setPosition({600, 400}, window);  // away from the button
    UnaskedFramesIn(sf::milliseconds(500));  // the first frames, and the window's start-up events
    ASSERT_GE(app->window().FramesPresented(), 1u);

    EXPECT_EQ(UnaskedFramesIn(sf::seconds(1.05f)), 0u) << "a static scene presents no frame";

    sf::Mouse::setPosition({50, 50}, window);
    EXPECT_EQ(FramesOfOnePass().first, 1u) << "the hover state changed";
    EXPECT_TRUE(app->session().hover()[0]);
    EXPECT_LE(UnaskedFramesIn(sf::milliseconds(300)), 1u) << "the pointer rests on the button";

    app->window().Invalidate();
    EXPECT_EQ(FramesOfOnePass().first, 1u) << "invalidated: the window may have been covered";
    const auto [frames, damaged] = FramesOfOnePass();
    if (!damaged) {
        EXPECT_EQ(frames, 0u) << "nothing changed since";
    }
}

// The input of a pass comes in the order the game relies on: the window's events, then a stop
// request as a close, then where the pointer is; then the pass ends.
TEST(GameWindowInput, AStopRequestComesAfterTheEventsAndBeforeThePointer) {
    std::atomic<bool> stop{false};
    GameWindow window(&stop);
    sf::Mouse::setPosition({30, 40}, window.Sfml());
    const auto drain = [&window] {
        std::vector<Input> inputs;
        while (const std::optional<Input> input = window.NextInput()) {
            inputs.push_back(*input);
        }
        return inputs;
    };
    drain();  // the window's start-up events
    stop = true;
    const std::vector<Input> inputs = drain();
    ASSERT_GE(inputs.size(), 2u);
    EXPECT_EQ(inputs[inputs.size() - 2].kind, Input::Kind::kClose);
    EXPECT_EQ(inputs.back().kind, Input::Kind::kPointerMoved);
    EXPECT_EQ(inputs.back().at, (Vec2f{30.f, 40.f}));
    window.Close();
    const std::vector<Input> closed = drain();
    ASSERT_EQ(closed.size(), 1u) << "no close request for a closed window, and no event";
    EXPECT_EQ(closed[0].kind, Input::Kind::kPointerMoved);
}
