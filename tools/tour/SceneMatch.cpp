#include "tools/tour/SceneMatch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "assets/AssetWalk.hpp"
#include "assets/Files.hpp"
#include "scenes/SceneLoader.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kWindowW = 1280;
constexpr int kWindowH = 720;
// Per channel: the screenshot may differ from the composition by blending round-off.
constexpr int kTolerance = 10;

struct Rgb {
    float r, g, b;
};

bool Inside(const sf::FloatRect& rect, float x, float y) {
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
           y < rect.top + rect.height;
}

}  // namespace

SceneMatcher::SceneMatcher(const fs::path& assetRoot) {
    // Texts first, as the game does: a text box's size follows its text, mdFile included.
    std::unordered_map<std::string, std::string> texts;
    WalkAssetFolder(assetRoot, "Text/", [&](const AssetId& id, const std::string& path) {
        std::ifstream file;
        if (OpenTextFile(file, path)) {
            texts[id] = ReadWholeText(file);
        }
    });
    std::unordered_map<std::string, Scene> loaded;
    LoadScenes(loaded, assetRoot, "Scenes/", texts);
    for (auto& entry : loaded) {
        scenes_.emplace(entry.first, std::move(entry.second));
    }
    for (const char* kind : {"Sprites/", "Backgrounds/"}) {
        WalkAssetFolder(assetRoot, kind, [&](const AssetId& id, const std::string& path) {
            if (!IsFolder(path)) {
                imagePaths_[id] = path;
            }
        });
    }
}

double SceneMatcher::Score::WorstSprite() const {
    double worst = 1.0;
    for (const SpriteScore& s : sprites) {
        if (s.samples > 0) {
            worst = std::min(worst, s.score);
        }
    }
    return worst;
}

const sf::Image& SceneMatcher::ImageOf(const std::string& textureId) const {
    const auto decoded = images_.find(textureId);
    if (decoded != images_.end()) {
        return decoded->second;
    }
    const auto path = imagePaths_.find(textureId);
    if (path == imagePaths_.end()) {
        return empty_;  // the game shows nothing for an unknown id either
    }
    sf::Image& image = images_[textureId];
    if (!image.loadFromFile(path->second)) {
        throw std::runtime_error("cannot decode " + path->second);
    }
    return image;
}

SceneMatcher::Placed SceneMatcher::Place(const SceneSprite& sprite) const {
    Placed placed{&sprite, &ImageOf(sprite.textureId), sprite.sprite.getTextureRect(), {}};
    const sf::Vector2u size = placed.image->getSize();
    // No crop (or an empty one): the game shows the whole texture.
    if (placed.rect.width == 0 || placed.rect.height == 0) {
        placed.rect = sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    }
    const sf::Vector2f position = sprite.sprite.getPosition();
    const sf::Vector2f scale = sprite.sprite.getScale();
    placed.bounds =
        sf::FloatRect(position.x, position.y, static_cast<float>(placed.rect.width) * scale.x,
                      static_cast<float>(placed.rect.height) * scale.y);
    return placed;
}

sf::Vector2f SceneMatcher::SpriteCentre(const std::string& sceneId,
                                        const std::string& spriteId) const {
    const auto scene = scenes_.find(sceneId);
    if (scene == scenes_.end()) {
        throw std::runtime_error("no scene " + sceneId);
    }
    const Placed placed = Place(FindSprite(spriteId, scene->second.sprites));
    return {placed.bounds.left + placed.bounds.width * 0.5f,
            placed.bounds.top + placed.bounds.height * 0.5f};
}

