#pragma once

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Colour with components in 0..1, kept as floats so that layered mist and glows do not band.
struct Rgb {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
};

Rgb Hex(std::uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float k);

float Clamp01(float v);
float Smoothstep(float edge0, float edge1, float x);

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
};

// Deterministic pseudo-random numbers (splitmix64): the standard distributions are not the same
// on every library, and the assets must come out byte for byte the same.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    float Uniform(float lo, float hi);  // [lo, hi)

private:
    std::uint64_t state_;
};

// Smooth value noise in about -1..1, and its fractal sum.
float ValueNoise(float x, float y, std::uint32_t seed);
float Fbm(float x, float y, int octaves, std::uint32_t seed);

// A straight-alpha RGBA picture in floats. Shapes are given as signed distance functions in
// pixels (negative inside); a one-pixel ramp at the edge gives anti-aliasing for free.
class Canvas {
public:
    using Sdf = std::function<float(float x, float y)>;
    using Shader = std::function<Rgb(float x, float y)>;

    Canvas(int width, int height, Rgb fill = {}, float alpha = 0.f);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Source-over compositing of one colour at one pixel.
    void Blend(int x, int y, Rgb colour, float alpha);
    // Replaces the pixel, alpha included.
    void Set(int x, int y, Rgb colour, float alpha);
    Rgb ColourAt(int x, int y) const;
    float AlphaAt(int x, int y) const;

    // Fills the inside of sdf over the box [x0, x1) x [y0, y1), each pixel shaded by shade.
    void Fill(const Sdf& sdf, const Shader& shade, float opacity, int x0, int y0, int x1, int y1);
    void Fill(const Sdf& sdf, Rgb colour, float opacity, int x0, int y0, int x1, int y1);
    // A soft round light: opacity * (1 - d/radius)^2 around the centre.
    void Glow(float cx, float cy, float radius, Rgb colour, float opacity);
    // Every pixel at once: alpha(x, y) of colour(x, y) over what is there.
    void Wash(const std::function<float(float x, float y)>& alpha, const Shader& colour);

    // 8-bit image with ordered dithering, so that dark night gradients stay smooth.
    sf::Image ToImage() const;
    // Writes the image; throws on failure.
    void Save(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<float> rgba_;
};

// Signed distance functions, in pixels.
float CircleSdf(float x, float y, float cx, float cy, float r);
float RoundedBoxSdf(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float EllipseSdf(float x, float y, float cx, float cy, float rx, float ry);
float PolygonSdf(const std::vector<Vec2>& points, float x, float y);
