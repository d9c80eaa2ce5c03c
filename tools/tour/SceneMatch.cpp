/*
 * Composes scenes in software and scores a screenshot against them. The constructor loads every
 * scene and notes where each picture lies; Rank then runs Compare once per scene and sorts the
 * results. Compare builds the frame for the given mouse position, masks the text, and blends
 * background and sprites at sample points to set against the screenshot's pixels. Pictures come
 * through ImageOf, which decodes on first use into images_, a cache that the const methods also
 * fill, so one matcher should serve one thread at a time.
 */
#include "tools/tour/SceneMatch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "assets/Loaders.hpp"
#include "assets/MediaFiles.hpp"
#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "content/Files.hpp"
#include "content/SceneLoader.hpp"
#include "content/Settings.hpp"
#include "play/DrawList.hpp"
#include "play/Frame.hpp"
#include "play/Hover.hpp"
#include "scenes/FixedNames.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kWindowW = static_cast<int>(kWindowWidth);
constexpr int kWindowH = static_cast<int>(kWindowHeight);
// Per channel: the screenshot may differ from the composition by blending round-off.
constexpr int kTolerance = 10;

// Channels run from 0 to 1; blending stays in floats and is rounded to bytes once, at the
// comparison.
struct Rgb {
    float r, g, b;
};

// The near edges belong to the rectangle and the far ones do not, so sprites that touch never
// share a point. A width or height of zero contains nothing, which also keeps Texel from dividing
// by zero.
bool Inside(const FloatRect& rect, float x, float y) {
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
           y < rect.top + rect.height;
}

// The texel a window coordinate inside bounds samples along one axis: texture coordinates run
// from the rectangle's near edge to its far one, which lies before it when the size is negative
// (a mirrored crop). Edge pixels repeat beyond the image, as the game's unsmoothed texture does.
unsigned Texel(const IntRect& rect, const FloatRect& bounds, float at, unsigned imageSize,
               bool horizontal) {
    const float start = static_cast<float>(horizontal ? rect.left : rect.top);
    const float size = static_cast<float>(horizontal ? rect.width : rect.height);
    const float offset = horizontal ? at - bounds.left : at - bounds.top;
    const float extent = horizontal ? bounds.width : bounds.height;
    // With left 64, width -64 and bounds 64 wide starting at 100, the point 100.5 gives 64 - 0.5 =
    // 63.5, so texel 63: the mirrored crop is read from its right end.
    const float coordinate = start + offset / extent * size;
    const long texel = static_cast<long>(std::floor(coordinate));
    // imageSize must be at least 1, or the upper limit falls below the lower one; Compare skips
    // empty images before calling.
    return static_cast<unsigned>(std::clamp<long>(texel, 0, static_cast<long>(imageSize) - 1));
}

}  // namespace

SceneMatcher::SceneMatcher(const fs::path& assetRoot) {
    // Texts first, as the game does: a text box's size follows its text, mdFile included.
    const Settings settings = DefaultSettings();
    std::unordered_map<std::string, std::string> texts;
    std::unordered_map<std::string, Scene> loaded;
    // Kinds are taken in table order, so LoadScenes sees just the texts that earlier entries have
    // loaded; kText has to come before kScene in kKindFolders.
    for (const KindFolder& kind : kKindFolders) {
        const std::string folder = settings.at(kind.settingsKey);
        switch (kind.kind) {
            case AssetKind::kImage:
                WalkAssetFolder(assetRoot, folder, [&](const AssetId& id, const std::string& path) {
                    if (!IsFolder(path)) {
                        // Just the path is kept here, so a broken picture throws when a scene
                        // first needs it, not during construction.
                        imagePaths_[id] = path;
                    }
                });
                break;
            case AssetKind::kText:
                LoadTexts(texts, assetRoot, folder);
                break;
            case AssetKind::kScene:
                LoadScenes(loaded, assetRoot, folder, texts);
                break;
            case AssetKind::kSound:
            case AssetKind::kMusic:
            case AssetKind::kFont:
                break;  // nothing a picture is composed of: text is left out of the comparison
        }
    }
    // Moving into the ordered map makes iteration go by scene id, which Rank relies on for a
    // repeatable order of ties.
    for (auto& entry : loaded) {
        scenes_.emplace(entry.first, std::move(entry.second));
    }
}

double SceneMatcher::Score::WorstSprite() const {
    double worst = 1.0;
    for (const SpriteScore& s : sprites) {
        // A sprite with no samples holds a score of 0 that was never measured; counting it would
        // report a hidden or fully masked sprite as wrong. With nothing sampled the result is 1.
        if (s.samples > 0) {
            worst = std::min(worst, s.score);
        }
    }
    return worst;
}

