// The full-window pictures behind the scenes, 1280 x 720, drawn so that the game shows them
// one texel per pixel.
#include <algorithm>
#include <cmath>

#include "tools/make_assets/Canvas.hpp"
#include "tools/make_assets/Pictures.hpp"
#include "tools/make_assets/Scenery.hpp"

namespace fs = std::filesystem;

namespace {

// Scenes write most positions as plain pixel numbers for this size, such as 640 for the middle
// column, so changing these two constants alone would leave the scenery out of place.
constexpr int kW = 1280;
constexpr int kH = 720;

// Rounds towards minus infinity, so -0.5 gives -1 where a bare cast would give 0. Used for the
// left and top edges of fill boxes, with Ceil for the right and bottom ones, so that a box grows
// outwards and does not cut a shape.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

int Ceil(float v) {
    return static_cast<int>(std::ceil(v));
}

// Skyline of the ground under a column, clamped to the picture.
float At(const Skyline& s, float x) {
    // The column is cut to a whole number first and clamped afterwards, so x = 1300 reads column
    // 1279. The skyline must hold at least kW entries. y grows downwards, so adding to the result
    // means below the crest.
    return s[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, kW - 1))];
}

// Gives a point on the curve between b and c: t = 0 yields b and t = 1 yields c. The outer points
// a and d only set the direction in which the curve leaves b and reaches c.
Vec2 CatmullRom(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    auto blend = [&](float p0, float p1, float p2, float p3) {
        // For evenly spaced values 0, 10, 20, 30 and t = 0.5 the square and cube terms vanish,
        // leaving 0.5 * (20 + 10) = 15, halfway between the inner two.
        return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                       (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
    };
    return {blend(a.x, b.x, c.x, d.x), blend(a.y, b.y, c.y, d.y)};
}

// A path of packed earth through the given points (nearest first) with soft sides. Its
// half-width is spread times the height above the horizon, as perspective would have it.
void Track(Canvas& canvas, const std::vector<Vec2>& points, float horizonY, float spread,
           Rgb colour, float opacity) {
    // The curve is first flattened into short straight pieces, which the distance test below can
    // handle. points must not be empty, because its last element is read after the loop.
    std::vector<Vec2> line;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The first and last pieces have no outer neighbour, so the end point itself is used
        // twice. This keeps the index in range and still makes the path start and finish exactly
        // on the given points.
        const Vec2 a = points[i == 0 ? 0 : i - 1];
        const Vec2 d = points[std::min(points.size() - 1, i + 2)];
        // Samples run from 0 to 23/24 and leave out t = 1, which is the first sample of the next
        // piece. Adding it here would repeat a point and make a piece of zero length, whose
        // squared length is a divisor below. Six points give 5 * 24 + 1 = 121 samples.
        for (int s = 0; s < 24; ++s) {
            line.push_back(
                CatmullRom(a, points[i], points[i + 1], d, static_cast<float>(s) / 24.f));
        }
    }
    line.push_back(points.back());
    std::vector<float> half(line.size());
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // With a horizon at 518 and a spread of 0.3, a point at y = 628 gets a half-width of 33.
        // Points near or above the horizon would come out tiny or negative, so 1.5 is the least
        // width kept.
        half[i] = std::max(1.5f, (line[i].y - horizonY) * spread);
        x0 = std::min(x0, line[i].x - half[i]);
        x1 = std::max(x1, line[i].x + half[i]);
        y0 = std::min(y0, line[i].y - half[i]);
        y1 = std::max(y1, line[i].y + half[i]);
    }
    // Width of the soft edge in pixels. The fill box is padded by twice this, 8 pixels on each
    // side, so that the fading rim is not cut off.
    const float soft = 4.f;
    canvas.Fill(
        [&](float px, float py) {
            float best = 1e9f;
            // The smallest distance over the pieces joins them into one shape, so bends and
            // overlaps are not painted twice within a single track.
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const float ex = line[i + 1].x - line[i].x;
                const float ey = line[i + 1].y - line[i].y;
                // Projects the pixel onto the piece and clamps to its ends, which also rounds the
                // joints. Neighbouring samples must differ, or the divisor would be zero.
                const float t =
                    Clamp01(((px - line[i].x) * ex + (py - line[i].y) * ey) / (ex * ex + ey * ey));
                // Distance to the centre line less the half-width at that spot, so it is negative
                // inside the track. The half-width is interpolated along the piece, which lets the
                // sides taper without steps.
                const float d = std::hypot(px - line[i].x - ex * t, py - line[i].y - ey * t) -
                                (half[i] + (half[i + 1] - half[i]) * t);
                best = std::min(best, d);
            }
            // Dividing by 4 makes the value change a quarter as fast per pixel, so the edge is
            // spread over more pixels than that of an undivided distance.
            return best / soft;
        },
        [&](float, float py) {
            // Brightness runs from 0.8 at the far end to 1.05 at the near one. The divisor cannot
            // be zero, since each sample reaches at least 1.5 pixels above and below itself.
            return Scale(colour, 0.8f + 0.25f * Clamp01((py - y0) / (y1 - y0)));
        },
        opacity, Floor(x0 - soft * 2), Floor(y0 - soft * 2), Ceil(x1 + soft * 2),
        Ceil(y1 + soft * 2));
}

// Cuts a slightly smaller disc, moved left and a little up, out of the full one, so the lit part
// is on the right. For r = 78 and offset = 30 the cutting disc reaches 101.76 pixels... to x =
// 681.76 while the moon ends at 718, leaving about 36 pixels at the thickest side.
void Crescent(Canvas& canvas, float cx, float cy, float r, float offset, Rgb colour) {
    canvas.Glow(cx, cy, r * 4.f, Hex(0x8fa3c8), 0.25f);
    canvas.Fill(
        [=](float x, float y) {
            return std::max(CircleSdf(x, y, cx, cy, r),
                            -CircleSdf(x, y, cx - offset, cy - offset * 0.3f, r * 0.92f));
        },
        colour, 1.f, Floor(cx - r - 2), Floor(cy - r - 2), Ceil(cx + r + 2), Ceil(cy + r + 2));
}

