#include <SFML/System/Sleep.hpp>

#include "tests/app/AppFixture.hpp"

namespace {

using History = std::vector<std::string>;

class NavigationTest : public AppTest {
protected:
    // Buttons sit in a row at y 0..100: x 0, 200, 400, 600 (100 px wide boxes).
    void WriteGame(const std::string& pauseMusic = "") {
        const std::string box = "Sprites/box";
        auto scene = [&](const std::string& music, const std::string& sprites,
                         const std::string& buttons) {
            return R"({"background": "Backgrounds/plain", "music": ")" + music +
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

    void StartGame(const std::string& pauseMusic = "") {
        WriteGame(pauseMusic);
        Start();
    }
};

}  // namespace

TEST_F(NavigationTest, StartsOnTheMainMenuWithItsMusic) {
    StartGame();
    EXPECT_EQ(TakeTrace(), "Application::Application()\nApplication::Initialize()\n");
    EXPECT_EQ(CurrentId(), "Scenes/main_menu");
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Playing);
    EXPECT_EQ(Track("Music/two").getStatus(), sf::Music::Stopped);
    // Initialize attached every sprite's texture.
    for (const SceneSprite& s : app->currentScene().sprites) {
        EXPECT_EQ(s.sprite.getTexture(), &app->assets().textures.at("Sprites/box"));
        EXPECT_EQ(s.sprite.getTextureRect(), sf::IntRect(0, 0, 100, 100));
    }
    TakeTrace();
    app.reset();
    EXPECT_EQ(TakeTrace(), "Application::~Application()\n");
}

TEST_F(NavigationTest, IgnoresWhatIsNotANavigation) {
    StartGame();
    PressEscape();      // on the start scene
    ClickAt(900, 500);  // no button there
    ClickAt(200, 50);   // "RESUME" with nothing to resume
    app->UpdateHover({10, 10});
    app->HandleEvent(MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Right, 10, 10));
    app->HandleEvent(MouseButton(sf::Event::MouseButtonPressed, sf::Mouse::Left, 10, 10));
    app->HandleEvent(KeyPress(sf::Keyboard::Return));
    EXPECT_EQ(CurrentId(), "Scenes/main_menu");
    EXPECT_TRUE(app->sceneHistory().empty());
    EXPECT_EQ(CountInitialize(), 1u);
    EXPECT_TRUE(app->window().isOpen());
}

TEST_F(NavigationTest, MusicFollowsTheScene) {
    StartGame();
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
    EXPECT_EQ(app->sceneHistory(),
              (History{"Scenes/main_menu", "Scenes/a", "Scenes/b", "Scenes/c"}));
    EXPECT_EQ(CountInitialize(), 5u);
}

TEST_F(NavigationTest, EscapeTogglesThePauseSceneWithoutTouchingMusicOnTheWayBack) {
    StartGame();
    ClickAt(10, 10);  // -> a
    PressEscape();
    EXPECT_EQ(CurrentId(), "Scenes/escape");
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu", "Scenes/a"}));
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);  // the pause scene is silent
    const std::size_t initialized = CountInitialize();

    PressEscape();  // back, as it was: no Initialize, history and music untouched
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(CountInitialize(), initialized);
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu", "Scenes/a"}));
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);

    PressEscape();  // a held key toggles again
    EXPECT_EQ(CurrentId(), "Scenes/escape");
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu", "Scenes/a", "Scenes/a"}));
}

TEST_F(NavigationTest, APauseTrackKeepsPlayingInTheSceneReturnedTo) {
    StartGame("Music/pause");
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
    StartGame("Music/pause");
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
    StartGame("Music/pause");
    ClickAt(10, 10);  // -> a
    PressEscape();    // -> escape
    ClickAt(10, 10);  // RESUME -> a, by the usual music rule
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu", "Scenes/a", "Scenes/escape"}));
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
    StartGame();
    sf::sleep(sf::milliseconds(300));
    ClickAt(410, 10);
    EXPECT_EQ(CurrentId(), "Scenes/main_menu");
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu"}));
    EXPECT_EQ(CountInitialize(), 2u);
    EXPECT_GE(Track("Music/one").getPlayingOffset(), sf::milliseconds(200));
}

