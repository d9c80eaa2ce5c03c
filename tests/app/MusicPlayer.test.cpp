// The session and the music player on a real store, as the game's loop carries them: where each
// input leads, and the tracks that play (OpenAL, on its null device in tests).
#include <SFML/System/Sleep.hpp>

#include "tests/app/AppFixture.hpp"

namespace {

using History = std::vector<std::string>;

class NavigationTest : public AppTest {
protected:
    // Buttons sit in a row at y 0..100: x 0, 200, 400, 600 (100 px wide boxes).
    void WriteGame(const std::string& pauseMusic = "") {
        const std::string box = "Sprites/box";
        auto scene = [&](const std::string& track, const std::string& sprites,
                         const std::string& buttons) {
            return R"({"background": "Backgrounds/plain", "music": ")" + track +
                   R"(", "sprites": [)" + sprites + R"(], "buttons": [)" + buttons + "]}";
        };
        WriteScene(
            "main_menu",
            scene("Music/one",
                  Sprite("go_a", box, 0, 0) + "," + Sprite("resume", box, 200, 0) + "," +
                      Sprite("self", box, 400, 0) + "," + Sprite("pause", box, 600, 0),
                  Button("go_a", "Scenes/a") + "," + Button("resume", "RESUME") + "," +
                      Button("self", "Scenes/main_menu") + "," + Button("pause", "Scenes/escape")));
        WriteScene(
            "a", scene("Music/one",
                       Sprite("to_b", box, 0, 0) + "," + Sprite("quit", box, 200, 0) + "," +
                           Sprite("first", box, 400, 0) + "," + Sprite("second", box, 450, 0),
                       Button("to_b", "Scenes/b") + "," + Button("quit", "Scenes/exit") + "," +
                           Button("first", "Scenes/c") + "," + Button("second", "Scenes/b") + "," +
                           Button("ghost", "Scenes/b")));
        WriteScene("b",
                   scene("Music/two", Sprite("back", box, 0, 0) + "," + Sprite("to_c", box, 200, 0),
                         Button("back", "RESUME") + "," + Button("to_c", "Scenes/c")));
        WriteScene("c", scene("", Sprite("to_a", box, 0, 0), Button("to_a", "Scenes/a")));
        WriteScene(
            "escape",
            scene(pauseMusic,
                  Sprite("resume", box, 0, 0) + "," + Sprite("menu", box, 200, 0) + "," +
                      Sprite("quit", box, 400, 0) + "," + Sprite("to_b", box, 600, 0),
                  Button("resume", "RESUME") + "," + Button("menu", "Scenes/main_menu") + "," +
                      Button("quit", "Scenes/exit") + "," + Button("to_b", "Scenes/b")));
        WriteScene("exit", scene("", "", ""));
    }

    void Play(const std::string& pauseMusic = "") {
        WriteGame(pauseMusic);
        Load();
    }

    const History& ScenesLeft() const { return session->state().history; }
};

}  // namespace

TEST_F(NavigationTest, StartsOnTheMainMenuWithItsMusic) {
    Play();
    EXPECT_EQ(CurrentId(), "Scenes/main_menu");
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Playing);
    EXPECT_EQ(Track("Music/two").getStatus(), sf::Music::Stopped);
}

// Right and middle releases, presses and other keys are no input at all (GameWindow's test).
TEST_F(NavigationTest, IgnoresWhatIsNotANavigation) {
    Play();
    PressEscape();      // on the start scene
    ClickAt(900, 500);  // no button there
    ClickAt(200, 50);   // "RESUME" with nothing to resume
    EXPECT_EQ(CurrentId(), "Scenes/main_menu");
    EXPECT_TRUE(ScenesLeft().empty());
    EXPECT_EQ(prepared, 0u);
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Playing);
}

TEST_F(NavigationTest, MusicFollowsTheScene) {
    Play();
    sf::sleep(sf::milliseconds(300));
    ClickAt(10, 10);  // main menu -> a: same track carries on
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Playing);
    EXPECT_GE(Track("Music/one").getPlayingOffset(), sf::milliseconds(200));  // not rewound

    ClickAt(10, 10);  // a -> b: other track
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);
    EXPECT_EQ(Track("Music/two").getStatus(), sf::Music::Playing);

    ClickAt(210, 10);  // b -> c: no track
    EXPECT_EQ(CurrentId(), "Scenes/c");
    EXPECT_EQ(Track("Music/two").getStatus(), sf::Music::Stopped);
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);

    ClickAt(10, 10);  // c -> a: the first track again, from its start
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Playing);
    EXPECT_LT(Track("Music/one").getPlayingOffset(), sf::milliseconds(200));
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu", "Scenes/a", "Scenes/b", "Scenes/c"}));
    EXPECT_EQ(prepared, 4u);
}

TEST_F(NavigationTest, EscapeTogglesThePauseSceneWithoutTouchingMusicOnTheWayBack) {
    Play();
    ClickAt(10, 10);  // -> a
    PressEscape();
    EXPECT_EQ(CurrentId(), "Scenes/escape");
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu", "Scenes/a"}));
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);  // the pause scene is silent
    const std::size_t initialized = prepared;

    PressEscape();  // back, as it was: not prepared again, history and music untouched
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(prepared, initialized);
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu", "Scenes/a"}));
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);

    PressEscape();  // a held key toggles again
    EXPECT_EQ(CurrentId(), "Scenes/escape");
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu", "Scenes/a", "Scenes/a"}));
}

