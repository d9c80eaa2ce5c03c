// The desktop icon: the bundled game's own night, or the centre of another game's picture.
#include "tools/make_assets/Icon.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/MediaFiles.hpp"
#include "tools/make_assets/Canvas.hpp"
#include "tools/make_assets/Scenery.hpp"

namespace {

constexpr int kSize = 256;
constexpr float kCorner = 40.f;

// Rounded square of the whole icon: desktops show icons on any backdrop, so the corners are
// cut out rather than painted.
float OutlineSdf(float x, float y) {
    const float half = static_cast<float>(kSize) * 0.5f;
    return RoundedBoxSdf(x, y, half, half, half - 2.f, half - 2.f, kCorner);
}

// Keeps the picture inside the outline and clears it outside, with a one-pixel ramp at the edge
// so that the corners stay smooth.
void SaveRounded(const Canvas& picture, const std::filesystem::path& out) {
    Canvas icon(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float coverage = Clamp01(
                0.5f - OutlineSdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            icon.Set(x, y, picture.ColourAt(x, y), picture.AlphaAt(x, y) * coverage);
        }
    }
    icon.Save(out.string());
}

}  // namespace

void MakeIcon(const std::filesystem::path& out) {
    Canvas c(kSize, kSize);
    SkyGradient(
        c,
        {{0.f, Hex(0x070a18)}, {0.5f, Hex(0x1b2447)}, {0.8f, Hex(0x3b3a66)}, {1.f, Hex(0x453a5e)}});
    Stars(c, 101, 60, 150.f, 0.9f);
    Moon(c, 178.f, 70.f, 34.f, 0.8f);
    const Skyline far = Ridge(kSize, 188.f, 14.f, 120.f, 13);
    FillGround(c, far, Hex(0x2e3052), Hex(0x24264a), Hex(0x8a7fa8), 0.2f);
    MistBand(c, 192.f, 14.f, 0.55f, Hex(0x9d93b5), 17, 80.f);
    StandingStone(c, 100.f, 226.f, 46.f, 150.f, -3.f, Hex(0x1e2531), Hex(0x66738a), 510);
    const Skyline near = Ridge(kSize, 236.f, 10.f, 90.f, 19);
    FillGround(c, near, Hex(0x141730), Hex(0x0a0c1a), Hex(0x56608a), 0.45f);
    MistBand(c, 236.f, 16.f, 0.4f, Hex(0x6f6a8c), 23, 80.f);
    Vignette(c, 0.5f);
    SaveRounded(c, out);
}

void MakeIconFrom(const std::filesystem::path& picture, const std::filesystem::path& out) {
    // With the game's checks: a picture that cannot be a texture costs only its header.
    const DecodedImage image = DecodeImageFile(picture.string(), kCommonTextureSize);
    if (image.failure) {
        throw std::runtime_error(
            "cannot read " + picture.string() +
            (image.failure->detail.empty() ? "" : ": " + image.failure->detail));
    }
    const sf::Vector2u size = image.size;
    const unsigned side = std::min(size.x, size.y);
    if (side == 0) {
        throw std::runtime_error(picture.string() + " is empty");
    }
    const unsigned left = (size.x - side) / 2;
    const unsigned top = (size.y - side) / 2;
    // Each icon pixel averages the source pixels it covers, so large pictures shrink smoothly.
    Canvas c(kSize, kSize);
    const float step = static_cast<float>(side) / static_cast<float>(kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const auto x0 = static_cast<unsigned>(static_cast<float>(x) * step);
            const auto y0 = static_cast<unsigned>(static_cast<float>(y) * step);
            const unsigned x1 =
                std::max(x0 + 1, static_cast<unsigned>(static_cast<float>(x + 1) * step));
            const unsigned y1 =
                std::max(y0 + 1, static_cast<unsigned>(static_cast<float>(y + 1) * step));
            float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
            for (unsigned sy = y0; sy < y1; ++sy) {
                for (unsigned sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p =
                        image.Pixels() + (std::size_t{top + sy} * size.x + left + sx) * 4;
                    const float alpha = static_cast<float>(p[3]) / 255.f;
                    r += static_cast<float>(p[0]) / 255.f * alpha;
                    g += static_cast<float>(p[1]) / 255.f * alpha;
                    b += static_cast<float>(p[2]) / 255.f * alpha;
                    a += alpha;
                }
            }
            const auto count = static_cast<float>((x1 - x0) * (y1 - y0));
            if (a > 0.f) {
                c.Set(x, y, Rgb{r / a, g / a, b / a}, a / count);
            }
        }
    }
    SaveRounded(c, out);
}