TEST_F(NavigationTest, OverlappingButtonsFollowTheFirstAndAMissingSpriteIsNeverHovered) {
    StartGame();
    ClickAt(10, 10);  // -> a
    app->UpdateHover({460, 50});
    const std::vector<SceneButton>& buttons = app->currentScene().buttons;
    EXPECT_TRUE(buttons[2].hovered && buttons[3].hovered);
    EXPECT_FALSE(buttons[4].hovered);  // "ghost" has no sprite
    ClickAt(460, 50);
    EXPECT_EQ(CurrentId(), "Scenes/c");
}

TEST_F(NavigationTest, HoverTakesLeftAndTopEdgesButNotRightAndBottom) {
    StartGame();
    const SceneButton& goA = app->currentScene().buttons[0];
    const struct {
        int x, y;
        bool inside;
    } points[] = {{0, 0, true}, {99, 99, true}, {100, 50, false}, {50, 100, false}, {-1, 5, false}};
    for (const auto& p : points) {
        app->UpdateHover({p.x, p.y});
        EXPECT_EQ(goA.hovered, p.inside) << p.x << "," << p.y;
    }
}

// The mouse rests on one button and is released over another in one motion: the button under
// the release fires, whatever the hover flags of the last pass say; they still draw the hover.
TEST_F(NavigationTest, AReleaseActsOnTheButtonUnderItNotOnTheOneHoveredBefore) {
    StartGame();
    const auto release = [](int x, int y) {
        return MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, x, y);
    };
    app->UpdateHover({610, 10});  // resting on the button to the pause scene
    app->HandleEvent(release(900, 500));
    EXPECT_EQ(CurrentId(), "Scenes/main_menu") << "released over no button";
    EXPECT_TRUE(app->currentScene().buttons[3].hovered);
    app->HandleEvent(release(10, 10));
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu"}));
}

// Each release in one pass is judged where it happened, in the scene current when it is handled.
TEST_F(NavigationTest, SeveralReleasesInOnePassAreEachJudgedWhereTheyHappened) {
    StartGame();
    app->UpdateHover({10, 10});
    const sf::Event release = MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, 10, 10);
    app->HandleEvent(release);  // -> a
    app->HandleEvent(release);  // a's button at (0, 0) -> b, though a has never been shown
    EXPECT_EQ(CurrentId(), "Scenes/b");
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu", "Scenes/a"}));
}

TEST_F(NavigationTest, ReachingTheExitSceneClosesTheWindow) {
    StartGame();
    ClickAt(10, 10);  // -> a
    const std::size_t initialized = CountInitialize();
    ClickAt(210, 10);  // -> exit
    EXPECT_EQ(CurrentId(), "Scenes/exit");
    EXPECT_FALSE(app->window().isOpen());
    EXPECT_EQ(CountInitialize(), initialized);
    EXPECT_EQ(Track("Music/one").getStatus(), sf::Music::Stopped);
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu", "Scenes/a"}));
}

// A stop request (SIGTERM, SIGINT) seen by the main loop ends the run as a close request does:
// the pass finishes, Run returns, the destructor writes its line.
TEST_F(NavigationTest, AStopRequestEndsTheRunAsTheCloseRequestDoes) {
    StartGame();
    ClickAt(10, 10);  // -> a
    TakeTrace();
    stop = true;
    app->Run();
    EXPECT_FALSE(app->window().isOpen());
    EXPECT_EQ(CurrentId(), "Scenes/a");
    EXPECT_EQ(app->sceneHistory(), (History{"Scenes/main_menu"}));
    EXPECT_EQ(TakeTrace(), "Application::Run()\n");
    app.reset();
    EXPECT_EQ(TakeTrace(), "Application::~Application()\n");
}

TEST_F(NavigationTest, TheCloseRequestClosesTheWindow) {
    StartGame();
    sf::Event closed{};
    closed.type = sf::Event::Closed;
    app->HandleEvent(closed);
    EXPECT_FALSE(app->window().isOpen());
    app->Render();  // the rest of the pass runs against the closed window
}