void Loading(const fs::path& dir) {
    // Like the other landscapes, this is painted from back to front: sky, far ridge, mist, near
    // ridge. Later calls draw over earlier ones, so moving a line changes what hides what.
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x070a18)},
                    {0.45f, Hex(0x141b36)},
                    {0.72f, Hex(0x2c2c52)},
                    {1.f, Hex(0x453a5e)}});
    Stars(c, 101, 320, 420.f, 0.9f);
    Crescent(c, 640.f, 230.f, 78.f, 30.f, Hex(0xf2ecd4));
    const Skyline far = Ridge(kW, 520.f, 80.f, 420.f, 13);
    FillGround(c, far, Hex(0x2e3052), Hex(0x24264a), Hex(0x8a7fa8), 0.2f);
    MistBand(c, 530.f, 36.f, 0.55f, Hex(0x9d93b5), 17);
    const Skyline near = Ridge(kW, 690.f, 90.f, 330.f, 19);
    FillGround(c, near, Hex(0x141730), Hex(0x0a0c1a), Hex(0x56608a), 0.45f);
    // A lantern far down the path: someone is waiting.
    c.Glow(640.f, At(near, 640.f) + 18.f, 60.f, Hex(0xffb04a), 0.45f);
    // A small bright core on the same centre as the wide faint glow. Both are placed from the near
    // skyline, 18 pixels below its crest, and come after that ground is filled so that it does not
    // cover them.
    c.Glow(640.f, At(near, 640.f) + 18.f, 12.f, Hex(0xffe2a0), 0.9f);
    MistBand(c, 705.f, 40.f, 0.3f, Hex(0x6f6a8c), 23);
    Vignette(c, 0.6f);
    c.Save((dir / "loading.png").string());
}

void MoorNight(const fs::path& dir) {
    Canvas c(kW, kH);
    // The last two stops share a colour, so the sky stops changing at 0.76 of the way and stays
    // even behind the ridges.
    SkyGradient(c, {{0.f, Hex(0x0a0f24)},
                    {0.36f, Hex(0x1b2447)},
                    {0.56f, Hex(0x3b3a66)},
                    {0.68f, Hex(0x7a5c7d)},
                    {0.76f, Hex(0xc08a7c)},
                    {1.f, Hex(0xc08a7c)}});
    Stars(c, 11, 420, 400.f, 1.f);
    Moon(c, 1075.f, 120.f, 38.f, 1.f);
    const Skyline far = Ridge(kW, 510.f, 70.f, 420.f, 3);
    FillGround(c, far, Hex(0x4c4a70), Hex(0x3b3c60), Hex(0xa99ab4), 0.35f);
    for (int i = 0; i < 5; ++i) {
        const float x = 985.f + static_cast<float>(i) * 21.f;
        // (i * 7) % 9 gives 0, 7, 5, 3, 1, so the heights are 16, 23, 21, 19, 17: uneven without a
        // random draw. The foot is set 3 pixels below the crest so that no sky shows under a stone
        // on a slope.
        StandingStone(c, x, At(far, x) + 3.f, 9.f, 16.f + static_cast<float>((i * 7) % 9), 0.f,
                      Hex(0x3c3c5e), Hex(0x5a5878), 200 + static_cast<std::uint64_t>(i));
    }
    MistBand(c, 515.f, 28.f, 0.6f, Hex(0xbba9c2), 5);
    const Skyline mid = Ridge(kW, 600.f, 95.f, 360.f, 5);
    FillGround(c, mid, Hex(0x262b47), Hex(0x1c2039), Hex(0x6d719c), 0.5f);
    WindTree(c, 235.f, At(mid, 235.f) + 4.f, 150.f, Hex(0x1d2139), 31);
    MistBand(c, 610.f, 34.f, 0.45f, Hex(0x8d89a8), 7);
    const Skyline near = Ridge(kW, 705.f, 55.f, 300.f, 9);
    FillGround(c, near, Hex(0x13162b), Hex(0x0b0d1a), Hex(0x4f5781), 0.4f);
    // Takes the same skyline that the ground was filled with, so the grass follows that crest. A
    // change to the ridge has to come before both calls.
    Grass(c, near, Hex(0x0f1226), 41, 700, 18.f);
    MistBand(c, 712.f, 36.f, 0.3f, Hex(0x6c6a8a), 9);
    Vignette(c, 0.5f);
    c.Save((dir / "moor_night.png").string());
}

void MoorMist(const fs::path& dir) {
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x1a2131)},
                    {0.45f, Hex(0x394257)},
                    {0.7f, Hex(0x5b6377)},
                    {1.f, Hex(0x363d4e)}});
    // Two glows on one centre, wide and faint, then small and stronger, make a bright patch in the
    // sky without the outline of a disc.
    c.Glow(300.f, 110.f, 300.f, Hex(0xc3cbdb), 0.22f);
    c.Glow(300.f, 110.f, 60.f, Hex(0xe6ebf3), 0.35f);
    const Skyline far = Ridge(kW, 470.f, 60.f, 380.f, 51);
    FillGround(c, far, Hex(0x4f576b), Hex(0x4a5265), Hex(0x7c8599), 0.08f);
    MistBand(c, 480.f, 45.f, 0.7f, Hex(0x8c93a5), 53);
    const Skyline mid = Ridge(kW, 560.f, 60.f, 330.f, 55);
    FillGround(c, mid, Hex(0x343b4d), Hex(0x2b3142), Hex(0x6a7387), 0.35f);
    // Fence posts beside the track, smaller and hazier with distance.
    for (int i = 0; i < 10; ++i) {
        // Dividing by 9, one less than the number of posts, makes t run from exactly 0 for the
        // nearest to exactly 1 for the farthest.
        const float t = static_cast<float>(i) / 9.f;
        // The square root bunches the far posts together: the first step up the picture is about
        // 58 pixels, from 705 to 647, and the last about 10, ending at 530.
        const float y = 705.f - 175.f * std::sqrt(t);
        const float x = 420.f + 190.f * std::pow(t, 0.7f) + 30.f * std::sin(t * 5.f);
        // Shrinks with the same square root as the position, so size and distance agree: 78 pixels
        // for the nearest post, about 55 for the second and 9 for the last.
        const float h = 78.f * (1.f - 0.88f * std::sqrt(t));
        Capsule(c, x, y, x + 1.f, y - h, std::max(1.f, 5.f * (1.f - t)),
                Mix(Hex(0x141822), Hex(0x4a5264), std::sqrt(t)), 1.f);
    }
    MistBand(c, 570.f, 50.f, 0.55f, Hex(0x7d8598), 57);
    const Skyline near = Ridge(kW, 710.f, 50.f, 260.f, 59);
    FillGround(c, near, Hex(0x1d2230), Hex(0x121520), Hex(0x545d72), 0.3f);
    Grass(c, near, Hex(0x161a26), 61, 500, 20.f);
    // The first point lies below the picture, so the track runs off the bottom edge instead of
    // starting in view. The sideways swings shrink with distance: 180, 100, 55, then 23 pixels.
    const std::vector<Vec2> route = {{660.f, 760.f}, {520.f, 690.f}, {700.f, 628.f},
                                     {600.f, 580.f}, {655.f, 548.f}, {632.f, 528.f}};
    Track(c, route, 518.f, 0.3f, Hex(0x565b6b), 0.6f);
    // Adds patchy haze of strength 0 to 0.18 over the whole scene, the track included, because it
    // comes after it. x is divided by more than y, so the patches are wider than they are high.
    c.Wash(
        [](float x, float y) { return 0.18f * Clamp01(0.5f + Fbm(x / 300.f, y / 140.f, 4, 63)); },
        [](float, float) { return Hex(0x9aa1b1); });
    Vignette(c, 0.45f);
    c.Save((dir / "moor_mist.png").string());
}

