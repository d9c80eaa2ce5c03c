/*
 * Holds a picture as rows of pixels, four floats each, with the colour not multiplied by alpha,
 * and composites shapes and lights onto it. Fill turns the signed distance at a pixel's centre
 * into coverage and hands the shaded colour to Blend; Glow and Wash end in Blend too, so the order
 * of drawing calls is the stacking order. Save goes through ToImage, where the floats are first
 * reduced to 8 bits. Noise depends only on its arguments, and Random only on its seed and earlier
 * draws, so the same calls in the same order give the same picture.
 */
#include "tools/make_assets/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

Rgb Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.f, static_cast<float>(rgb & 0xff) / 255.f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

float Clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

// Cubic ease with zero slope at both ends. The edges must differ, since their difference is the
// divisor. With edges 0.45 and 1, x = 0.725 gives t = 0.5 and a result of 0.25 * 2 = 0.5.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

std::uint64_t Random::Next() {
    // The state moves by a fixed odd step, so it passes through all 2^64 values before repeating.
    // The lines below scramble a copy and never feed back into it.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float Random::Uniform(float lo, float hi) {
    // A float holds 24 significant bits, so the top 24 bits convert exactly and unit stays below
    // 1; a longer integer could round up to 1.
    const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24);
    return lo + (hi - lo) * unit;
}

namespace {

float Lattice(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates hash as well as positive
    // ones.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits map 0 to -1 and 0xffffff to about 1.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x7fffff) - 1.f;
}

}  // namespace

float ValueNoise(float x, float y, std::uint32_t seed) {
    // A bare cast would round towards zero and make the cells around 0 overlap. With floor, x =
    // -0.3 lies in cell -1 at fraction 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    // Eased weights flatten the noise at the lattice points, so no creases show along the cell
    // borders.
    const float tx = Smoothstep(0.f, 1.f, x - fx);
    const float ty = Smoothstep(0.f, 1.f, y - fy);
    const float a = Lattice(ix, iy, seed);
    const float b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed);
    const float d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Sums octaves of halving amplitude and divides by their total, which keeps the range of a single
// ValueNoise. Four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375. At least one octave is
// needed, or the division is 0 / 0.
float Fbm(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0.f;
    float amplitude = 0.5f;
    float norm = 0.f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amplitude;
        // The offsets and the factor just off 2 keep the lattices of successive octaves from
        // lining up.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.7f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

Canvas::Canvas(int width, int height, Rgb fill, float alpha)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width * height) * 4) {
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = fill.r;
        rgba_[i + 1] = fill.g;
        rgba_[i + 2] = fill.b;
        rgba_[i + 3] = alpha;
    }
}

void Canvas::Blend(int x, int y, Rgb colour, float alpha) {
    // Leaving on zero alpha also protects the divisions below: past this point out is greater than
    // 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.f) {
        return;
    }
    alpha = std::min(alpha, 1.f);
    float* p = &rgba_[static_cast<std::size_t>(y * width_ + x) * 4];
    // The old pixel counts only as far as the new one lets it through. Alpha 0.5 over 0.5 gives
    // below = 0.25 and out = 0.75, so the new colour weighs two thirds and the old one third.
    const float below = p[3] * (1.f - alpha);
    const float out = alpha + below;
    p[0] = (colour.r * alpha + p[0] * below) / out;
    p[1] = (colour.g * alpha + p[1] * below) / out;
    p[2] = (colour.b * alpha + p[2] * below) / out;
    p[3] = out;
}

void Canvas::Set(int x, int y, Rgb colour, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    float* p = &rgba_[static_cast<std::size_t>(y * width_ + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = alpha;
}

// Unlike Blend and Set, the two readers do not check the bounds; the caller must stay inside the
// picture.
Rgb Canvas::ColourAt(int x, int y) const {
    const float* p = &rgba_[static_cast<std::size_t>(y * width_ + x) * 4];
    return {p[0], p[1], p[2]};
}

float Canvas::AlphaAt(int x, int y) const {
    return rgba_[static_cast<std::size_t>(y * width_ + x) * 4 + 3];
}

void Canvas::Fill(const Sdf& sdf, const Shader& shade, float opacity, int x0, int y0, int x1,
                  int y1) {
    // Callers may pass boxes that hang over the border. After clipping, an empty or reversed box
    // simply runs no loop.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // The edge ramp: a distance of -0.5 or less covers the pixel fully, 0 covers half of
            // it, 0.5 or more nothing. A box therefore has to reach at least half a pixel beyond
            // its shape.
            const float coverage = Clamp01(0.5f - sdf(px, py));
            if (coverage > 0.f) {
                Blend(x, y, shade(px, py), coverage * opacity);
            }
        }
    }
}

