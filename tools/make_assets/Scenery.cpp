/*
 * Paints the parts of a night landscape onto a Canvas: sky, ground, mist, trees, stones, houses
 * and lamps. Each function covers what is already there, so a scene is built from back to front,
 * starting with the sky, which replaces pixels instead of blending. Ridge makes the ground line
 * that FillGround and Grass read, one height per column. Most shapes are distance functions passed
 * to Canvas::Fill with a box around them, and Capsule supplies the thick strokes. Variation comes
 * from seeded noise and random draws, so the order of the draws is part of the picture.
 */
#include "tools/make_assets/Scenery.hpp"

#include <algorithm>
#include <cmath>

namespace {

// A bare cast rounds towards zero; this turns -0.5 into -1, so boxes near the left and top borders
// do not lose a pixel.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

int Ceil(float v) {
    return static_cast<int>(std::ceil(v));
}

// Projects the point onto the line and clamps to the ends, which gives strokes round caps. From
// (0,0) to (10,0), the point (13,4) is clamped to t = 1 and lies 5 away. The two ends must differ,
// since the squared length is a divisor.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float ex = x1 - x0;
    const float ey = y1 - y0;
    const float t = Clamp01(((px - x0) * ex + (py - y0) * ey) / (ex * ex + ey * ey));
    return std::hypot(px - x0 - ex * t, py - y0 - ey * t);
}

}  // namespace

// Positions run from 0 at the top to 1 at the bottom and must rise strictly, as their differences
// are divisors. The list must not be empty.
void SkyGradient(Canvas& canvas, const std::vector<std::pair<float, Rgb>>& stops) {
    const float h = static_cast<float>(canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / h;
        Rgb colour = stops.front().second;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            // The first stop at or below this row closes the interval. Rows above the first stop
            // get its colour, because Smoothstep clamps k to 0.
            if (t <= stops[i].first) {
                const float span = stops[i].first - stops[i - 1].first;
                const float k = Smoothstep(0.f, 1.f, (t - stops[i - 1].first) / span);
                colour = Mix(stops[i - 1].second, stops[i].second, k);
                break;
            }
            // Kept in case no later stop is reached, so rows past the last one take its colour.
            colour = stops[i].second;
        }
        for (int x = 0; x < canvas.Width(); ++x) {
            canvas.Set(x, y, colour, 1.f);
        }
    }
}

// Every star uses four draws, whatever its brightness. Raising count therefore adds stars and
// leaves the earlier ones in place, while a draw added inside the loop would move nearly all of
// them.
void Stars(Canvas& canvas, std::uint64_t seed, int count, float maxY, float brightness) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const float x = random.Uniform(0.f, static_cast<float>(canvas.Width()));
        const float u = random.Uniform(0.f, 1.f);
        const float y = u * u * maxY;  // denser high up, where the sky is darkest
        // Stars keep their brightness down to 0.55 of maxY and fade to nothing at maxY, so the
        // field has no hard lower border.
        const float fade = 1.f - Smoothstep(0.55f * maxY, maxY, y);
        const float b = random.Uniform(0.25f, 1.f) * brightness * fade;
        const Rgb tint = Mix(Hex(0xcfd8ff), Hex(0xfff1d6), random.Uniform(0.f, 1.f));
        canvas.Blend(Floor(x), Floor(y), tint, b);
        // Only the brightest stars get a halo and a small cross. Arms that fall outside the
        // picture are dropped by Blend.
        if (b > 0.75f) {
            canvas.Glow(x, y, 4.5f, tint, 0.45f * b);
            canvas.Blend(Floor(x) + 1, Floor(y), tint, 0.35f * b);
            canvas.Blend(Floor(x) - 1, Floor(y), tint, 0.35f * b);
            canvas.Blend(Floor(x), Floor(y) + 1, tint, 0.35f * b);
            canvas.Blend(Floor(x), Floor(y) - 1, tint, 0.35f * b);
        }
    }
}

