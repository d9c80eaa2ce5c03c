// The session over plain scenes: input as values in, what to carry out and the frame out. No
// window, no audio device, no SFML.
#include "play/Session.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "scenes/FixedNames.hpp"

namespace {

// A small game: each scene a row of 100 x 100 buttons at x 0, 200, 400..., y 0, each on its own
// sprite of the image "Sprites/box"; a button with a hover sprite shows "Sprites/lit" instead.
class Game {
public:
    // Button order matters, since the tests reach a target by its position: on the main menu x 10
    // leads to "Scenes/a", 210 is RESUME, 410 is the menu itself and 610 the pause scene. The menu
    // and "Scenes/a" share a track so that a change of scene without a change of music can be
    // tested.
    Game() {
        Add(kStartScene, "Music/menu", {"Scenes/a", kResume, kStartScene, kPauseScene});
        Add("Scenes/a", "Music/menu", {"Scenes/b", kExitScene});
        Add("Scenes/b", "Music/b", {kResume, "Scenes/a"});
        Add(kPauseScene, "", {kResume, kStartScene});
        Add(kExitScene, "");
        // Hover sprites on the main menu's first button, and a label on its second.
        Scene& menu = scenes_[kStartScene];
        // It lies exactly over button 0 and comes last in the list, so the menu has five sprites
        // and four buttons.
        menu.sprites.emplace_back("b0_lit", "Sprites/lit", Vec2f{0.f, 0.f}, 1.f);
        menu.buttons[0].hoverSpriteId = "b0_lit";
        // The textbox is tied to the sprite "b1" by id, so its place comes from that sprite.
        menu.textboxes.emplace_back("b1", "Fonts/Roboto-Regular", U"Resume", 20);
    }

    // Creates an empty scene when the id is unknown, as std::map does. Tests use it to change a
    // scene before a session enters or refreshes it.
    Scene& operator[](const std::string& id) { return scenes_[id]; }
    // The lookup holds a pointer to this Game and returns pointers into its map, so the Game must
    // outlive any session using it. An unknown id gives null, which is how the unknown scene case
    // comes about.
    SceneLookup Scenes() const {
        return [this](const std::string& id) -> const Scene* {
            const auto scene = scenes_.find(id);
            return scene == scenes_.end() ? nullptr : &scene->second;
        };
    }
    // Counts every question, so a test can tell when images are measured.
    TextureSizeLookup Sizes() {
        // An id other than these two is counted as well, but gets a size of 0 x 0, as
        // "Sprites/new" does further down.
        return [this](const std::string& id) {
            ++measured;
            return id == "Sprites/box" || id == "Sprites/lit" ? Vec2u{100, 100} : Vec2u{};
        };
    }
    // Belongs to the Game, so sessions sharing one Game add to the same count.
    int measured = 0;

private:
    void Add(const std::string& id, const std::string& music,
             const std::vector<std::string>& targets = {}) {
        Scene scene;
        scene.id = id;
        scene.backgroundId = "Backgrounds/" + id;
        scene.musicId = music;
        // Button b and its sprite share the id "b" plus the number, which ties them together.
        // Button 2 covers x from 400 up to 500, leaving a gap of 100 on either side for the points
        // that hit nothing. Without targets the loop adds nothing, so the exit scene has no
        // buttons.
        for (std::size_t b = 0; b < targets.size(); ++b) {
            const std::string sprite = "b" + std::to_string(b);
            scene.sprites.emplace_back(sprite, "Sprites/box",
                                       Vec2f{200.f * static_cast<float>(b), 0.f}, 1.f);
            scene.buttons.emplace_back(sprite, "", targets[b], "");
        }
        scenes_[id] = std::move(scene);
    }

    // A std::map keeps its elements in place when others are added, so pointers handed out by the
    // lookup stay good.
    std::map<std::string, Scene> scenes_;
};

Input At(float x, float y) {
    return Input::PointerMoved({x, y});
}
// Carries its own position, so a release can land somewhere other than the last motion.
Input Release(float x, float y) {
    return Input::PointerReleased({x, y});
}

}  // namespace