// baseY is the foot of the post, which rises 150 pixels and leans 2 to the right. The boards are
// given relative to that foot, so the whole sign moves with x and baseY.
void Signpost(Canvas& c, float x, float baseY) {
    const Rgb wood = Hex(0x191b2a);
    Capsule(c, x, baseY, x + 2.f, baseY - 150.f, 5.f, wood);
    const std::vector<Vec2> left = {{x - 6.f, baseY - 138.f},
                                    {x - 86.f, baseY - 128.f},
                                    {x - 100.f, baseY - 114.f},
                                    {x - 86.f, baseY - 102.f},
                                    {x - 6.f, baseY - 110.f}};
    const std::vector<Vec2> right = {{x + 8.f, baseY - 118.f},
                                     {x + 88.f, baseY - 104.f},
                                     {x + 102.f, baseY - 88.f},
                                     {x + 88.f, baseY - 76.f},
                                     {x + 8.f, baseY - 90.f}};
    for (const auto* board : {&left, &right}) {
        // One box serves both boards: their tips reach 100 pixels left and 102 right, and their
        // heights span 138 down to 76 above the foot. A longer or lower board needs a larger box
        // too.
        c.Fill([board](float px, float py) { return PolygonSdf(*board, px, py); }, wood, 1.f,
               Floor(x - 110), Floor(baseY - 150), Ceil(x + 110), Ceil(baseY - 60));
    }
}

void Crossroads(const fs::path& dir) {
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x0a0f25)},
                    {0.42f, Hex(0x1b2848)},
                    {0.62f, Hex(0x36406a)},
                    {0.72f, Hex(0x5b587e)},
                    {1.f, Hex(0x5b587e)}});
    Stars(c, 71, 380, 430.f, 0.95f);
    Skyline far = Ridge(kW, 515.f, 45.f, 400.f, 73);
    // The hill of the stones rises on the right.
    for (int x = 0; x < kW; ++x) {
        // A bell-shaped bump: subtracting raises the ground, by 95 pixels at x = 1060 and by about
        // 35 at 170 pixels to either side. It must be applied before the fill and the At calls, so
        // that ground, stones and houses agree on the crest.
        const float d = (static_cast<float>(x) - 1060.f) / 170.f;
        far[static_cast<std::size_t>(x)] -= 95.f * std::exp(-d * d);
    }
    FillGround(c, far, Hex(0x353a5e), Hex(0x2c3152), Hex(0x8d8db0), 0.45f);
    for (int i = 0; i < 6; ++i) {
        const float x = 985.f + static_cast<float>(i) * 30.f;
        StandingStone(c, x, At(far, x) + 4.f, 13.f, 22.f + static_cast<float>((i * 5) % 11), 0.f,
                      Hex(0x2a2d4a), Hex(0x53557a), 300 + static_cast<std::uint64_t>(i));
    }
    // Lantern lights of the village, far to the west.
    for (int i = 0; i < 7; ++i) {
        // The last term adds 0, 6, 5, 4, 3, 2, 1 to an even spacing of 34, which puts the houses
        // at 120, 160, 193, 226, 259, 292 and 325.
        const float x = 120.f + static_cast<float>(i) * 34.f + static_cast<float>((i * 13) % 7);
        const float base = At(far, x) + 14.f;
        House(c, x - 12.f, base, 26.f + static_cast<float>(i % 3) * 6.f, 16.f, Hex(0x292c4a),
              Hex(0x1f2240), true, 400 + static_cast<std::uint64_t>(i));
    }
    MistBand(c, 525.f, 26.f, 0.5f, Hex(0xa49dbc), 75);
    const Skyline mid = Ridge(kW, 625.f, 60.f, 330.f, 77);
    FillGround(c, mid, Hex(0x232845), Hex(0x181b33), Hex(0x676c98), 0.45f);
    // The three tracks meet near (640, 604) and share the horizon and spread, so each is about 27
    // pixels in half-width there and the widths match. Change those two values in all three calls
    // together.
    Track(c, {{640.f, 760.f}, {655.f, 670.f}, {640.f, 604.f}}, 505.f, 0.27f, Hex(0x4d4b66), 0.75f);
    Track(c, {{630.f, 604.f}, {520.f, 576.f}, {380.f, 548.f}, {250.f, 530.f}}, 505.f, 0.27f,
          Hex(0x4d4b66), 0.7f);
    Track(c, {{650.f, 604.f}, {790.f, 572.f}, {930.f, 528.f}, {1010.f, 470.f}}, 505.f, 0.27f,
          Hex(0x4d4b66), 0.7f);
    // The foot stands just below the meeting point, and the post is drawn after the tracks so that
    // it stands in front of them.
    Signpost(c, 640.f, 612.f);
    MistBand(c, 640.f, 30.f, 0.35f, Hex(0x807c9e), 79);
    const Skyline near = Ridge(kW, 712.f, 40.f, 260.f, 81);
    Skyline sides = near;
    for (int x = 0; x < kW; ++x) {
        // Heather banks on both sides, leaving the track open.
        const float d = std::fabs(static_cast<float>(x) - 640.f) / 640.f;
        // Adding lowers the bank. Up to 160 pixels from the centre it sinks by the full 120, so a
        // crest at 712 drops to 832, out of the picture. The drop fades out by 384 pixels from the
        // centre, at x = 256 and x = 1024.
        sides[static_cast<std::size_t>(x)] += 120.f * (1.f - Smoothstep(0.25f, 0.6f, d));
    }
    FillGround(c, sides, Hex(0x12152a), Hex(0x0a0c19), Hex(0x4a5280), 0.35f);
    Grass(c, sides, Hex(0x0f1124), 83, 600, 20.f);
    Vignette(c, 0.5f);
    c.Save((dir / "crossroads.png").string());
}