// The two halos go first so that the opaque disc covers their middle.
void Moon(Canvas& canvas, float cx, float cy, float radius, float haloOpacity) {
    canvas.Glow(cx, cy, radius * 5.f, Hex(0x8fa3c8), haloOpacity * 0.35f);
    canvas.Glow(cx, cy, radius * 2.f, Hex(0xdfe6f5), haloOpacity * 0.45f);
    const Rgb bright = Hex(0xf4f0df);
    const Rgb maria = Hex(0xc9c6b8);
    canvas.Fill([=](float x, float y) { return CircleSdf(x, y, cx, cy, radius); },
                [=](float x, float y) {
                    // Dividing by radius ties the markings to the disc, so moving or resizing the
                    // moon keeps its face.
                    const float n = Fbm((x - cx) / radius * 1.6f, (y - cy) / radius * 1.6f, 4, 7u);
                    // Darkens with the square of the distance from the centre, from 1 in the
                    // middle to 0.82 at the edge.
                    const float limb = 1.f - 0.18f * Clamp01(std::hypot(x - cx, y - cy) / radius) *
                                                 Clamp01(std::hypot(x - cx, y - cy) / radius);
                    return Scale(Mix(bright, maria, Smoothstep(-0.05f, 0.3f, n)), limb);
                },
                1.f, Floor(cx - radius - 2), Floor(cy - radius - 2), Ceil(cx + radius + 2),
                Ceil(cy + radius + 2));
}

// Returns the y of the ground for each column; smaller means higher. With noise from -1 to 1 the
// line runs from baseY + 0.5 * amplitude to baseY - 1.5 * amplitude, so base 188 and amplitude 14
// stay between about 195 and 167.
Skyline Ridge(int width, float baseY, float amplitude, float wavelength, std::uint32_t seed) {
    Skyline skyline(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float u = static_cast<float>(x) / wavelength;
        // The ridge is a horizontal cut through two-dimensional noise, and the seed picks both the
        // row and the noise itself.
        const float n = Fbm(u, 0.37f * static_cast<float>(seed % 97), 5, seed);
        skyline[static_cast<std::size_t>(x)] = baseY - amplitude * (0.5f + n);
    }
    return skyline;
}

// The skyline needs at least as many entries as the canvas has columns.
void FillGround(Canvas& canvas, const Skyline& skyline, Rgb top, Rgb bottom, Rgb rim,
                float rimOpacity) {
    const float h = static_cast<float>(canvas.Height());
    for (int x = 0; x < canvas.Width(); ++x) {
        const float edge = skyline[static_cast<std::size_t>(x)];
        // Starts a row early for the soft edge. With the edge at 100.3, row 99 gets no coverage
        // and is skipped, and row 100 gets 0.7.
        for (int y = std::max(0, Floor(edge) - 1); y < canvas.Height(); ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            const float coverage = Clamp01(py - edge + 0.5f);
            if (coverage <= 0.f) {
                continue;
            }
            // The lower limit of 1 avoids dividing by zero or a negative height where the ground
            // line lies at or below the bottom of the picture.
            const float depth = Clamp01((py - edge) / std::max(1.f, h - edge));
            Rgb colour = Mix(top, bottom, depth);
            // The rim light is strongest right at the edge and gone 3.5 pixels below it.
            colour = Mix(colour, rim, rimOpacity * (1.f - Smoothstep(0.f, 3.5f, py - edge)));
            canvas.Blend(x, y, colour, coverage);
        }
    }
}

