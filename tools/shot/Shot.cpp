#include "tools/shot/Shot.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <stdexcept>

#include "assets/Files.hpp"

AppEnvironment ToolEnvironment(const std::filesystem::path& assetsDir) {
    if (!IsFolder(assetsDir.string())) {
        throw std::runtime_error("no asset folder at '" + assetsDir.string() + "'");
    }
    return {assetsDir, nullptr, false};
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
    const sf::Vector2u size = app.window().getSize();
    sf::RenderTexture target;
    if (!target.create(size.x, size.y)) {
        throw std::runtime_error("cannot create a " + std::to_string(size.x) + " x " +
                                 std::to_string(size.y) + " render texture");
    }
    app.DrawScene(target);
    target.display();
    return target.getTexture().copyToImage();
}
