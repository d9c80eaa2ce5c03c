#include "tools/shot/Shot.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "assets/Files.hpp"

namespace fs = std::filesystem;

namespace {

constexpr char kProgramName[] = "vaelmoor-shot";

}  // namespace

GameRoot::GameRoot(const fs::path& assetsDir) {
    if (!IsFolder(assetsDir.string())) {
        throw std::runtime_error("no asset folder at '" + assetsDir.string() + "'");
    }
    const fs::path folder = fs::weakly_canonical(fs::absolute(assetsDir));
    if (folder.filename() == "Assets") {
        execLocation_ = folder.parent_path() / kProgramName;
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "vaelmoor-shot-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder for a link to " + folder.string());
    }
    linkFolder_ = pattern;
    fs::create_directory_symlink(folder, linkFolder_ / "Assets");
    execLocation_ = linkFolder_ / kProgramName;
}

GameRoot::~GameRoot() {
    if (!linkFolder_.empty()) {
        std::error_code ignored;
        fs::remove(linkFolder_ / "Assets", ignored);  // the link, not what it leads to
        fs::remove(linkFolder_, ignored);
    }
}

Settings GameRoot::GameSettings() const {
    Settings settings = DefaultSettings();
    settings["ExecLocation"] = execLocation_.string();
    return settings;
}

bool HasScene(const AssetStore& assets, const std::string& id) {
    // A scene read from a file carries its id; one made by a lookup has none.
    auto scene = assets.scenes.find(id);
    return scene != assets.scenes.end() && scene->second.id == id;
}

std::vector<std::string> SceneIds(const AssetStore& assets) {
    std::vector<std::string> ids;
    for (const auto& [id, scene] : assets.scenes) {
        if (scene.id == id) {
            ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

sf::Image DrawSceneImage(Application& app, const std::string& sceneId,
                         const std::optional<sf::Vector2i>& mouse) {
    app.ShowScene(sceneId);
    if (mouse) {
        app.UpdateHover(*mouse);
    }
    const sf::Vector2u size = app.window.getSize();
    sf::RenderTexture target;
    if (!target.create(size.x, size.y)) {
        throw std::runtime_error("cannot create a " + std::to_string(size.x) + " x " +
                                 std::to_string(size.y) + " render texture");
    }
    app.DrawScene(target);
    target.display();
    return target.getTexture().copyToImage();
}