void MistBand(Canvas& canvas, float centreY, float thickness, float density, Rgb colour,
              std::uint32_t seed, float grain) {
    // At three thicknesses from the centre the profile has dropped to exp(-9), about 0.0001, so
    // cutting the band there leaves no visible line.
    const int y0 = std::max(0, Floor(centreY - 3.f * thickness));
    const int y1 = std::min(canvas.Height(), Ceil(centreY + 3.f * thickness));
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float d = (py - centreY) / thickness;
        const float profile = std::exp(-d * d);
        for (int x = 0; x < canvas.Width(); ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // The vertical grain is 0.3 of the horizontal one, which stretches the noise into flat
            // streaks.
            const float n = Fbm(px / grain, py / (grain * 0.3f), 4, seed);
            // Noise below -0.5 leaves a clear gap, and from about 0.41 upwards the mist has its
            // full density.
            const float a = density * profile * Clamp01(0.55f + 1.1f * n);
            canvas.Blend(x, y, colour, a);
        }
    }
}

void FirTree(Canvas& canvas, float x, float baseY, float height, Rgb colour) {
    const float width = height * 0.42f;
    // The trunk reaches from 0.01 of the height below baseY to 0.13 above it, past the lowest
    // tier's bottom at 0.1, so no gap shows between them.
    canvas.Fill(
        [=](float px, float py) {
            return RoundedBoxSdf(px, py, x, baseY - height * 0.06f, width * 0.06f, height * 0.07f,
                                 1.f);
        },
        colour, 1.f, Floor(x - width), Floor(baseY - height), Ceil(x + width), Ceil(baseY + 2));
    // Each tier begins below the top of the one before and is narrower, with half widths going
    // from 0.5 to 0.17 of width. The last one runs up to the full height as the tip.
    for (int tier = 0; tier < 4; ++tier) {
        const float t = static_cast<float>(tier) / 4.f;
        const float bottom = baseY - height * (0.1f + 0.22f * t);
        const float top = baseY - height * (0.45f + 0.18f * t);
        const float half = width * 0.5f * (1.f - 0.22f * static_cast<float>(tier));
        const std::vector<Vec2> tri = {
            {x - half, bottom}, {x + half, bottom}, {x, tier == 3 ? baseY - height : top}};
        canvas.Fill([&tri](float px, float py) { return PolygonSdf(tri, px, py); }, colour, 1.f,
                    Floor(x - half - 2), Floor(baseY - height - 2), Ceil(x + half + 2),
                    Ceil(bottom + 2));
    }
}

// Draws a line of thickness 2 * radius with round ends. The two ends must differ, as
// SegmentDistance requires. The box is padded by 2 beyond the radius to leave room for the soft
// edge.
void Capsule(Canvas& canvas, float x0, float y0, float x1, float y1, float radius, Rgb colour,
             float opacity) {
    canvas.Fill(
        [=](float px, float py) { return SegmentDistance(px, py, x0, y0, x1, y1) - radius; },
        colour, opacity, Floor(std::min(x0, x1) - radius - 2), Floor(std::min(y0, y1) - radius - 2),
        Ceil(std::max(x0, x1) + radius + 2), Ceil(std::max(y0, y1) + radius + 2));
}

