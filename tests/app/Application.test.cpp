// The whole game on a tree of the test's own: its start, its trace lines, and its end on a stop
// request. What each input does is the session's and the music player's (their tests); that the
// real input reaches it, the game tests' (tests/app/play_through.sh, the tour).
#include "tests/app/AppFixture.hpp"

namespace {

class ApplicationTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const std::string box = "Sprites/box";
        WriteScene("main_menu", R"({"background": "Backgrounds/plain", "music": "Music/one",
            "sprites": [)" + Sprite("go", box, 0, 0) +
                                    R"(], "buttons": [)" + Button("go", "Scenes/exit") + "]}");
        WriteScene("exit", R"({"background": "", "music": ""})");
    }
    const sf::Music& GameTrack(const std::string& id) const {
        return app->assets().audio.music.at(id);
    }
};

}  // namespace

TEST_F(ApplicationTest, StartsOnTheMainMenuWithItsMusicAndEndsWithItsTraceLine) {
    StartGame();
    EXPECT_EQ(TakeTrace(), "Application::Application()\nApplication::Initialize()\n");
    EXPECT_EQ(app->session().scene().id, "Scenes/main_menu");
    EXPECT_TRUE(app->session().state().history.empty());
    EXPECT_EQ(GameTrack("Music/one").getStatus(), sf::Music::Playing);
    EXPECT_TRUE(app->window().IsOpen());
    app->RunPass();
    EXPECT_EQ(app->window().FramesPresented(), 1u) << "the first pass presents the first frame";
    app.reset();
    EXPECT_EQ(TakeTrace(), "Application::~Application()\n");
}

// A stop request (SIGTERM, SIGINT) seen by the main loop ends the run as a close request does:
// the pass finishes, Run returns, the destructor writes its line.
TEST_F(ApplicationTest, AStopRequestEndsTheRunAsTheCloseRequestDoes) {
    StartGame();
    TakeTrace();
    stop = true;
    app->Run();
    EXPECT_FALSE(app->window().IsOpen());
    EXPECT_EQ(app->session().scene().id, "Scenes/main_menu");
    EXPECT_TRUE(app->session().state().history.empty());
    EXPECT_EQ(TakeTrace(), "Application::Run()\n");
    app.reset();
    EXPECT_EQ(TakeTrace(), "Application::~Application()\n");
}

// Without audio nothing is played and no track is made: the stream a step would start does not
// exist.
TEST_F(ApplicationTest, WithoutAudioNoTrackIsMade) {
    AppOptions options;
    options.audio = false;
    app = std::make_unique<Application>(testing_support::SettingsFor(dir / "game/vaelmoor"), root,
                                        options);
    EXPECT_TRUE(app->assets().audio.music.empty());
    EXPECT_EQ(app->session().state().track, "Music/one") << "the rules still say what plays";
}