// What a sequence of input leaves behind: the scene, the way back, the track, the hover state,
// and what the last input asked the shell to do.
TEST(Session, InputTable) {
    using History = SceneHistory;
    using Flags = std::vector<bool>;
    // The scene, history, track and hover are the session's state after the whole sequence, while
    // close and initialize come from the last step alone. Hover has one flag for each button of
    // the scene reached, hence none for the exit scene. A release counts once a motion has been
    // handled in the current scene: after At(10, 10) and Release(10, 10) the session is in
    // "Scenes/a", where a second Release(10, 10) would lead to "Scenes/b" but is ignored until the
    // pointer moves again.
    const struct {
        const char* name;
        std::vector<Input> inputs;
        std::string scene;
        History history;
        std::string track;
        Flags hover;
        bool close, initialize;
    } cases[] = {
        // clang-format off
        {"the start", {},
         kStartScene, {}, "Music/menu", {false, false, false, false}, false, false},
        {"the pointer over a button hovers it", {At(10, 10)},
         kStartScene, {}, "Music/menu", {true, false, false, false}, false, false},
        {"off every button", {At(10, 10), At(150, 10)},
         kStartScene, {}, "Music/menu", {false, false, false, false}, false, false},
        {"a release on a button follows it; the new scene starts unhovered",
         {At(10, 10), Release(10, 10)},
         "Scenes/a", {kStartScene}, "Music/menu", {false, false}, false, true},
        {"the release acts where it happens, not where the pointer rested",
         {At(10, 10), Release(410, 10)},
         kStartScene, {kStartScene}, "Music/menu", {false, false, false, false}, false, true},
        {"a release on no button does nothing, and the hover stays",
         {At(10, 10), Release(150, 150)},
         kStartScene, {}, "Music/menu", {true, false, false, false}, false, false},
        {"RESUME with nothing to go back to does nothing", {At(210, 10), Release(210, 10)},
         kStartScene, {}, "Music/menu", {false, true, false, false}, false, false},
        {"Escape does nothing on the main menu", {Input::Escape()},
         kStartScene, {}, "Music/menu", {false, false, false, false}, false, false},
        {"Escape opens the pause scene, silent", {At(10, 10), Release(10, 10), Input::Escape()},
         kPauseScene, {kStartScene, "Scenes/a"}, "", {false, false}, false, true},
        {"Escape there goes back as it was: no preparing, no music",
         {At(10, 10), Release(10, 10), Input::Escape(), Input::Escape()},
         "Scenes/a", {kStartScene, "Scenes/a"}, "", {false, false}, false, false},
        {"another track", {At(10, 10), Release(10, 10), At(10, 10), Release(10, 10)},
         "Scenes/b", {kStartScene, "Scenes/a"}, "Music/b", {false, false}, false, true},
        {"RESUME goes back and records the scene left",
         {At(10, 10), Release(10, 10), At(10, 10), Release(10, 10), At(10, 10), Release(10, 10)},
         "Scenes/a", {kStartScene, "Scenes/a", "Scenes/b"}, "Music/menu", {false, false}, false,
         true},
        {"a release before the pointer was looked at on the start scene does nothing",
         {Release(10, 10)},
         kStartScene, {}, "Music/menu", {false, false, false, false}, false, false},
        {"a release after a scene change in the same pass does nothing",
         {At(10, 10), Release(10, 10), Release(10, 10)},
         "Scenes/a", {kStartScene}, "Music/menu", {false, false}, false, false},
        {"nor does one after Escape's scene change",
         {At(10, 10), Release(10, 10), At(10, 10), Input::Escape(), Release(10, 10)},
         kPauseScene, {kStartScene, "Scenes/a"}, "", {false, false}, false, false},
        {"but Escape after a scene change in the same pass acts",
         {At(10, 10), Release(10, 10), Input::Escape()},
         kPauseScene, {kStartScene, "Scenes/a"}, "", {false, false}, false, true},
        {"the exit scene closes instead of preparing",
         {At(10, 10), Release(10, 10), At(210, 10), Release(210, 10)},
         kExitScene, {kStartScene, "Scenes/a"}, "", {}, true, false},
        {"close closes, wherever", {At(10, 10), Release(10, 10), Input::Close()},
         "Scenes/a", {kStartScene}, "Music/menu", {false, false}, true, false},
        // clang-format on
    };
    for (const auto& c : cases) {
        // Built anew for each row, so no history, hover or track leaks from one row to the next.
        Game game;
        Session session(game.Scenes(), game.Sizes());
        // With no inputs this is the step that gets checked, and it is expected not to ask for
        // preparing, unlike the one StartAt returns.
        PlayStep last = session.Start();
        for (const Input& input : c.inputs) {
            last = session.Handle(input);
        }
        EXPECT_EQ(session.state().scene, c.scene) << c.name;
        // Checked apart from the state's name because the two can differ: a scene that does not
        // exist keeps its name in the state but has an empty id.
        EXPECT_EQ(session.scene().id, c.scene) << c.name;
        EXPECT_EQ(session.state().history, c.history) << c.name;
        EXPECT_EQ(session.state().track, c.track) << c.name;
        EXPECT_EQ(session.hover(), c.hover) << c.name;
        EXPECT_EQ(last.close, c.close) << c.name;
        EXPECT_EQ(last.initialize, c.initialize) << c.name;
    }
}