void Stones(const fs::path& dir) {
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x0d1422)},
                    {0.4f, Hex(0x1f2b3d)},
                    {0.64f, Hex(0x415064)},
                    {1.f, Hex(0x56657a)}});
    c.Glow(180.f, 60.f, 560.f, Hex(0xaab8d0), 0.22f);
    Stars(c, 91, 160, 260.f, 0.6f);
    const Skyline back = Ridge(kW, 505.f, 35.f, 420.f, 93);
    FillGround(c, back, Hex(0x3a4658), Hex(0x334052), Hex(0x8996ac), 0.08f);
    // Each row holds x, width and height. The gap between 505 and 775 is left for the tall stone
    // at 640, so a stone added there would stand behind it.
    const float backStones[][3] = {
        {380.f, 46.f, 112.f}, {505.f, 40.f, 96.f}, {775.f, 42.f, 104.f}, {905.f, 52.f, 130.f}};
    for (int i = 0; i < 4; ++i) {
        const float x = backStones[i][0];
        StandingStone(c, x, At(back, x) + 10.f, backStones[i][1], backStones[i][2],
                      static_cast<float>(i % 2 ? 4 : -3), Hex(0x344052), Hex(0x56637a),
                      500 + static_cast<std::uint64_t>(i));
    }
    MistBand(c, 515.f, 40.f, 0.7f, Hex(0x8e9bb0), 95);
    const Skyline ground = Ridge(kW, 590.f, 40.f, 380.f, 97);
    FillGround(c, ground, Hex(0x2a3443), Hex(0x141b26), Hex(0x7d8aa0), 0.1f);
    // The tall stone in the middle, where the raven waits.
    StandingStone(c, 640.f, 575.f, 92.f, 270.f, 0.f, Hex(0x1e2531), Hex(0x66738a), 510);
    // Drawn right after the tall stone, whose foot is at 575, so that the mist lies across its
    // base. The front stones come later and stay clear of this band.
    MistBand(c, 582.f, 22.f, 0.75f, Hex(0x5f6b80), 98);
    // Rows go from far to near, since later stones cover earlier ones. The last two have their
    // feet at 730 and 735, below the picture, so they look close to the viewer.
    const float front[][4] = {{250.f, 640.f, 84.f, 205.f},
                              {1030.f, 650.f, 78.f, 190.f},
                              {105.f, 730.f, 96.f, 170.f},
                              {1175.f, 735.f, 92.f, 185.f}};
    for (int i = 0; i < 4; ++i) {
        // Left and right stones alternate in the table, so even rows, on the left, get a tilt of 5
        // and odd rows, on the right, get -6. Reordering the rows would change which way they
        // lean.
        StandingStone(c, front[i][0], front[i][1], front[i][2], front[i][3],
                      static_cast<float>(i % 2 ? -6 : 5), Hex(0x151a23), Hex(0x4c576b),
                      520 + static_cast<std::uint64_t>(i));
    }
    MistBand(c, 600.f, 55.f, 0.55f, Hex(0x7f8ca2), 99);
    MistBand(c, 710.f, 45.f, 0.5f, Hex(0x6a778c), 101);
    c.Wash(
        [](float x, float y) { return 0.16f * Clamp01(0.5f + Fbm(x / 260.f, y / 120.f, 4, 103)); },
        [](float, float) { return Hex(0xa8b4c6); });
    Vignette(c, 0.55f);
    c.Save((dir / "stones.png").string());
}

// Lays rows of stones from top to the bottom edge, larger as they come nearer. If top is at or
// below the bottom edge the loop does not run, so the division by the remaining height never meets
// a zero.
void Cobbles(Canvas& c, float top, Rgb base) {
    Random random(777);
    float y = top;
    int row = 0;
    while (y < static_cast<float>(kH)) {
        const float depth = (y - top) / (static_cast<float>(kH) - top);
        // Row height grows from 6 towards 32 pixels. Starting at 578, the first row is 6 high, the
        // next starts at 586 with a depth of 8/142 and is about 7.5 high. The step is at least 8,
        // so the loop ends.
        const float h = 6.f + 26.f * depth;
        const float w = h * 1.7f;
        const float shift = (row % 2) ? w * 0.5f : 0.f;
        // Starts about one stone left of the picture and runs one past the right edge, so neither
        // the half-stone shift of odd rows nor the random nudge leaves a bare margin.
        for (float x = -w + shift; x < static_cast<float>(kW) + w; x += w + 2.f) {
            const float cx = x + w * 0.5f + random.Uniform(-1.5f, 1.5f);
            const float cy = y + h * 0.5f;
            // Each stone draws its nudge first and its shade second from one generator, so an
            // extra draw in this loop would alter the stones that follow.
            const Rgb stone = Scale(base, random.Uniform(0.75f, 1.15f) * (0.7f + 0.5f * depth));
            c.Fill(
                [=](float px, float py) {
                    return RoundedBoxSdf(px, py, cx, cy, w * 0.5f - 1.f, h * 0.5f - 1.f, h * 0.35f);
                },
                [=](float, float py) {
                    return Mix(Scale(stone, 1.2f), stone, Clamp01((py - y) / h));
                },
                1.f, Floor(cx - w), Floor(y - 2), Ceil(cx + w), Ceil(y + h + 2));
        }
        y += h + 2.f;
        ++row;
    }
}

