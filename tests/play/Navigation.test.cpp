// The rules of navigation, over plain scenes: no window, no audio device.
#include "play/Navigation.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scenes/FixedNames.hpp"

namespace {

// Turns each target into one button in the order given, so the number a test clicks is the
// target's position in this list. All buttons get the same first argument "b", which leaves
// position as the only way to tell them apart.
Scene MakeScene(const std::string& id, const std::string& music,
                const std::vector<std::string>& targets = {}) {
    Scene scene;
    scene.id = id;
    scene.musicId = music;
    for (const std::string& target : targets) {
        scene.buttons.emplace_back("b", "", target, "");
    }
    return scene;
}

// A small game: scenes by id, each with its track and buttons to the targets given.
class Game {
public:
    // The cases below click by position in these lists: on the start scene 0 leads to Scenes/a, 1
    // is RESUME and 2 leads to the exit scene. Reordering a list changes what those clicks mean.
    // Scenes/typo is a target that no scene is added for, so looking it up fails.
    Game() {
        Add(MakeScene(kStartScene, "Music/menu", {"Scenes/a", kResume, kExitScene}));
        Add(MakeScene("Scenes/a", "Music/menu", {"Scenes/b", "Scenes/a", "Scenes/typo"}));
        Add(MakeScene("Scenes/b", "Music/b", {kResume, "Scenes/c", "Scenes/a"}));
        Add(MakeScene("Scenes/c", "", {"Scenes/b", "Scenes/silent_exit"}));
        Add(MakeScene(kPauseScene, "Music/pause", {kResume, kStartScene, "Scenes/b"}));
        Add(MakeScene(kExitScene, "Music/menu"));
        // Named like the exit scene by its key only: the file says otherwise.
        Add(MakeScene("Scenes/silent_exit", ""));
        // Add takes the key from the id, so the two can differ only when the id is changed after
        // the scene is in the map.
        scenes_["Scenes/silent_exit"].id = "Scenes/elsewhere";
    }
    void Add(Scene scene) {
        // The key is copied out first, so it does not depend on a scene that is being moved from.
        const std::string id = scene.id;
        scenes_[id] = std::move(scene);
    }
    Scene& operator[](const std::string& id) { return scenes_[id]; }
    // The function returned holds a pointer to this Game and hands out pointers into its map, so
    // the Game must outlive both. Adding other scenes leaves those pointers valid, since a
    // std::map does not move its elements. An unknown id gives nullptr, not an empty scene.
    SceneLookup Lookup() const {
        return [this](const std::string& id) -> const Scene* {
            const auto scene = scenes_.find(id);
            return scene == scenes_.end() ? nullptr : &scene->second;
        };
    }

private:
    std::map<std::string, Scene> scenes_;
};

// Sets the scene alone and leaves the rest at PlayStep's defaults: this is what an input without
// effect must equal.
PlayStep Stay(const std::string& scene) {
    PlayStep step;
    step.scene = scene;
    return step;
}

// A left of nullopt means that no scene is recorded, as when Escape leaves the pause scene. That
// differs from an empty string, which records an empty id. An empty stop or start means that no
// track is stopped or started. The default flags fit an ordinary move, which prepares the new
// scene and does not close.
PlayStep Move(const std::string& scene, std::optional<std::string> left, std::string stop,
              std::string start, bool initialize = true, bool close = false) {
    PlayStep step;
    step.moved = true;
    step.scene = scene;
    step.left = std::move(left);
    step.stop = std::move(stop);
    step.start = std::move(start);
    step.initialize = initialize;
    step.close = close;
    return step;
}

}  // namespace

// How a failing case shows a step.
static void PrintTo(const PlayStep& step, std::ostream* out) {
    *out << "{moved " << step.moved << ", scene " << step.scene << ", left "
         << (step.left ? *step.left : "-") << ", stop '" << step.stop << "', close " << step.close
         << ", initialize " << step.initialize << ", start '" << step.start << "'}";
}