// The version tells the main loop when the picture may have changed: with the scene and the hover
// state, and only then.
TEST(Session, TheVersionChangesExactlyWithWhatTheFrameShows) {
    // One session runs through all the rows, so they depend on their order. The motion before the
    // last row, for one, is what lets that release count after the menu was entered again.
    Game game;
    Session session(game.Scenes(), game.Sizes());
    session.Start();
    const struct {
        const char* name;
        Input input;
        bool changes;
    } cases[] = {
        {"onto a button", At(10, 10), true},
        {"within the same button", At(50, 50), false},
        {"onto another button", At(210, 10), true},
        {"off every button", At(150, 10), true},
        {"still off", At(160, 300), false},
        {"a release on nothing", Release(160, 300), false},
        {"Escape on the main menu", Input::Escape(), false},
        {"a button to its own scene: prepared again", Release(410, 10), true},
        {"the next pass looks at the pointer", At(10, 10), true},
        {"another scene", Release(10, 10), true},
    };
    for (const auto& c : cases) {
        // The test compares for a difference and not for a step of one, so the version may advance
        // by any amount.
        const std::uint64_t before = session.version();
        session.Handle(c.input);
        EXPECT_EQ(session.version() != before, c.changes) << c.name;
    }
}

TEST(Session, ComposesTheFrameOfItsStateAndNamesTheSceneOfAFrameThatCannotBe) {
    Game game;
    Session session(game.Scenes(), game.Sizes());
    session.Start();
    DrawList list;
    session.Compose(list);
    EXPECT_EQ(list.background, "Backgrounds/Scenes/main_menu");
    // The menu holds five sprites; "b0_lit" is left out while button 0 is not hovered.
    ASSERT_EQ(list.sprites.size(), 4u) << "the hover sprite hidden";
    ASSERT_EQ(list.texts.size(), 1u);
    // The middle of sprite "b1" across: it starts at x 200 and is 100 wide, so 250.
    EXPECT_EQ(list.texts[0].anchor, (Vec2f{250.f, 45.f}));
    // Kept to compare with later lists: it must stay the same through a hover change and differ
    // for another session on the same scene.
    const std::uint64_t showing = list.showing;
    EXPECT_NE(showing, 0u);

    session.Handle(At(10, 10));
    session.Compose(list);
    EXPECT_EQ(list.showing, showing) << "the same scene: what the list names is the same";
    // Still four, because the lit sprite takes the place of the plain one. It is last in the
    // scene's list, so it is the last one drawn, and its texture is an index into the list's own
    // table of names.
    ASSERT_EQ(list.sprites.size(), 4u);
    EXPECT_EQ(list.textures[list.sprites.back().texture], "Sprites/lit") << "the hover sprite";

    Session other(game.Scenes(), game.Sizes());
    other.Start();
    DrawList otherList;
    other.Compose(otherList);
    EXPECT_NE(otherList.showing, showing) << "showings are told apart across sessions";

    // Must come before the release, so that the scene already has the bad textbox when it is
    // entered. Entering it does not throw; composing its frame does.
    game["Scenes/a"].textboxes.emplace_back("nowhere", "Fonts/Roboto-Regular", U"lost", 30);
    // Counts because the pointer was already seen at this point in the current scene.
    session.Handle(Release(10, 10));
    try {
        session.Compose(list);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The outer message puts the scene's id before the cause, and the original exception stays
        // nested inside it.
        EXPECT_STREQ(error.what(), "Scenes/a: Sprite with id nowhere not found");
        try {
            // Returns quietly when nothing is nested, so reaching the next line means the cause
            // was lost.
            std::rethrow_if_nested(error);
            ADD_FAILURE() << "nothing nested";
        } catch (const std::runtime_error& inner) {
            EXPECT_STREQ(inner.what(), "Sprite with id nowhere not found");
        }
    }
}