void Village(const fs::path& dir) {
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x0b1126)},
                    {0.3f, Hex(0x1c2445)},
                    {0.48f, Hex(0x3d3658)},
                    {1.f, Hex(0x3d3658)}});
    Stars(c, 111, 260, 300.f, 0.9f);
    c.Wash(
        [](float x, float y) {
            // The second factor fades the clouds out between y = 120 and y = 330, so they stay in
            // the upper sky and do not veil the hill.
            return 0.35f * Smoothstep(0.05f, 0.5f, Fbm(x / 320.f, y / 70.f, 4, 113)) *
                   (1.f - Smoothstep(120.f, 330.f, y));
        },
        [](float, float) { return Hex(0x56587a); });
    const Skyline hill = Ridge(kW, 360.f, 50.f, 380.f, 115);
    FillGround(c, hill, Hex(0x272b47), Hex(0x23273f), Hex(0x7a7aa0), 0.35f);
    MistBand(c, 380.f, 24.f, 0.45f, Hex(0x7d7898), 117);
    // Cottages around the square.
    const float houses[][4] = {{-20.f, 150.f, 200.f, 0.f},  {120.f, 120.f, 165.f, 1.f},
                               {235.f, 165.f, 215.f, 2.f},  {870.f, 160.f, 210.f, 3.f},
                               {1010.f, 130.f, 170.f, 4.f}, {1125.f, 175.f, 225.f, 5.f}};
    const Rgb walls[] = {Hex(0x3c3a4c), Hex(0x4a4052), Hex(0x3a4050),
                         Hex(0x463e4e), Hex(0x3b3f52), Hex(0x443a4a)};
    for (const auto& h : houses) {
        const int i = static_cast<int>(h[3]);
        House(c, h[0], 575.f, h[1], h[2], walls[i], Hex(0x1d1d30), true,
              600 + static_cast<std::uint64_t>(i));
    }
    // The café: a broad timbered front with a steep roof.
    const Rgb timber = Hex(0x2c1f1c);
    c.Fill(
        [](float x, float y) {
            return PolygonSdf({{410.f, 236.f}, {870.f, 236.f}, {640.f, 120.f}}, x, y);
        },
        Hex(0x241c28), 1.f, 400, 110, 880, 240);
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 770.f, 150.f, 14.f, 40.f, 1.f); },
           Hex(0x241c28), 1.f, 750, 100, 790, 200);
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 640.f, 405.f, 212.f, 170.f, 1.f); },
           [](float x, float y) {
               const float n = Fbm(x / 30.f, y / 30.f, 3, 119);
               return Scale(Hex(0x6b5346), 0.9f + 0.12f * n);
           },
           1.f, 420, 230, 860, 580);
    // Spaced so that the door, 596 to 684, and the windows, 447 to 543 and 737 to 833, fit between
    // the posts.
    for (float x : {430.f, 560.f, 720.f, 850.f}) {
        Capsule(c, x, 236.f, x, 575.f, 5.f, timber);
    }
    Capsule(c, 428.f, 240.f, 852.f, 240.f, 5.f, timber);
    Capsule(c, 428.f, 360.f, 852.f, 360.f, 4.f, timber);
    // Arched windows full of warm light.
    for (float wx : {495.f, 785.f}) {
        // The halo comes before the glass, so it lights the wall around the window while the pane
        // itself keeps its own colours.
        c.Glow(wx, 470.f, 150.f, Hex(0xffa040), 0.3f);
        c.Fill(
            [=](float x, float y) {
                // The smaller of the two distances joins a box and a circle into one arch. Both
                // have a half-width of 48, so the straight sides run into the curve without a
                // step.
                return std::min(RoundedBoxSdf(x, y, wx, 485.f, 48.f, 60.f, 2.f),
                                CircleSdf(x, y, wx, 430.f, 48.f));
            },
            [](float, float y) {
                return Mix(Hex(0xffdc8e), Hex(0xe98b35), Clamp01((y - 380.f) / 170.f));
            },
            1.f, Floor(wx - 52), 378, Ceil(wx + 52), 550);
        Capsule(c, wx, 384.f, wx, 545.f, 2.5f, timber);
        Capsule(c, wx - 48.f, 470.f, wx + 48.f, 470.f, 2.5f, timber);
    }
    // The open door, with Ève's silhouette added as a sprite in front of it.
    c.Glow(640.f, 500.f, 120.f, Hex(0xffb050), 0.35f);
    c.Fill(
        [](float x, float y) {
            return std::min(RoundedBoxSdf(x, y, 640.f, 510.f, 44.f, 66.f, 2.f),
                            CircleSdf(x, y, 640.f, 446.f, 44.f));
        },
        [](float, float y) {
            return Mix(Hex(0xffe3a2), Hex(0xf0a050), Clamp01((y - 400.f) / 180.f));
        },
        1.f, 590, 398, 690, 580);
    // A striped awning above the windows and door.
    c.Fill(
        [](float x, float y) {
            // The awning spans 368 to 398 and the window arches begin at 382, so it has to be
            // drawn after them to cover their tops.
            return PolygonSdf({{440.f, 368.f}, {840.f, 368.f}, {862.f, 398.f}, {418.f, 398.f}}, x,
                              y);
        },
        [](float x, float) {
            const bool red = static_cast<int>(std::floor((x - 418.f) / 22.f)) % 2 == 0;
            return red ? Hex(0x7c3434) : Hex(0xb4a488);
        },
        1.f, 410, 364, 870, 404);
    // The iron bracket the sign hangs from.
    Capsule(c, 640.f, 236.f, 640.f, 250.f, 3.f, Hex(0x15131c));

    // The distance is negative below y = 575, so the square is filled from the foot of the houses
    // down. This dark colour stays visible as the joints between the cobbles laid on top.
    c.Fill([](float, float y) { return 575.f - y; }, Hex(0x2a2734), 1.f, 0, 570, kW, kH);
    Cobbles(c, 578.f, Hex(0x4a4658));
    LampPost(c, 360.f, 622.f, 200.f, Hex(0x14131d));
    LampPost(c, 920.f, 622.f, 200.f, Hex(0x14131d));
    c.Glow(640.f, 640.f, 300.f, Hex(0xffa848), 0.16f);
    MistBand(c, 590.f, 26.f, 0.25f, Hex(0x8f88a4), 121);
    Vignette(c, 0.5f);
    c.Save((dir / "village.png").string());
}