// The returned reference stays valid while more pictures are decoded, because an unordered_map
// does not move its elements when it grows. Placed depends on this for its image pointer.
const sf::Image& SceneMatcher::ImageOf(const std::string& textureId) const {
    const auto decoded = images_.find(textureId);
    if (decoded != images_.end()) {
        return decoded->second;
    }
    const auto path = imagePaths_.find(textureId);
    if (path == imagePaths_.end()) {
        return empty_;  // the game shows nothing for an unknown id either
    }
    // As the game decodes it, with its checks.
    const DecodedImage read = DecodeImageFile(path->second, kCommonTextureSize);
    if (read.failure) {
        // Thrown before the cache entry is made, so a failed picture is not remembered as an empty
        // one and a later call tries again.
        throw std::runtime_error("cannot decode " + path->second + ": " + read.failure->detail);
    }
    sf::Image& image = images_[textureId];
    image.create(read.size.x, read.size.y, read.Pixels());
    return image;
}

// The result borrows the sprite and the cached image, so the scene must outlive it.
SceneMatcher::Placed SceneMatcher::Place(const SceneSprite& sprite, const IntRect& rect) const {
    return {&sprite, &ImageOf(sprite.textureId), rect, SpriteBounds(sprite, rect)};
}

// Sizes keep the order of index.textureIds, and an unknown id still gets its 0 by 0 entry;
// dropping it would shift the sizes after it.
std::vector<Vec2u> SceneMatcher::TextureSizes(const SceneIndex& index) const {
    std::vector<Vec2u> sizes;
    for (const std::string& id : index.textureIds) {
        const sf::Vector2u size = ImageOf(id).getSize();
        sizes.push_back({size.x, size.y});
    }
    return sizes;
}

sf::Vector2f SceneMatcher::SpriteCentre(const std::string& sceneId,
                                        const std::string& spriteId) const {
    const auto scene = scenes_.find(sceneId);
    if (scene == scenes_.end()) {
        throw std::runtime_error("no scene " + sceneId);
    }
    const SceneSprite& sprite = FindSprite(spriteId, scene->second.sprites);
    const sf::Vector2u size = ImageOf(sprite.textureId).getSize();
    const FloatRect bounds = SpriteBounds(sprite, ShownRect(sprite, {size.x, size.y}));
    return {bounds.left + bounds.width * 0.5f, bounds.top + bounds.height * 0.5f};
}