// Images are measured when a scene becomes current, once per image, never for a frame or a
// motion; a refresh measures them again and reads the scene anew.
TEST(Session, MeasuresImagesOnEnteringAndOnRefreshOnly) {
    Game game;
    Session session(game.Scenes(), game.Sizes());
    session.Start();
    // Five sprites but two different images. The background is not asked for through this lookup,
    // or the count would be 3.
    EXPECT_EQ(game.measured, 2) << "Sprites/box and Sprites/lit, once each";
    DrawList list;
    // The points at x 0, 10 and 20 all lie on the first button, so the hover comes on and frames
    // are composed without a new measurement.
    for (int i = 0; i < 3; ++i) {
        session.Handle(At(10.f * static_cast<float>(i), 10));
        session.Compose(list);
    }
    EXPECT_EQ(game.measured, 2);

    // Adds a third image and a fifth button behind the session's back; they are expected to show
    // up after the refresh.
    game[kStartScene].sprites.emplace_back("b9", "Sprites/new", Vec2f{900.f, 0.f}, 1.f);
    game[kStartScene].buttons.emplace_back("b9", "", "Scenes/b", "");
    const std::uint64_t before = session.version();
    const PlayStep step = session.Refresh(false);
    // The refresh measures all three images again, on top of the first two: 2 + 3 = 5.
    EXPECT_EQ(game.measured, 5);
    EXPECT_NE(session.version(), before);
    EXPECT_EQ(session.hover().size(), 5u);
    EXPECT_TRUE(step.initialize);
    EXPECT_EQ(step.stop, "") << "the track plays on";
    // The flag says whether the track's file changed. When it did, the step names the track to
    // start even though the same one was playing.
    EXPECT_EQ(session.Refresh(true).start, "Music/menu") << "its file changed: from the start";
}

TEST(Session, AnUnknownSceneIsEmptyAndSilent) {
    Game game;
    // Changed before the session is made, so the start scene is read with the bad target in place.
    game[kStartScene].buttons[0].targetScene = "Scenes/typo";
    Session session(game.Scenes(), game.Sizes());
    session.Start();
    session.Handle(At(10, 10));
    const PlayStep step = session.Handle(Release(10, 10));
    // The state keeps the name that was asked for, while the scene itself is an empty one in its
    // place. Having no music, it stops the track.
    EXPECT_EQ(session.state().scene, "Scenes/typo");
    EXPECT_EQ(session.scene().id, "");
    EXPECT_TRUE(session.scene().sprites.empty());
    EXPECT_EQ(step.stop, "Music/menu");
    DrawList list;
    // An empty scene composes without an exception, unlike one with a textbox that names a missing
    // sprite.
    session.Compose(list);
    EXPECT_EQ(list.background, "");
    EXPECT_TRUE(list.sprites.empty());
    // Escape there records the scene's own id (Navigate records the id a scene file gives), and
    // the empty scene's is "".
    session.Handle(Input::Escape());
    EXPECT_EQ(session.state().history.back(), "");
}

TEST(Session, StartsAnywhereForATool) {
    Game game;
    Session session(game.Scenes(), game.Sizes());
    // Enters the scene directly, leaving no way back in the history, and its step asks for both
    // the preparing and the scene's own track.
    const PlayStep step = session.StartAt("Scenes/b");
    EXPECT_EQ(session.scene().id, "Scenes/b");
    EXPECT_TRUE(session.state().history.empty());
    EXPECT_TRUE(step.initialize);
    EXPECT_EQ(step.start, "Music/b");
}