void WindTree(Canvas& canvas, float x, float baseY, float height, Rgb colour, std::uint32_t seed) {
    // A hawthorn bent by the moor wind: a leaning trunk, a few limbs, and tufts of crown at
    // their ends, all blown the same way.
    Random random(seed);
    const float lean = height * 0.3f;
    const float forkX = x + lean * 0.45f;
    const float forkY = baseY - height * 0.5f;
    // Two strokes with separate feet meet at the fork, so the trunk is wider at the ground. They
    // start 2 pixels below baseY to avoid a gap there.
    Capsule(canvas, x - height * 0.02f, baseY + 2.f, forkX, forkY, height * 0.05f, colour);
    Capsule(canvas, x + height * 0.03f, baseY + 2.f, forkX, forkY, height * 0.04f, colour);
    struct Limb {
        float dx, dy, r;
    };
    // Offsets and tuft sizes are fractions of the height, with negative dy pointing up. The limbs
    // reach 0.75 to the right but only 0.25 to the left, which makes the windblown shape.
    const Limb limbs[] = {{-0.25f, -0.3f, 0.16f}, {0.1f, -0.42f, 0.2f},   {0.45f, -0.32f, 0.2f},
                          {0.75f, -0.2f, 0.15f},  {0.28f, -0.18f, 0.14f}, {-0.05f, -0.2f, 0.13f}};
    for (const Limb& limb : limbs) {
        const float ex = forkX + limb.dx * height;
        const float ey = forkY + limb.dy * height;
        Capsule(canvas, forkX, forkY, ex, ey, height * 0.018f, colour);
        // Each limb takes its draws in the order rx, ry, grain, so swapping these lines changes
        // the tree for a given seed.
        const float rx = limb.r * height * random.Uniform(1.1f, 1.5f);
        const float ry = limb.r * height * random.Uniform(0.55f, 0.75f);
        const std::uint32_t grain = static_cast<std::uint32_t>(random.Next());
        canvas.Fill(
            [=](float px, float py) {
                // Noise added to the distance moves the outline in or out by up to about 10
                // pixels. That is why the box is padded by 14; a stronger ragged edge needs more
                // room. The wobble is in pixels and does not shrink with the tree.
                return EllipseSdf(px, py, ex, ey, rx, ry) +
                       10.f * Fbm(px / 14.f, py / 14.f, 3, grain);
            },
            colour, 1.f, Floor(ex - rx - 14), Floor(ey - ry - 14), Ceil(ex + rx + 14),
            Ceil(ey + ry + 14));
    }
}

void StandingStone(Canvas& canvas, float x, float baseY, float width, float height, float lean,
                   Rgb dark, Rgb lit, std::uint64_t seed) {
    Random random(seed);
    const float hw = width * 0.5f;
    // Elements of a braced list are evaluated from left to right, so the random draws fall on the
    // same corners with every compiler. The foot goes 4 pixels below baseY, where ground painted
    // later can cover it.
    std::vector<Vec2> shape = {
        {x - hw, baseY + 4.f},
        {x + hw, baseY + 4.f},
        {x + hw * random.Uniform(0.8f, 0.95f) + lean, baseY - height * random.Uniform(0.55f, 0.7f)},
        {x + hw * random.Uniform(0.35f, 0.6f) + lean, baseY - height},
        {x - hw * random.Uniform(0.2f, 0.5f) + lean, baseY - height * random.Uniform(0.9f, 0.98f)},
        {x - hw * random.Uniform(0.85f, 1.f) + lean * 0.5f,
         baseY - height * random.Uniform(0.45f, 0.6f)},
    };
    const std::uint32_t texture = static_cast<std::uint32_t>(seed);
    // Subtracting 3 grows the polygon by 3 pixels and rounds its corners; the box is padded by 8
    // to hold that.
    canvas.Fill([&shape](float px, float py) { return PolygonSdf(shape, px, py) - 3.f; },
                [=](float px, float py) {
                    // Moonlight from the upper left; lichen and weather as noise.
                    const float side = Clamp01((x + lean * 0.5f - px) / width + 0.45f);
                    const float n = Fbm(px / 14.f, py / 20.f, 4, texture);
                    // Without lean, side falls from 0.95 at the left edge to 0 just before the
                    // right one, and the noise breaks up the transition.
                    Rgb c = Mix(dark, lit, Clamp01(side * 0.8f + 0.12f * n));
                    return Scale(c, 0.95f + 0.1f * n);
                },
                1.f, Floor(x - hw - lean - 8), Floor(baseY - height - 8),
                Ceil(x + hw + std::fabs(lean) + 8), Ceil(baseY + 8));
}

