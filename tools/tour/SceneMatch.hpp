#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "scenes/Geometry.hpp"
#include "scenes/Scene.hpp"

// Tells which scene a screenshot of the game shows, without OpenGL: every scene of an asset
// tree is composed in software from its files by the game's own rules (background stretched to
// the window, the frame's sprites in order, the hover state the mouse position gives) and
// compared with the screenshot at sample points away from text. Text is not composed; the area a
// text box may cover is left out.
class SceneMatcher {
public:
    // Reads every scene under assetRoot; pictures are decoded when first needed. Throws on a
    // scene file that does not load, or later on a picture that does not decode.
    explicit SceneMatcher(const std::filesystem::path& assetRoot);

    struct SpriteScore {
        std::string id;
        double score = 0.0;  // fraction of its sample points that match
        int samples = 0;
    };
    struct Score {
        std::string sceneId;
        double overall = 0.0;              // fraction of all sample points that match
        std::vector<SpriteScore> sprites;  // each visible sprite's own region
        double WorstSprite() const;
    };

    // How well shot matches each scene, best first.
    std::vector<Score> Rank(const sf::Image& shot, sf::Vector2i mouse) const;

    // On-screen centre of the first sprite with spriteId in the scene; throws when absent.
    sf::Vector2f SpriteCentre(const std::string& sceneId, const std::string& spriteId) const;

    const std::map<std::string, Scene>& Scenes() const { return scenes_; }

private:
    struct Placed {
        const SceneSprite* sprite;
        const sf::Image* image;
        IntRect rect;      // texels shown; negative sizes mirror
        FloatRect bounds;  // on screen
    };
    Placed Place(const SceneSprite& sprite, const IntRect& rect) const;
    // The size of each image index.textureIds names, as the game measures them.
    std::vector<Vec2u> TextureSizes(const SceneIndex& index) const;
    Score Compare(const Scene& scene, const sf::Image& shot, sf::Vector2i mouse) const;
    const sf::Image& ImageOf(const std::string& textureId) const;

    std::map<std::string, Scene> scenes_;
    std::unordered_map<std::string, std::string> imagePaths_;    // texture id -> file
    mutable std::unordered_map<std::string, sf::Image> images_;  // decoded so far
    sf::Image empty_;
};
