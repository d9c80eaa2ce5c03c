/*
 * Loads an asset tree once and draws any number of its scenes, one after another, into images. The
 * store feeds both the session, which composes a scene into a list of things to draw, and the
 * renderer, which draws that list into an off-screen texture. The session and the list are reused
 * from one picture to the next.
 */
#include "tools/shot/Shot.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <stdexcept>

#include "app/StoreLookup.hpp"
#include "content/Files.hpp"
#include "content/Settings.hpp"
#include "scenes/FixedNames.hpp"

namespace {

const std::filesystem::path& ExistingFolder(const std::filesystem::path& folder) {
    if (!IsFolder(PathString(folder))) {
        throw std::runtime_error("no asset folder at '" + PathString(folder) + "'");
    }
    return folder;
}

}  // namespace

SceneShots::SceneShots(const std::filesystem::path& assetsDir)
    : session_(ScenesOf(store_), TextureSizesOf(store_)), renderer_(store_) {
    store_.LoadAll(ExistingFolder(assetsDir), DefaultSettings(), AssetStore::Audio::kWalkOnly);
}

bool SceneShots::HasScene(const std::string& id) const {
    // A scene read from a file carries its id.
    auto scene = store_.scenes.find(id);
    // The second test drops an entry stored under a key other than its own id; SceneIds lists by
    // the same rule.
    return scene != store_.scenes.end() && scene->second.id == id;
}

std::vector<std::string> SceneShots::SceneIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, scene] : store_.scenes) {
        if (scene.id == id) {
            ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

sf::Image SceneShots::Draw(const std::string& sceneId, const std::optional<Vec2i>& mouse) {
    session_.StartAt(sceneId);  // what it says of the music is for a player with audio
    if (mouse) {
        session_.Handle(
            Input::PointerMoved({static_cast<float>(mouse->x), static_cast<float>(mouse->y)}));
    }
    session_.Compose(frame_);
    sf::RenderTexture target;
    if (!target.create(kWindowWidth, kWindowHeight)) {
        throw std::runtime_error("cannot create a " + std::to_string(kWindowWidth) + " x " +
                                 std::to_string(kWindowHeight) + " render texture");
    }
    renderer_.Draw(frame_, target);
    // SFML needs display() before the texture is read, or the picture may be incomplete.
    target.display();
    return target.getTexture().copyToImage();
}