void Cafe(const fs::path& dir) {
    Canvas c(kW, kH);
    // Plaster walls lit by the fire on the right.
    c.Wash([](float, float) { return 1.f; },
           [](float x, float y) {
               // Fills the whole picture at full strength in place of a sky. The plaster changes
               // from darker on the left to lighter on the right, and is dimmed to three quarters
               // near the ceiling, reaching full tone at y = 300.
               const float n = Fbm(x / 40.f, y / 40.f, 5, 131);
               const Rgb wall = Mix(Hex(0x6e4a30), Hex(0x8f6440), Clamp01(x / 1280.f));
               return Scale(wall, (0.8f + 0.15f * n) * (0.75f + 0.25f * Clamp01(y / 300.f)));
           });
    // Window onto the night moor.
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 240.f, 310.f, 130.f, 120.f, 6.f); },
           Hex(0x3a2616), 1.f, 100, 180, 380, 440);
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 240.f, 310.f, 116.f, 106.f, 3.f); },
           [](float, float y) {
               return Mix(Hex(0x0d1430), Hex(0x3b3c66), Clamp01((y - 204.f) / 212.f));
           },
           1.f, 120, 200, 360, 420);
    Crescent(c, 300.f, 250.f, 20.f, 8.f, Hex(0xf2ecd4));
    c.Fill(
        [](float x, float y) {
            // Negative below a wavy line, so the moor is filled there. The two sines together move
            // the line between 358 and 422.
            return (390.f + 22.f * std::sin(x / 37.f) + 10.f * std::sin(x / 13.f)) - y;
        },
        Hex(0x151833), 1.f, 124, 350, 356, 416);
    // Keep only what lies inside the glass: paint the frame again over any overflow.
    c.Fill(
        [](float x, float y) {
            // The outer box minus the inner one leaves a ring 14 pixels wide, so repainting the
            // frame does not touch the view in the glass.
            return std::max(RoundedBoxSdf(x, y, 240.f, 310.f, 130.f, 120.f, 6.f),
                            -RoundedBoxSdf(x, y, 240.f, 310.f, 116.f, 106.f, 3.f));
        },
        Hex(0x3a2616), 1.f, 100, 180, 380, 440);
    Capsule(c, 240.f, 200.f, 240.f, 420.f, 4.f, Hex(0x3a2616));
    Capsule(c, 120.f, 310.f, 360.f, 310.f, 4.f, Hex(0x3a2616));
    // Beams.
    const Rgb beam = Hex(0x2e1d12);
    for (float x : {20.f, 455.f, 900.f, 1262.f}) {
        // Each beam runs on to y = 620, but the wainscot, drawn later, covers it from 470 down, so
        // the beams seem to stand behind the panelling.
        c.Fill(
            [=](float px, float py) { return RoundedBoxSdf(px, py, x, 300.f, 16.f, 320.f, 1.f); },
            beam, 1.f, Floor(x - 20), 0, Ceil(x + 20), kH);
    }
    c.Fill([](float, float y) { return y - 46.f; }, beam, 1.f, 0, 0, kW, 50);
    // Shelves with bottles and jars.
    Random random(137);
    for (float shelfY : {280.f, 370.f}) {
        float x = 500.f;
        while (x < 850.f) {
            const float w = random.Uniform(14.f, 30.f);
            const float h = random.Uniform(30.f, 58.f);
            const Rgb glass = Mix(Hex(0x2f5a3a), Hex(0xa0602a), random.Uniform(0.f, 1.f));
            const float cx = x + w * 0.5f;
            c.Fill(
                [=](float px, float py) {
                    // The body fills the lower 0.8 of the height and the neck spans 0.7 to 1.0, so
                    // they overlap and no gap shows. At h = 50 the body is 40 high and the neck
                    // runs from 35 to 50 above the shelf.
                    return std::min(
                        RoundedBoxSdf(px, py, cx, shelfY - h * 0.4f, w * 0.5f, h * 0.4f, 4.f),
                        RoundedBoxSdf(px, py, cx, shelfY - h * 0.85f, w * 0.16f, h * 0.15f, 1.f));
                },
                [=](float px, float) {
                    // A narrow highlight a fifth of the width left of the middle, fading to
                    // nothing 4 pixels to each side.
                    return Mix(glass, Hex(0xffd9a0),
                               0.35f * Clamp01(1.f - std::fabs(px - cx + w * 0.2f) / 4.f));
                },
                1.f, Floor(x - 2), Floor(shelfY - h - 2), Ceil(x + w + 2), Ceil(shelfY + 2));
            x += w + random.Uniform(6.f, 14.f);
        }
        c.Fill(
            [=](float px, float py) {
                return RoundedBoxSdf(px, py, 675.f, shelfY + 5.f, 190.f, 5.f, 1.f);
            },
            Hex(0x3a2516), 1.f, 480, Floor(shelfY - 2), 870, Ceil(shelfY + 12));
    }
    // Wainscot and floor.
    c.Fill([](float, float y) { return 470.f - y; },
           [](float x, float) {
               const float plank = std::fmod(x, 64.f);
               return plank < 3.f ? Hex(0x22150c) : Hex(0x3c2618);
           },
           1.f, 0, 468, kW, 562);
    c.Fill([](float, float y) { return 560.f - y; },
           [](float x, float y) {
               const float depth = (y - 560.f) / 160.f;
               // Dividing by a value that grows from 0.6 at the wall to 2 at the bottom edge makes
               // the boards fan out from x = 640: a spacing of 70 becomes 42 pixels at the back
               // and 140 at the front.
               const float u = (x - 640.f) / (0.6f + depth * 1.4f);
               // The absolute value mirrors the boards about the centre. The added 1000 leaves a
               // remainder of 20, so the first seam falls at 50 on each side and none runs down
               // the middle.
               const float seam = std::fmod(std::fabs(u) + 1000.f, 70.f);
               const Rgb wood = Mix(Hex(0x3e2718), Hex(0x2a190f), depth);
               return seam < 2.5f ? Scale(wood, 0.6f) : wood;
           },
           1.f, 0, 558, kW, kH);
    // Counter.
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 640.f, 500.f, 200.f, 62.f, 3.f); },
           [](float x, float y) {
               const float n = Fbm(x / 60.f, y / 6.f, 3, 139);
               return Scale(Hex(0x4b2f1c), 0.85f + 0.2f * n);
           },
           1.f, 436, 434, 846, 566);
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 640.f, 440.f, 214.f, 8.f, 3.f); },
           Hex(0x6b4428), 1.f, 420, 428, 860, 452);
    // Fireplace: stones, an arch and the fire.
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 1080.f, 450.f, 140.f, 130.f, 8.f); },
           [](float x, float y) {
               // Courses of stone blocks, each its own shade.
               const int row = static_cast<int>(std::floor((y - 320.f) / 30.f));
               const float shift = (row % 2) ? 25.f : 0.f;
               const int col = static_cast<int>(std::floor((x - 940.f + shift) / 50.f));
               // The added 500 is ten block widths, and the 300 in the next line ten rows, so the
               // pattern does not shift, but fmod gets a positive number even just left of or
               // above the stonework.
               const float u = std::fmod(x - 940.f + shift + 500.f, 50.f);
               const float v = std::fmod(y - 320.f + 300.f, 30.f);
               if (u < 2.5f || v < 2.5f) {
                   return Hex(0x2a2420);
               }
               // The noise is read at the block's column and row, not at the pixel, so a whole
               // block shares one tone. The finer noise below then varies within it.
               const float tone = 0.8f + 0.2f * ValueNoise(static_cast<float>(col) * 3.1f,
                                                           static_cast<float>(row) * 1.7f, 143);
               const float n = Fbm(x / 12.f, y / 9.f, 3, 141);
               return Scale(Hex(0x5a5048), tone * (0.9f + 0.12f * n));
           },
           1.f, 930, 315, 1230, 585);
    c.Fill(
        [](float x, float y) {
            return std::min(RoundedBoxSdf(x, y, 1080.f, 520.f, 90.f, 60.f, 2.f),
                            CircleSdf(x, y, 1080.f, 470.f, 90.f));
        },
        Hex(0x140c08), 1.f, 985, 375, 1175, 582);
    c.Glow(1080.f, 540.f, 520.f, Hex(0xff8a2a), 0.3f);
    // The large red flames go first and the smaller pale ones over them, which gives the fire a
    // bright heart.
    for (int layer = 0; layer < 2; ++layer) {
        const float scale = layer == 0 ? 1.f : 0.6f;
        const Rgb tip = layer == 0 ? Hex(0xd8401a) : Hex(0xffb040);
        const Rgb base = layer == 0 ? Hex(0xff9a30) : Hex(0xfff0b0);
        for (int i = 0; i < 5; ++i) {
            const float heights[] = {62.f, 104.f, 80.f, 118.f, 70.f};
            const float fx = 1046.f + static_cast<float>(i) * 17.f + (layer == 0 ? 0.f : 4.f);
            // The second layer starts two places further in the list, so its first flame is 0.6 *
            // 80 = 48 high in front of one of 62, and the peaks do not line up.
            const float h = scale * heights[(i + layer * 2) % 5];
            const float r = scale * 17.f;
            // Takes the radius off the floor of the fire, so both flame sizes rest at y = 572.
            const float by = 572.f - r;
            // A teardrop: a round foot under a tapering tongue.
            c.Fill(
                [=](float px, float py) {
                    // Joins the round foot to a triangle that leans a little right. Taking 1.5 off
                    // the triangle's distance swells it by that much and blunts its tip.
                    return std::min(
                        CircleSdf(px, py, fx, by, r),
                        PolygonSdf(
                            {{fx - r * 0.95f, by}, {fx + r * 0.95f, by}, {fx + r * 0.2f, by - h}},
                            px, py) -
                            1.5f);
                },
                [=](float, float py) { return Mix(base, tip, Clamp01((by - py) / h)); }, 0.85f,
                Floor(fx - r - 4), Floor(by - h - 6), Ceil(fx + r + 4), Ceil(by + r + 2));
        }
    }
    c.Glow(1080.f, 560.f, 80.f, Hex(0xffd070), 0.6f);
    // The hanging lamp over the counter.
    Capsule(c, 640.f, 46.f, 640.f, 92.f, 1.5f, Hex(0x1a100a));
    c.Glow(640.f, 104.f, 260.f, Hex(0xffc060), 0.25f);
    c.Fill([](float x, float y) { return EllipseSdf(x, y, 640.f, 104.f, 26.f, 14.f); },
           Hex(0xffe2a0), 1.f, 610, 86, 670, 122);
    Vignette(c, 0.45f);
    c.Save((dir / "cafe.png").string());
}

