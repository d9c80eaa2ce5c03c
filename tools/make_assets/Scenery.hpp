#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/make_assets/Canvas.hpp"

// Landscape pieces shared by the backgrounds. Heights are per pixel column: the y of the ground's
// top edge.
using Skyline = std::vector<float>;

void SkyGradient(Canvas& canvas, const std::vector<std::pair<float, Rgb>>& stops);
void Stars(Canvas& canvas, std::uint64_t seed, int count, float maxY, float brightness);
void Moon(Canvas& canvas, float cx, float cy, float radius, float haloOpacity);

// A rolling ridge: baseY minus amplitude times noise; returns its skyline.
Skyline Ridge(int width, float baseY, float amplitude, float wavelength, std::uint32_t seed);
// Fills below the skyline, colour top to bottom, with a thin lit rim along the top edge.
void FillGround(Canvas& canvas, const Skyline& skyline, Rgb top, Rgb bottom, Rgb rim,
                float rimOpacity);
// A horizontal band of drifting mist around centreY.
void MistBand(Canvas& canvas, float centreY, float thickness, float density, Rgb colour,
              std::uint32_t seed, float grain = 220.f);

void FirTree(Canvas& canvas, float x, float baseY, float height, Rgb colour);
void WindTree(Canvas& canvas, float x, float baseY, float height, Rgb colour, std::uint32_t seed);
void StandingStone(Canvas& canvas, float x, float baseY, float width, float height, float lean,
                   Rgb dark, Rgb lit, std::uint64_t seed);
// A cottage; windows glow when lit.
void House(Canvas& canvas, float x, float baseY, float width, float height, Rgb wall, Rgb roof,
           bool lit, std::uint64_t seed);
void WindowGlow(Canvas& canvas, float x, float y, float w, float h, Rgb frame);
void LampPost(Canvas& canvas, float x, float baseY, float height, Rgb iron);
void Grass(Canvas& canvas, const Skyline& ground, Rgb colour, std::uint64_t seed, int count,
           float maxHeight);
void Capsule(Canvas& canvas, float x0, float y0, float x1, float y1, float radius, Rgb colour,
             float opacity = 1.f);
void Vignette(Canvas& canvas, float strength);