TEST(Navigation, OneInputTable) {
    // One const game serves all cases: each brings its own state of scene, history and track
    // playing, so no case depends on another. The track is given apart from the scene because it
    // may not be the scene's own. With Music/pause playing in Scenes/a, click 0 has to stop
    // Music/pause, not Music/menu.
    const Game game;
    const PlayInput escape = PlayInput::Escape();
    auto click = [](std::size_t b) { return PlayInput::Click(b); };
    const struct {
        const char* name;
        PlayState state;
        PlayInput input;
        PlayStep expected;
    } cases[] = {
        {"escape on the main menu does nothing",
         {kStartScene, {}, "Music/menu"},
         escape,
         Stay(kStartScene)},
        {"escape elsewhere opens the pause scene and its track",
         {"Scenes/b", {kStartScene}, "Music/b"},
         escape,
         Move(kPauseScene, "Scenes/b", "Music/b", "Music/pause")},
        {"escape in the pause scene goes back as it was",
         {kPauseScene, {kStartScene, "Scenes/b"}, "Music/pause"},
         escape,
         Move("Scenes/b", std::nullopt, "", "", false)},
        {"escape in the pause scene with no history stays",
         {kPauseScene, {}, "Music/pause"},
         escape,
         Stay(kPauseScene)},
        {"a click on no button does nothing",
         {"Scenes/a", {}, "Music/menu"},
         PlayInput::Click(std::nullopt),
         Stay("Scenes/a")},
        {"a click on a button the scene lacks does nothing",
         {"Scenes/a", {}, "Music/menu"},
         click(7),
         Stay("Scenes/a")},
        {"the same track plays on",
         {kStartScene, {}, "Music/menu"},
         click(0),
         Move("Scenes/a", kStartScene, "", "")},
        {"another track replaces the one playing",
         {"Scenes/a", {kStartScene}, "Music/menu"},
         click(0),
         Move("Scenes/b", "Scenes/a", "Music/menu", "Music/b")},
        {"a silent scene stops the track",
         {"Scenes/b", {}, "Music/b"},
         click(1),
         Move("Scenes/c", "Scenes/b", "Music/b", "")},
        {"RESUME with nothing left yet does nothing",
         {kStartScene, {}, "Music/menu"},
         click(1),
         Stay(kStartScene)},
        {"RESUME goes back to the scene left last and records this one",
         {"Scenes/b", {kStartScene, "Scenes/a"}, "Music/b"},
         click(0),
         Move("Scenes/a", "Scenes/b", "Music/b", "Music/menu")},
        {"the exit scene closes instead of starting its track",
         {kStartScene, {}, "Music/b"},
         click(2),
         Move(kExitScene, kStartScene, "Music/b", "", false, true)},
        {"the exit scene keeps a track it shares",
         {kStartScene, {}, "Music/menu"},
         click(2),
         Move(kExitScene, kStartScene, "", "", false, true)},
        {"only a scene whose file says so is the exit",
         {"Scenes/c", {}, ""},
         click(1),
         Move("Scenes/silent_exit", "Scenes/c", "", "")},
        {"a button to its own scene records it and prepares it again",
         {"Scenes/a", {}, "Music/menu"},
         click(1),
         Move("Scenes/a", "Scenes/a", "", "")},
        {"an unknown target is an empty, silent scene",
         {"Scenes/a", {}, "Music/menu"},
         click(2),
         Move("Scenes/typo", "Scenes/a", "Music/menu", "")},
        {"in an unknown scene Escape records its empty id",
         {"Scenes/typo", {}, ""},
         escape,
         Move(kPauseScene, "", "", "Music/pause")},
        {"the track playing stops, not the scene's own",
         {"Scenes/a", {kStartScene, "Scenes/a"}, "Music/pause"},
         click(0),
         Move("Scenes/b", "Scenes/a", "Music/pause", "Music/b")},
        {"a scene's track starts when another was playing in its place",
         {"Scenes/b", {}, "Music/pause"},
         click(2),
         Move("Scenes/a", "Scenes/b", "Music/pause", "Music/menu")},
        {"a scene's track starts after a silent pause",
         {"Scenes/b", {}, ""},
         click(2),
         Move("Scenes/a", "Scenes/b", "", "Music/menu")},
        {"close closes, whatever the scene",
         {"Scenes/b", {}, "Music/b"},
         PlayInput::Close(),
         [] {
             // Stay has no parameter for close, so the expected step is built in a lambda that is
             // called on the spot.
             PlayStep step = Stay("Scenes/b");
             step.close = true;
             return step;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Navigate(c.state, game.Lookup(), c.input), c.expected) << c.name;
    }
}

TEST(Navigation, StartsOnTheMainMenuWithItsTrack) {
    Game game;
    // Nothing was left and nothing was playing, so left and stop are empty, and initialize is
    // false, unlike in an ordinary move.
    EXPECT_EQ(StartStep(game.Lookup()), Move(kStartScene, std::nullopt, "", "Music/menu", false));
    // With a lookup that finds nothing, the first step still goes to the start scene, but has no
    // track to start.
    const SceneLookup nothing = [](const std::string&) -> const Scene* { return nullptr; };
    EXPECT_EQ(StartStep(nothing), Move(kStartScene, std::nullopt, "", "", false));
}

TEST(Navigation, ApplyRecordsTheSceneLeftAndTheTrackPlaying) {
    PlayState state{"Scenes/a", {kStartScene}, "Music/menu"};
    // The scene left goes to the end of the history: {start} becomes {start, Scenes/a}.
    Apply(Move("Scenes/b", "Scenes/a", "Music/menu", "Music/b"), state);
    EXPECT_EQ(state.scene, "Scenes/b");
    EXPECT_EQ(state.history, (SceneHistory{kStartScene, "Scenes/a"}));
    EXPECT_EQ(state.track, "Music/b");
    // A step that stops a track and starts none must leave the track empty, not keep the old name.
    Apply(Move("Scenes/c", "Scenes/b", "Music/b", ""), state);
    EXPECT_EQ(state.track, "");
    // A step that did not move records nothing, so the history keeps its three entries: start,
    // Scenes/a and Scenes/b.
    Apply(Stay("Scenes/c"), state);
    EXPECT_EQ(state.scene, "Scenes/c");
    EXPECT_EQ(state.history.size(), 3u);
}

// Played through the rules as the game plays them, with a speaker that holds what was started
// and not stopped: every input of a long walk leaves at most one track sounding, and it is the
// state's.
TEST(Navigation, NeverTwoTracksAtOnce) {
    Game game;
    const SceneLookup scenes = game.Lookup();
    PlayState state;
    std::set<std::string> sounding;
    // Stops before it starts, so a step naming the same track for both would leave it sounding.
    // Empty names are skipped, or the set would hold an entry for silence.
    auto carry = [&](const PlayStep& step) {
        Apply(step, state);
        if (!step.stop.empty()) {
            sounding.erase(step.stop);
        }
        if (!step.start.empty()) {
            sounding.insert(step.start);
        }
    };
    carry(StartStep(scenes));
    unsigned seed = 7;
    for (int i = 0; i < 2000 && state.scene != kExitScene; ++i) {
        // The fixed first seed makes each run take the same walk, so a failure can be repeated.
        // Unsigned arithmetic wraps around, which is well defined.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps, so they are shifted out. A pick
        // of 4 is Escape, and 0 to 3 become the buttons 0, 1, 2 and 0. With a 32-bit unsigned the
        // first seed is 3429651764, which gives pick 2: the exit button of the start scene.
        const unsigned pick = (seed >> 8) % 5;
        const PlayInput input =
            pick == 4 ? PlayInput::Escape() : PlayInput::Click(std::size_t{pick % 3});
        const PlayStep step = Navigate(state, scenes, input);
        // The step is dropped before carry sees it, so state and speaker stay as they were and the
        // next input acts on the same scene.
        if (step.close) {
            continue;  // stay in the game: the walk is about music
        }
        carry(step);
        ASSERT_LE(sounding.size(), 1u) << "after input " << i << " in " << state.scene;
        // Silence has to agree too: an empty set must go with an empty track.
        EXPECT_EQ(sounding.empty() ? "" : *sounding.begin(), state.track) << state.scene;
    }
}