void Dawn(const fs::path& dir) {
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x2a3a6c)},
                    {0.28f, Hex(0x6a5d8c)},
                    {0.5f, Hex(0xd88c7c)},
                    {0.62f, Hex(0xf4b67a)},
                    {0.7f, Hex(0xfde0a0)},
                    {1.f, Hex(0xfde0a0)}});
    // Streaks of cloud lit from below.
    c.Wash(
        [](float x, float y) {
            // Keeps the clouds in a belt around y = 230: their strength falls to about 37 percent
            // at 160 and 300.
            const float band = std::exp(-std::pow((y - 230.f) / 70.f, 2.f));
            return 0.55f * band * Smoothstep(0.05f, 0.45f, Fbm(x / 260.f, y / 24.f, 5, 151));
        },
        [](float, float y) {
            return Mix(Hex(0xf5c0a0), Hex(0xb0708a), Clamp01((y - 160.f) / 140.f));
        });
    c.Glow(820.f, 470.f, 520.f, Hex(0xffd690), 0.5f);
    // The sun is painted before the ridges, so ground that rises above its lower edge at y = 510
    // hides part of it.
    c.Fill([](float x, float y) { return CircleSdf(x, y, 820.f, 470.f, 40.f); }, Hex(0xfff3cf), 1.f,
           770, 420, 870, 520);
    const Skyline far = Ridge(kW, 500.f, 50.f, 420.f, 153);
    FillGround(c, far, Hex(0xa77e8a), Hex(0x9a7484), Hex(0xffd8a8), 0.6f);
    MistBand(c, 505.f, 30.f, 0.7f, Hex(0xfbd6a8), 155);
    const Skyline mid = Ridge(kW, 570.f, 40.f, 360.f, 157);
    FillGround(c, mid, Hex(0x6e5068), Hex(0x5f4660), Hex(0xf0c090), 0.55f);
    // The village, small in the distance, chimneys smoking.
    const float homes[][3] = {{300.f, 40.f, 30.f},
                              {345.f, 52.f, 38.f},
                              {402.f, 36.f, 28.f},
                              {440.f, 46.f, 34.f},
                              {494.f, 40.f, 30.f}};
    for (int i = 0; i < 5; ++i) {
        const float x = homes[i][0];
        // The ground is read under the middle of the house, not its left edge, and the base is
        // sunk 8 pixels, so that a slope does not leave a cottage hanging.
        const float base = At(mid, x + homes[i][1] * 0.5f) + 8.f;
        House(c, x, base, homes[i][1], homes[i][2], Hex(0x5a4258), Hex(0x4a3550), false,
              700 + static_cast<std::uint64_t>(i));
        for (int k = 0; k < 24; ++k) {
            // Builds the smoke from 24 puffs: as t goes from 0 to 1 they rise 90 pixels, drift
            // right ever faster, grow from 6 to 18 in radius and fade to nothing.
            const float t = static_cast<float>(k) / 23.f;
            const float sx = x + homes[i][1] * 0.5f + 30.f * t * t + 5.f * std::sin(t * 9.f);
            const float sy = base - homes[i][2] - 30.f - 90.f * t;
            c.Glow(sx, sy, 6.f + 12.f * t, Hex(0xe8d8e0), 0.16f * (1.f - t));
        }
    }
    MistBand(c, 585.f, 34.f, 0.55f, Hex(0xf2c9a6), 159);
    const Skyline near = Ridge(kW, 705.f, 60.f, 300.f, 161);
    FillGround(c, near, Hex(0x3a2c46), Hex(0x241b30), Hex(0xffc08a), 0.55f);
    Grass(c, near, Hex(0x2c2138), 163, 650, 20.f);
    // Birds over the moor.
    const float birds[][3] = {
        {560.f, 300.f, 12.f}, {600.f, 285.f, 9.f}, {640.f, 310.f, 10.f}, {980.f, 250.f, 8.f}};
    for (const auto& b : birds) {
        // Each bird is two strokes meeting at its body, with wing tips raised by different
        // amounts, 0.35 and 0.4 of the span, so it is not quite symmetrical.
        Capsule(c, b[0] - b[2], b[1] - b[2] * 0.35f, b[0], b[1], 1.2f, Hex(0x3a2a40));
        Capsule(c, b[0], b[1], b[0] + b[2], b[1] - b[2] * 0.4f, 1.2f, Hex(0x3a2a40));
    }
    Vignette(c, 0.35f);
    c.Save((dir / "dawn.png").string());
}