// x and y are the top left corner of the pane. The light around it goes first, so the pane and its
// bars stay crisp on top.
void WindowGlow(Canvas& canvas, float x, float y, float w, float h, Rgb frame) {
    canvas.Glow(x + w * 0.5f, y + h * 0.5f, std::max(w, h) * 2.2f, Hex(0xffb347), 0.22f);
    canvas.Fill(
        [=](float px, float py) {
            return RoundedBoxSdf(px, py, x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f, 1.5f);
        },
        [=](float px, float py) {
            const float t = Clamp01((py - y) / h);
            // 1 on the middle line and 0.5 at the sides, so the sides add at most 0.15 to the mix
            // below and the height does most of the shading.
            const float c = Clamp01(1.f - std::fabs(px - x - w * 0.5f) / w);
            return Mix(Hex(0xffd98a), Hex(0xf39a3a), t * 0.7f + (1.f - c) * 0.3f);
        },
        1.f, Floor(x - 2), Floor(y - 2), Ceil(x + w + 2), Ceil(y + h + 2));
    // Glazing bars.
    Capsule(canvas, x + w * 0.5f, y, x + w * 0.5f, y + h, std::max(0.6f, w * 0.05f), frame);
    // The lower limit keeps the bars visible in small windows: up to a height of 15 the radius
    // stays at 0.6.
    Capsule(canvas, x, y + h * 0.5f, x + w, y + h * 0.5f, std::max(0.6f, h * 0.04f), frame);
}

void House(Canvas& canvas, float x, float baseY, float width, float height, Rgb wall, Rgb roof,
           bool lit, std::uint64_t seed) {
    Random random(seed);
    const float roofH = height * random.Uniform(0.55f, 0.75f);
    const float top = baseY - height;
    // Chimney first, so the roof covers its foot.
    const float chX = x + width * random.Uniform(0.2f, 0.75f);
    // The chimney stands from 0.05 to 1.05 of roofH above the wall, so it ends just over the ridge
    // of the roof.
    canvas.Fill(
        [=](float px, float py) {
            return RoundedBoxSdf(px, py, chX, top - roofH * 0.55f, width * 0.05f, roofH * 0.5f,
                                 1.f);
        },
        roof, 1.f, Floor(chX - width * 0.1f), Floor(top - roofH * 1.2f), Ceil(chX + width * 0.1f),
        Ceil(top));
    canvas.Fill(
        [=](float px, float py) {
            return RoundedBoxSdf(px, py, x + width * 0.5f, baseY - height * 0.5f, width * 0.5f,
                                 height * 0.5f, 1.f);
        },
        [=](float px, float py) {
            const float n = Fbm(px / 6.f, py / 6.f, 3, static_cast<std::uint32_t>(seed));
            return Scale(wall, 0.92f + 0.12f * n);
        },
        1.f, Floor(x - 2), Floor(top - 2), Ceil(x + width + 2), Ceil(baseY + 2));
    // The roof overhangs the walls by 8 % of the width on both sides and dips 2 pixels below their
    // top, which hides the joint.
    const std::vector<Vec2> gable = {{x - width * 0.08f, top + 2.f},
                                     {x + width * 1.08f, top + 2.f},
                                     {x + width * 0.5f, top - roofH}};
    canvas.Fill([&gable](float px, float py) { return PolygonSdf(gable, px, py); }, roof, 1.f,
                Floor(x - width * 0.1f - 2), Floor(top - roofH - 2), Ceil(x + width * 1.1f + 2),
                Ceil(top + 4));
    const int windows = width > 90.f ? 2 : 1;
    // The smaller limit wins, so windows fit low, wide houses as well. A width of 100 and a height
    // of 60 give min(20, 18) = 18.
    const float ww = std::min(width * 0.2f, height * 0.3f);
    const float wh = ww * 1.15f;
    for (int i = 0; i < windows; ++i) {
        // A single window is centred; a pair is centred at 22 % and 78 % of the width.
        const float wx = windows == 1 ? x + width * 0.5f - ww * 0.5f
                                      : x + width * (i == 0 ? 0.22f : 0.78f) - ww * 0.5f;
        const float wy = baseY - height * 0.68f;
        if (lit) {
            WindowGlow(canvas, wx, wy, ww, wh, Scale(wall, 0.55f));
        } else {
            canvas.Fill(
                [=](float px, float py) {
                    return RoundedBoxSdf(px, py, wx + ww * 0.5f, wy + wh * 0.5f, ww * 0.5f,
                                         wh * 0.5f, 1.f);
                },
                Scale(wall, 0.45f), 1.f, Floor(wx - 2), Floor(wy - 2), Ceil(wx + ww + 2),
                Ceil(wy + wh + 2));
        }
    }
}