void Canvas::Fill(const Sdf& sdf, Rgb colour, float opacity, int x0, int y0, int x1, int y1) {
    Fill(
        sdf, [colour](float, float) { return colour; }, opacity, x0, y0, x1, y1);
}

void Canvas::Glow(float cx, float cy, float radius, Rgb colour, float opacity) {
    const int x0 = static_cast<int>(std::floor(cx - radius));
    const int y0 = static_cast<int>(std::floor(cy - radius));
    const int x1 = static_cast<int>(std::ceil(cx + radius)) + 1;
    const int y1 = static_cast<int>(std::ceil(cy + radius)) + 1;
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            // Falls from 1 at the centre to 0 at the radius. Squared below, it leaves a quarter of
            // the opacity halfway out and fades in without a visible rim.
            const float t = 1.f - std::sqrt(dx * dx + dy * dy) / radius;
            if (t > 0.f) {
                Blend(x, y, colour, opacity * t * t);
            }
        }
    }
}

void Canvas::Wash(const std::function<float(float x, float y)>& alpha, const Shader& colour) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float a = alpha(px, py);
            if (a > 0.f) {
                Blend(x, y, colour(px, py), a);
            }
        }
    }
}

sf::Image Canvas::ToImage() const {
    static const float kBayer[4][4] = {{0.f, 8.f, 2.f, 10.f},
                                       {12.f, 4.f, 14.f, 6.f},
                                       {3.f, 11.f, 1.f, 9.f},
                                       {15.f, 7.f, 13.f, 5.f}};
    sf::Image image;
    image.create(static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float* p = &rgba_[static_cast<std::size_t>(y * width_ + x) * 4];
            // Sixteen evenly spaced offsets from 1/32 to 31/32, averaging 0.5, so an area keeps
            // its mean brightness.
            const float dither = (kBayer[y & 3][x & 3] + 0.5f) / 16.f;
            // A channel at 100.3 of 255 becomes 101 only where dither is at least 0.7, which holds
            // for 5 of the 16 cells, and 100 elsewhere. Alpha is rounded without the pattern.
            auto quantise = [dither](float v) {
                return static_cast<sf::Uint8>(
                    std::min(255.f, std::floor(Clamp01(v) * 255.f + dither)));
            };
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(quantise(p[0]), quantise(p[1]), quantise(p[2]),
                                     static_cast<sf::Uint8>(std::lround(Clamp01(p[3]) * 255.f))));
        }
    }
    return image;
}

void Canvas::Save(const std::string& path) const {
    if (!ToImage().saveToFile(path)) {
        throw std::runtime_error("cannot write " + path);
    }
}

float CircleSdf(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Measures to a box shrunk by radius, then subtracts radius to push the edge back out with round
// corners. With half sizes of 126 and a radius of 40, the centre has qx = qy = -86 and a result of
// -86 - 40 = -126.
float RoundedBoxSdf(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x - cx) - halfW + radius;
    const float qy = std::fabs(y - cy) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Divides the scaled distance by its slope to get back to pixels. With rx = 20 and ry = 10, a
// point 21 to the right of the centre has k = 1.05 and gradient = 0.0525, which gives 1.
float EllipseSdf(float x, float y, float cx, float cy, float rx, float ry) {
    // Not an exact distance, but close enough near the edge for a one-pixel ramp.
    const float nx = (x - cx) / rx;
    const float ny = (y - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    const float gradient = std::sqrt(nx * nx / (rx * rx) + ny * ny / (ry * ry));
    // The gradient vanishes at the centre, where the quotient would be 0 / 0.
    return gradient > 0.f ? (k - 1.f) * k / gradient : -std::min(rx, ry);
}

// Takes the nearest edge for the distance and the parity of edge crossings for the sign, so either
// winding works. The list must not be empty, and neighbouring points must differ, because the
// squared edge length is a divisor.
float PolygonSdf(const std::vector<Vec2>& v, float x, float y) {
    float best = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float sign = 1.f;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x;
        const float ey = v[j].y - v[i].y;
        const float wx = x - v[i].x;
        const float wy = y - v[i].y;
        const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float bx = wx - ex * t;
        const float by = wy - ey * t;
        best = std::min(best, bx * bx + by * by);
        // The test is half-open, >= at one end and < at the other, so a ray through a shared
        // vertex is not counted twice. Each crossing to one side of the point flips the sign.
        const bool c1 = y >= v[i].y;
        const bool c2 = y < v[j].y;
        const bool c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(best);
}
