#pragma once

// What the content generator's packs share: a generator of fixed sequences, pictures, sounds and
// texts written to files, and a loop over the cores. Every writer throws std::runtime_error
// naming the file it cannot write.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// Own generator rather than <random>: the standard distributions may differ between library
// versions, and the content must not.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Int(int lo, int hi) {  // inclusive
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    float Real(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24);
    }
    sf::Color Colour() {
        return sf::Color(static_cast<sf::Uint8>(Int(0, 255)), static_cast<sf::Uint8>(Int(0, 255)),
                         static_cast<sf::Uint8>(Int(0, 255)));
    }

private:
    std::uint64_t state_;
};

// A gradient in a random direction, a few translucent circles and rectangles, and per-pixel noise
// of up to +-noise: content an encoder cannot shrink to nothing, like real art. With a
// silhouette, only the shapes are opaque and the rest is transparent, as in a sprite. A
// shapeNoise of 0 or more puts that much noise on the shapes instead, where a painting's detail
// is, and leaves noise for the rest: packaged art is flat around its figures.
sf::Image MakePicture(unsigned width, unsigned height, std::uint64_t seed, float noise = 16.f,
                      bool silhouette = false, float shapeNoise = -1.f);

// A picture as above, written by SFML's own encoder (the format follows the extension).
void SavePicture(const std::filesystem::path& path, unsigned width, unsigned height,
                 std::uint64_t seed);

// A tone sweeping in pitch under a decaying envelope, with a little noise; WAV or OGG by the
// file's extension. Written through SFML's encoders, which need no audio device.
void SaveSound(const std::filesystem::path& path, float seconds, unsigned channels,
               std::uint64_t seed);

void SaveText(const std::filesystem::path& path, const std::string& text);
void SaveJson(const std::filesystem::path& path, const nlohmann::json& value);

// `words` words of plain prose, a line per sentence of twelve.
std::string Prose(std::uint64_t seed, std::size_t words);

// Runs job(i) for i in [0, count) on every core; rethrows a failure once all have stopped.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job);

// Every kind folder under assets, with the font copied in as Fonts/Roboto-Regular.ttf.
void MakeKindFolders(const std::filesystem::path& assets, const std::filesystem::path& font);

// n in decimal, zero-padded to width digits.
std::string Num(std::size_t n, int width);
