#include "play/Session.hpp"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <utility>

#include "play/Hover.hpp"

namespace {

// Showings are numbered across every session of the process, so that a renderer that has drawn
// for one session never takes another's list for one it has bound.
std::uint64_t NextShowing() {
    static std::atomic<std::uint64_t> count{0};
    return ++count;
}

}  // namespace

Session::Session(SceneLookup scenes, TextureSizeLookup textureSizes)
    : scenes_(std::move(scenes)),
      textureSizes_(std::move(textureSizes)),
      scene_(&FindScene({}, "")) {}

PlayStep Session::Start() {
    const PlayStep step = StartStep(scenes_);
    Enter(step);
    return step;
}

PlayStep Session::StartAt(const std::string& id) {
    const PlayStep step = StartStepAt(id, scenes_);
    Enter(step);
    return step;
}

PlayStep Session::Refresh(bool restartTrack) {
    const PlayStep step = RefreshStep(state_, scenes_, restartTrack);
    Enter(step);
    return step;
}

PlayStep Session::Handle(const Input& input) {
    PlayInput play;
    switch (input.kind) {
        case Input::Kind::kPointerMoved: {
            unseen_ = false;
            std::vector<bool> hover = HoveredButtons(*scene_, index_, sizes_, input.at);
            if (hover != hover_) {
                hover_ = std::move(hover);
                ++version_;
            }
            PlayStep stay;
            stay.scene = state_.scene;
            return stay;
        }
        case Input::Kind::kPointerReleased:
            if (unseen_) {
                // A second click of one pass would act on a scene the player has not seen yet.
                PlayStep stay;
                stay.scene = state_.scene;
                return stay;
            }
            play = PlayInput::Click(ClickedButton(*scene_, index_, sizes_, input.at));
            break;
        case Input::Kind::kEscape:
            play = PlayInput::Escape();
            break;
        case Input::Kind::kClose:
            play = PlayInput::Close();
            break;
    }
    const PlayStep step = Navigate(state_, scenes_, play);
    Enter(step);
    return step;
}

void Session::Enter(const PlayStep& step) {
    Apply(step, state_);
    if (!step.moved) {
        return;
    }
    scene_ = &FindScene(scenes_, state_.scene);
    index_ = BuildSceneIndex(*scene_);
    sizes_.clear();
    for (const std::string& id : index_.textureIds) {
        sizes_.push_back(textureSizes_(id));
    }
    hover_.assign(scene_->buttons.size(), false);
    unseen_ = true;
    showing_ = NextShowing();
    ++version_;
}

void Session::Compose(DrawList& out) const {
    out.showing = 0;
    try {
        ComposeDrawList(*scene_, index_, hover_, sizes_, out);
    } catch (const std::runtime_error& error) {
        // The error names a sprite only; the scene it is missing from leads to the file to mend.
        std::throw_with_nested(std::runtime_error(scene_->id + ": " + error.what()));
    }
    out.showing = showing_;
}