SceneMatcher::Score SceneMatcher::Compare(const Scene& scene, const sf::Image& shot,
                                          sf::Vector2i mouse) const {
    // The frame the game draws with the mouse there.
    const SceneIndex index = BuildSceneIndex(scene);
    // Outside the try on purpose of control flow: a picture that does not decode throws out
    // through Rank, while a runtime_error from composing just scores this scene 0.
    const std::vector<Vec2u> sizes = TextureSizes(index);
    const Vec2f point{static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
    DrawList frame;
    try {
        ComposeDrawList(scene, index, HoveredButtons(scene, index, sizes, point), sizes, frame);
    } catch (const std::runtime_error&) {
        return {scene.id, 0.0, {}};  // the game stops on this scene: nothing it shows matches
    }
    std::vector<Placed> visible;
    for (const DrawSprite& drawn : frame.sprites) {
        const Placed placed = Place(scene.sprites[drawn.sprite], drawn.rect);
        // Tested against zero rather than for being positive, since negative sizes are mirrored
        // crops that do get drawn.
        if (placed.rect.width != 0 && placed.rect.height != 0) {  // no area: nothing drawn
            visible.push_back(placed);
        }
    }

    // Where text may be: a box around the anchor sprite's centre sized from the string,
    // generously.
    std::vector<FloatRect> textAreas;
    for (const DrawText& placed : frame.texts) {
        std::size_t lines = 1, longest = 0, current = 0;
        for (char32_t c : placed.text) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else {
                // Tracks the longest line: "ab\nabcd" gives 2 lines and a longest of 4.
                longest = std::max(longest, ++current);
            }
        }
        const float size = static_cast<float>(placed.size);
        // Ten characters on one line at size 20 give a half width of 10 * 20 * 0.32 + 12 = 76 and
        // a half height of 12.4 + 4 + 12 = 28.4. An empty string still masks a small box.
        const float halfW = static_cast<float>(longest) * size * 0.32f + 12.f;
        const float halfH = static_cast<float>(lines) * size * 0.62f + 0.2f * size + 12.f;
        // The anchor is the sprite's centre raised by 5 px; the glyphs sit a little lower.
        const float cx = placed.anchor.x;
        const float cy = placed.anchor.y + 5.f + 0.15f * size;
        textAreas.push_back({cx - halfW, cy - halfH, 2.f * halfW, 2.f * halfH});
    }

    const sf::Image& background = ImageOf(scene.backgroundId);
    const sf::Vector2u bgSize = background.getSize();
    const sf::Vector2u shotSize = shot.getSize();

    Score score;
    score.sceneId = scene.id;
    for (const Placed& p : visible) {
        // score.sprites and spriteHits run parallel to visible; the sampling below uses one index
        // for all three.
        score.sprites.push_back({p.sprite->id, 0.0, 0});
    }
    std::vector<int> spriteHits(visible.size(), 0);
    int samples = 0;
    int hits = 0;
    // Judges one pixel and adds it to the totals. Points outside the window, outside the
    // screenshot or under text are not counted at all, so they neither help nor harm a score.
    auto sample = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kWindowW || y >= kWindowH ||
            static_cast<unsigned>(x) >= shotSize.x || static_cast<unsigned>(y) >= shotSize.y) {
            return;
        }
        // Pixels are sampled at their centres, as a rasteriser does.
        const float cx = static_cast<float>(x) + 0.5f;
        const float cy = static_cast<float>(y) + 0.5f;
        for (const FloatRect& area : textAreas) {
            if (Inside(area, cx, cy)) {
                return;
            }
        }
        // White remains where the background has no picture.
        Rgb out{1.f, 1.f, 1.f};
        if (bgSize.x > 0 && bgSize.y > 0) {
            // Nearest texel of the stretched background: one half as wide as the window is read at
            // 200.5 / 2, so texel 100, for x = 200. The min guards against rounding up to the
            // image's size.
            const sf::Color c = background.getPixel(
                std::min(bgSize.x - 1,
                         static_cast<unsigned>(cx * static_cast<float>(bgSize.x) / kWindowW)),
                std::min(bgSize.y - 1,
                         static_cast<unsigned>(cy * static_cast<float>(bgSize.y) / kWindowH)));
            out = {c.r / 255.f, c.g / 255.f, c.b / 255.f};
        }
        // visible keeps the frame's drawing order, so later sprites cover earlier ones.
        for (const Placed& p : visible) {
            const sf::Vector2u imageSize = p.image->getSize();
            if (!Inside(p.bounds, cx, cy) || imageSize.x == 0 || imageSize.y == 0) {
                continue;
            }
            const sf::Color c = p.image->getPixel(Texel(p.rect, p.bounds, cx, imageSize.x, true),
                                                  Texel(p.rect, p.bounds, cy, imageSize.y, false));
            const float a = c.a / 255.f;
            // Ordinary alpha blending: a channel of 1 at alpha 0.5 over 0.2 gives 0.6.
            out = {c.r / 255.f * a + out.r * (1.f - a), c.g / 255.f * a + out.g * (1.f - a),
                   c.b / 255.f * a + out.b * (1.f - a)};
        }
        const sf::Color seen = shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        // A composed 0.5 rounds to 128, so a seen value from 118 to 138 passes; all three channels
        // must.
        const bool match =
            std::abs(seen.r - static_cast<int>(std::lround(out.r * 255.f))) <= kTolerance &&
            std::abs(seen.g - static_cast<int>(std::lround(out.g * 255.f))) <= kTolerance &&
            std::abs(seen.b - static_cast<int>(std::lround(out.b * 255.f))) <= kTolerance;
        ++samples;
        hits += match ? 1 : 0;
        // The point counts for each sprite whose bounds hold it, even one covered there by
        // another, whichever grid it came from.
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
            // Starts one pixel inside the edge: a sprite at 100 and 10 wide is sampled at 101, 104
            // and 107, and one 2 wide or less gets no fine points. Pixels hit by several grids
            // count each time, so sprites weigh more in the overall score than bare background.
            for (float x = p.bounds.left + 1.f; x < p.bounds.left + p.bounds.width - 1.f;
                 x += 3.f) {
                sample(static_cast<int>(x), static_cast<int>(y));
            }
        }
    }
    // No samples at all means 0, not a division by zero.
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
    // Only the overall score orders the list; equal scores stay in scene id order.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const Score& a, const Score& b) { return a.overall > b.overall; });
    return scores;
}