void Starfield(const fs::path& dir) {
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x05070f)}, {0.6f, Hex(0x0d1530)}, {1.f, Hex(0x1c2446)}});
    // The Milky Way: a tilted band of haze and dense faint stars.
    auto band = [](float x, float y) {
        // The middle of the band falls from y = 640 at the left edge to the top of the picture
        // near x = 1164. At 110 pixels above or below it the strength is down to about 37 percent.
        const float d = (y - (640.f - 0.55f * x)) / 110.f;
        return std::exp(-d * d);
    };
    c.Wash(
        [&band](float x, float y) {
            return 0.4f * band(x, y) * Clamp01(0.45f + Fbm(x / 120.f, y / 120.f, 5, 171));
        },
        [](float x, float) { return Mix(Hex(0x8b86c0), Hex(0xc7b3d6), Clamp01(x / 1280.f)); });
    Random random(173);
    for (int i = 0; i < 2600; ++i) {
        const float x = random.Uniform(0.f, 1280.f);
        const float y = random.Uniform(0.f, 720.f);
        // Keeps a random spot with a chance equal to the band's strength there, so the stars crowd
        // along the middle and thin out with the haze, without a separate density table.
        if (random.Uniform(0.f, 1.f) < band(x, y)) {
            c.Blend(Floor(x), Floor(y), Hex(0xe6e4ff), random.Uniform(0.15f, 0.6f));
        }
    }
    Stars(c, 175, 700, 640.f, 1.f);
    const Skyline hill = Ridge(kW, 700.f, 70.f, 400.f, 177);
    FillGround(c, hill, Hex(0x090b16), Hex(0x05060c), Hex(0x3a4068), 0.45f);
    WindTree(c, 1010.f, At(hill, 1010.f) + 4.f, 120.f, Hex(0x090b16), 179);
    Vignette(c, 0.4f);
    c.Save((dir / "starfield.png").string());
}

void Pause(const fs::path& dir) {
    Canvas c(kW, kH);
    SkyGradient(c, {{0.f, Hex(0x0b0f1d)}, {0.5f, Hex(0x182036)}, {1.f, Hex(0x0e1222)}});
    c.Wash([](float x,
              float y) { return 0.3f * Smoothstep(-0.1f, 0.6f, Fbm(x / 240.f, y / 90.f, 5, 181)); },
           [](float, float) { return Hex(0x48557a); });
    // A second, finer and fainter layer over the first breaks up its large patches. Its threshold
    // starts at 0 instead of -0.1, so it covers less of the picture.
    c.Wash([](float x,
              float y) { return 0.2f * Smoothstep(0.f, 0.6f, Fbm(x / 90.f, y / 40.f, 4, 183)); },
           [](float, float) { return Hex(0x6f7fa6); });
    Vignette(c, 0.8f);
    c.Save((dir / "pause.png").string());
}

}  // namespace

void MakeBackgrounds(const fs::path& assetRoot) {
    const fs::path dir = assetRoot / "Backgrounds";
    // Comes first so that the scenes have a folder to save into. It also creates missing parents
    // and accepts an existing folder; on failure it throws, and no picture is painted.
    fs::create_directories(dir);
    // Each scene paints on its own canvas and shares no state with the others here, so these calls
    // can be reordered, or one left out while working on another.
    Loading(dir);
    MoorNight(dir);
    MoorMist(dir);
    Crossroads(dir);
    Stones(dir);
    Village(dir);
    Cafe(dir);
    Dawn(dir);
    Starfield(dir);
    Pause(dir);
}