// The lantern has a fixed size in pixels and only the post and the light scale with height, which
// must be above 18 for the post to have any length.
void LampPost(Canvas& canvas, float x, float baseY, float height, Rgb iron) {
    const float top = baseY - height;
    // A wide faint light and a small strong one share the lantern's position. They go before the
    // iron so that the post stands dark against them.
    canvas.Glow(x, top + 10.f, height * 1.3f, Hex(0xffa545), 0.42f);
    canvas.Glow(x, top + 10.f, height * 0.3f, Hex(0xffd27a), 0.6f);
    Capsule(canvas, x, baseY, x, top + 18.f, 3.f, iron);
    Capsule(canvas, x - 9.f, baseY, x + 9.f, baseY, 3.f, iron);
    // The lantern spans from 3 pixels above top to 19 below it and covers the upper end of the
    // post.
    canvas.Fill(
        [=](float px, float py) { return RoundedBoxSdf(px, py, x, top + 8.f, 8.f, 11.f, 2.f); },
        Hex(0xffdf9a), 1.f, Floor(x - 12), Floor(top - 6), Ceil(x + 12), Ceil(top + 24));
    const std::vector<Vec2> cap = {{x - 12.f, top - 2.f}, {x + 12.f, top - 2.f}, {x, top - 12.f}};
    canvas.Fill([&cap](float px, float py) { return PolygonSdf(cap, px, py); }, iron, 1.f,
                Floor(x - 14), Floor(top - 14), Ceil(x + 14), Ceil(top + 2));
}

void Grass(Canvas& canvas, const Skyline& ground, Rgb colour, std::uint64_t seed, int count,
           float maxHeight) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        // Stops short of the last column, so x is a valid index into ground, which must be as long
        // as the canvas is wide.
        const float x = random.Uniform(0.f, static_cast<float>(canvas.Width() - 1));
        // Blades are rooted 2 to 40 pixels below the ground line, so they spread over the slope
        // instead of lining its edge.
        const float base = ground[static_cast<std::size_t>(x)] + random.Uniform(2.f, 40.f);
        const float h = random.Uniform(0.3f, 1.f) * maxHeight;
        const float bend = random.Uniform(-0.35f, 0.6f) * h;
        Capsule(canvas, x, base, x + bend, base - h, random.Uniform(0.5f, 1.1f), colour, 0.9f);
    }
}

// Darkens whatever has been painted so far, so it belongs at the end of a scene.
void Vignette(Canvas& canvas, float strength) {
    const float cx = static_cast<float>(canvas.Width()) * 0.5f;
    const float cy = static_cast<float>(canvas.Height()) * 0.5f;
    canvas.Wash(
        [=](float x, float y) {
            // Scaled so that a corner gives 1 and the middle of a side 0.71, whatever the
            // picture's proportions. With strength 0.5 the corner is darkened by 0.5 and the
            // middle of a side by about 0.23, while nothing changes inside 0.45.
            const float d = std::hypot((x - cx) / cx, (y - cy) / cy) / std::sqrt(2.f);
            return strength * Smoothstep(0.45f, 1.f, d);
        },
        [](float, float) {
            return Rgb{0.f, 0.f, 0.02f};
        });
}
