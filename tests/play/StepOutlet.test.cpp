// The order a step of play is carried out in, through an outlet that records each call: no
// window, no audio device.
#include "play/StepOutlet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each call as one line: "stop Music/a", "close", "prepare", "start Music/b".
class Recorder final : public StepOutlet {
public:
    // The id is kept with the verb, so a restart of one track still shows two distinct entries,
    // "stop Music/b" and "start Music/b".
    void StopTrack(const std::string& id) override { calls.push_back("stop " + id); }
    void CloseWindow() override { calls.push_back("close"); }
    void PrepareScene() override { calls.push_back("prepare"); }
    void StartTrack(const std::string& id) override { calls.push_back("start " + id); }

    // Grows in order of arrival and is compared whole, so a missing, extra or swapped call fails a
    // case.
    std::vector<std::string> calls;
};

// Builds a step from its effects alone; an empty stop or start means no track to stop or start.
PlayStep Step(std::string stop, bool close, bool initialize, std::string start) {
    PlayStep step;
    // Has to be worked out before stop and start are moved from below, as their emptiness counts
    // here. Step("", false, true, "") gives true through initialize; with no effect at all it
    // gives false.
    step.moved = close || initialize || !stop.empty() || !start.empty();
    // Neither scene id shows up in an expected call, since PrepareScene takes no argument.
    step.scene = "Scenes/next";
    step.left = "Scenes/here";
    step.stop = std::move(stop);
    step.close = close;
    step.initialize = initialize;
    step.start = std::move(start);
    return step;
}

}  // namespace

TEST(StepOutlet, CarriesAStepOutInTheRulesOrder) {
    const struct {
        const char* name;
        PlayStep step;
        std::vector<std::string> calls;
    } cases[] = {
        {"a step that stays does nothing", Step("", false, false, ""), {}},
        {"the return from the pause scene moves and does nothing else",
         [] {
             // Built by hand because Step would derive moved as false from a step without effects;
             // here moved is true and still no call may follow.
             PlayStep step;
             step.moved = true;
             step.scene = "Scenes/b";
             return step;
         }(),
         {}},
        {"the game's start starts its track",
         Step("", false, false, "Music/menu"),
         {"start Music/menu"}},
        {"a tool's start prepares the scene, then starts its track",
         Step("", false, true, "Music/menu"),
         {"prepare", "start Music/menu"}},
        {"a move to a scene of the same track only prepares it",
         Step("", false, true, ""),
         {"prepare"}},
        {"a move to another track stops the old one, prepares, then starts the new one",
         Step("Music/menu", false, true, "Music/b"),
         {"stop Music/menu", "prepare", "start Music/b"}},
        {"a move to a silent scene stops the track before preparing",
         Step("Music/b", false, true, ""),
         {"stop Music/b", "prepare"}},
        {"a restarted track is stopped before it starts again",
         Step("Music/b", false, true, "Music/b"),
         {"stop Music/b", "prepare", "start Music/b"}},
        {"the exit scene stops the track, then closes",
         Step("Music/b", true, false, ""),
         {"stop Music/b", "close"}},
        {"a close request only closes", Step("", true, false, ""), {"close"}},
        {"every effect at once, each in its place",
         Step("Music/a", true, true, "Music/b"),
         {"stop Music/a", "close", "prepare", "start Music/b"}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps earlier calls out of the comparison.
        Recorder recorder;
        CarryOut(c.step, recorder);
        // EXPECT_EQ lets the remaining cases run after a mismatch, and the name tells which one
        // failed.
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
    }
}