TEST_F(NavigationTest, APauseTrackKeepsPlayingInTheSceneReturnedTo) {
    Play("Music/pause");
    ClickAt(10, 10);  // -> a
    PressEscape();
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);
    EXPECT_EQ(Track("Music/pause").getStatus(), sf::Music::Playing);
    PressEscape();
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(Track("Music/pause").getStatus(), sf::Music::Playing);
}

// The track playing, not the scene left's own, is the one a move stops: a pause track that played
// on in the scene returned to gives way to the next scene's track.
TEST_F(NavigationTest, NeverTwoTracksAtOnceAfterThePauseScene) {
    Play("Music/pause");
    ClickAt(10, 10);  // -> a (one)
    PressEscape();    // -> escape (pause)
    PressEscape();    // back to a; pause plays on
    ClickAt(10, 10);  // a -> b (two)
    EXPECT_EQ(CurrentId(), "Scenes/b");
    EXPECT_EQ(Track("Music/pause").getStatus(), sf::Music::Stopped);
    EXPECT_EQ(Track("Music/two").getStatus(), sf::Music::Playing);
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);
}

TEST_F(NavigationTest, ResumeGoesBackAndRecordsTheSceneLeft) {
    Play("Music/pause");
    ClickAt(10, 10);  // -> a
    PressEscape();    // -> escape
    ClickAt(10, 10);  // RESUME -> a, by the usual music rule
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu", "Scenes/a", "Scenes/escape"}));
    EXPECT_EQ(Track("Music/pause").getStatus(), sf::Music::Stopped);
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Playing);

    // From the pause scene to b, then RESUME in b: back to the pause scene; Escape there
    // returns to b, the last scene left.
    PressEscape();
    ClickAt(610, 10);
    EXPECT_EQ(CurrentId(), "Scenes/b");
    ClickAt(10, 10);
    EXPECT_EQ(CurrentId(), "Scenes/escape");
    PressEscape();
    EXPECT_EQ(CurrentId(), "Scenes/b");
}

TEST_F(NavigationTest, AButtonToItsOwnSceneStaysAndRecordsIt) {
    Play();
    sf::sleep(sf::milliseconds(300));
    ClickAt(410, 10);
    EXPECT_EQ(CurrentId(), "Scenes/main_menu");
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu"}));
    EXPECT_EQ(prepared, 1u);
    EXPECT_GE(Track("Music/one").getPlayingOffset(), sf::milliseconds(200));
}

TEST_F(NavigationTest, OverlappingButtonsFollowTheFirstAndAMissingSpriteIsNeverHovered) {
    Play();
    ClickAt(10, 10);  // -> a
    PointAt(460, 50);
    const std::vector<bool>& hover = session->hover();
    EXPECT_TRUE(hover[2] && hover[3]);
    EXPECT_FALSE(hover[4]);  // "ghost" has no sprite
    ClickAt(460, 50);
    EXPECT_EQ(CurrentId(), "Scenes/c");
}

TEST_F(NavigationTest, HoverTakesLeftAndTopEdgesButNotRightAndBottom) {
    Play();
    const struct {
        int x, y;
        bool inside;
    } points[] = {{0, 0, true}, {99, 99, true}, {100, 50, false}, {50, 100, false}, {-1, 5, false}};
    for (const auto& p : points) {
        PointAt(p.x, p.y);
        EXPECT_EQ(session->hover()[0], p.inside) << p.x << "," << p.y;
    }
}

// The mouse rests on one button and is released over another in one motion: the button under
// the release fires, whatever the hover flags of the last pass say; they still draw the hover.
TEST_F(NavigationTest, AReleaseActsOnTheButtonUnderItNotOnTheOneHoveredBefore) {
    Play();
    const auto release = [](int x, int y) {
        return Input::PointerReleased({static_cast<float>(x), static_cast<float>(y)});
    };
    PointAt(610, 10);  // resting on the button to the pause scene
    Feed(release(900, 500));
    EXPECT_EQ(CurrentId(), "Scenes/main_menu") << "released over no button";
    EXPECT_TRUE(session->hover()[3]);
    Feed(release(10, 10));
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu"}));
}

// A release after a scene change in the same pass would act on a scene not drawn yet: it does
// nothing, and the next pass's release acts.
TEST_F(NavigationTest, ASecondReleaseInOnePassDoesNotActOnTheSceneTheFirstOpened) {
    Play();
    PointAt(10, 10);
    const Input release = Input::PointerReleased({10.f, 10.f});
    Feed(release);  // -> a
    Feed(release);  // a's button at (0, 0), but a has not been shown
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu"}));
    PointAt(10, 10);  // the next pass
    Feed(release);
    EXPECT_EQ(CurrentId(), "Scenes/b");
}

TEST_F(NavigationTest, ReachingTheExitSceneClosesTheWindow) {
    Play();
    ClickAt(10, 10);  // -> a
    const std::size_t initialized = prepared;
    PointAt(210, 10);
    const PlayStep step = Feed(Input::PointerReleased({210.f, 10.f}));  // -> exit
    EXPECT_EQ(CurrentId(), "Scenes/exit");
    EXPECT_TRUE(step.close);
    EXPECT_EQ(prepared, initialized);
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);
    EXPECT_EQ(ScenesLeft(), (History{"Scenes/main_menu", "Scenes/a"}));
}