SceneMatcher::Score SceneMatcher::Compare(const Scene& original, const sf::Image& shot,
                                          sf::Vector2i mouse) const {
    // Hover as the game computes it: a button's sprite bounds contain the mouse.
    Scene scene = original;
    const sf::Vector2f point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    for (SceneButton& button : scene.buttons) {
        const auto& sprites = scene.sprites;
        const auto found = std::find_if(sprites.begin(), sprites.end(), [&](const SceneSprite& s) {
            return s.id == button.spriteId;
        });
        button.hovered = found != sprites.end() && Inside(Place(*found).bounds, point.x, point.y);
    }
    std::vector<Placed> visible;
    for (const std::string& id : scene.VisibleSpriteIds()) {
        visible.push_back(Place(FindSprite(id, original.sprites)));
    }

    // Where text may be: a box around the anchor's centre sized from the string, generously.
    std::vector<sf::FloatRect> textAreas;
    for (const SceneTextBox& box : scene.textboxes) {
        const auto& sprites = original.sprites;
        const auto anchor = std::find_if(sprites.begin(), sprites.end(), [&](const SceneSprite& s) {
            return s.id == box.spriteId;
        });
        if (anchor == sprites.end()) {
            continue;
        }
        const sf::FloatRect b = Place(*anchor).bounds;
        const sf::String text = box.text.getString();
        std::size_t lines = 1, longest = 0, current = 0;
        for (sf::Uint32 c : text) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else {
                longest = std::max(longest, ++current);
            }
        }
        const float size = static_cast<float>(box.text.getCharacterSize());
        const float halfW = static_cast<float>(longest) * size * 0.32f + 12.f;
        const float halfH = static_cast<float>(lines) * size * 0.62f + 0.2f * size + 12.f;
        const float cx = b.left + b.width * 0.5f;
        const float cy = b.top + b.height * 0.5f + 0.15f * size;
        textAreas.emplace_back(cx - halfW, cy - halfH, 2.f * halfW, 2.f * halfH);
    }

    const sf::Image& background = ImageOf(scene.backgroundId);
    const sf::Vector2u bgSize = background.getSize();
    const sf::Vector2u shotSize = shot.getSize();

    Score score;
    score.sceneId = scene.id;
    for (const Placed& p : visible) {
        score.sprites.push_back({p.sprite->id, 0.0, 0});
    }
    std::vector<int> spriteHits(visible.size(), 0);
    int samples = 0;
    int hits = 0;
    auto sample = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kWindowW || y >= kWindowH ||
            static_cast<unsigned>(x) >= shotSize.x || static_cast<unsigned>(y) >= shotSize.y) {
            return;
        }
        const float cx = static_cast<float>(x) + 0.5f;
        const float cy = static_cast<float>(y) + 0.5f;
        for (const sf::FloatRect& area : textAreas) {
            if (Inside(area, cx, cy)) {
                return;
            }
        }
        Rgb out{1.f, 1.f, 1.f};
        if (bgSize.x > 0 && bgSize.y > 0) {
            const sf::Color c = background.getPixel(
                std::min(bgSize.x - 1,
                         static_cast<unsigned>(cx * static_cast<float>(bgSize.x) / kWindowW)),
                std::min(bgSize.y - 1,
                         static_cast<unsigned>(cy * static_cast<float>(bgSize.y) / kWindowH)));
            out = {c.r / 255.f, c.g / 255.f, c.b / 255.f};
        }
        for (const Placed& p : visible) {
            if (!Inside(p.bounds, cx, cy) || p.image->getSize().x == 0) {
                continue;
            }
            const float scaleX = p.bounds.width / static_cast<float>(p.rect.width);
            const float scaleY = p.bounds.height / static_cast<float>(p.rect.height);
            const int u = std::clamp(p.rect.left + static_cast<int>((cx - p.bounds.left) / scaleX),
                                     p.rect.left, p.rect.left + p.rect.width - 1);
            const int v = std::clamp(p.rect.top + static_cast<int>((cy - p.bounds.top) / scaleY),
                                     p.rect.top, p.rect.top + p.rect.height - 1);
            const sf::Color c =
                p.image->getPixel(static_cast<unsigned>(u), static_cast<unsigned>(v));
            const float a = c.a / 255.f;
            out = {c.r / 255.f * a + out.r * (1.f - a), c.g / 255.f * a + out.g * (1.f - a),
                   c.b / 255.f * a + out.b * (1.f - a)};
        }
        const sf::Color seen = shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        const bool match =
            std::abs(seen.r - static_cast<int>(std::lround(out.r * 255.f))) <= kTolerance &&
            std::abs(seen.g - static_cast<int>(std::lround(out.g * 255.f))) <= kTolerance &&
            std::abs(seen.b - static_cast<int>(std::lround(out.b * 255.f))) <= kTolerance;
        ++samples;
        hits += match ? 1 : 0;
        for (std::size_t i = 0; i < visible.size(); ++i) {
            if (Inside(visible[i].bounds, cx, cy)) {
                ++score.sprites[i].samples;
                spriteHits[i] += match ? 1 : 0;
            }
        }
    };
    // A coarse grid over the window, and a fine one over each sprite, so that a wrong sprite
    // (a missing hover look, a wrong crop) shows even when it is small.
    for (int y = 4; y < kWindowH; y += 8) {
        for (int x = 4; x < kWindowW; x += 8) {
            sample(x, y);
        }
    }
    for (const Placed& p : visible) {
        for (float y = p.bounds.top + 1.f; y < p.bounds.top + p.bounds.height - 1.f; y += 3.f) {
            for (float x = p.bounds.left + 1.f; x < p.bounds.left + p.bounds.width - 1.f;
                 x += 3.f) {
                sample(static_cast<int>(x), static_cast<int>(y));
            }
        }
    }
    score.overall = samples > 0 ? static_cast<double>(hits) / samples : 0.0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        SpriteScore& s = score.sprites[i];
        s.score = s.samples > 0 ? static_cast<double>(spriteHits[i]) / s.samples : 0.0;
    }
    return score;
}

std::vector<SceneMatcher::Score> SceneMatcher::Rank(const sf::Image& shot,
                                                    sf::Vector2i mouse) const {
    std::vector<Score> scores;
    for (const auto& entry : scenes_) {
        scores.push_back(Compare(entry.second, shot, mouse));
    }
    std::stable_sort(scores.begin(), scores.end(),
                     [](const Score& a, const Score& b) { return a.overall > b.overall; });
    return scores;
}
