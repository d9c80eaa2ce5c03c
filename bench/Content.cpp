/*
 * Makes pictures, sounds, prose and JSON files whose content follows from the arguments and a
 * seed. Each seeded function builds its own Rng and draws from it in a fixed order, so adding,
 * removing or moving a draw changes everything drawn after it. The functions that save a picture,
 * sound or text create the parent folder first, and SaveJson goes through SaveText. They share no
 * generator state, so jobs run by ParallelFor get the same content whichever thread takes them.
 */
#include "bench/Content.hpp"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Audio/SoundFileWriter.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Clamping comes before the cast because converting an out-of-range float to an 8-bit integer is
// undefined. The fraction is dropped: 254.9 gives 254.
sf::Uint8 Clamp(float v) {
    return static_cast<sf::Uint8>(std::clamp(v, 0.f, 255.f));
}

}  // namespace

sf::Image MakePicture(unsigned width, unsigned height, std::uint64_t seed, float noise,
                      bool silhouette, float shapeNoise) {
    Rng rng(seed);
    const sf::Color from = rng.Colour();
    const sf::Color to = rng.Colour();
    const float angle = rng.Real(0.f, 6.2831853f);
    const float dx = std::cos(angle), dy = std::sin(angle);
    // The picture's extent along the gradient direction. The added 1 keeps it above the largest
    // difference between two pixels, so the gradient never runs through more than one full period.
    const float span =
        std::abs(dx) * static_cast<float>(width) + std::abs(dy) * static_cast<float>(height) + 1.f;
    struct Shape {
        bool circle;
        float x, y, a, b;
        sf::Color colour;
    };
    std::vector<Shape> shapes(static_cast<std::size_t>(rng.Int(3, 8)));
    for (Shape& s : shapes) {
        s.circle = rng.Int(0, 1) == 0;
        s.x = rng.Real(0.f, static_cast<float>(width));
        s.y = rng.Real(0.f, static_cast<float>(height));
        s.a = rng.Real(0.05f, 0.3f) * static_cast<float>(width);
        // Circles use only a, as their radius, but b is drawn for them too, so every shape takes
        // the same number of draws.
        s.b = rng.Real(0.05f, 0.3f) * static_cast<float>(height);
        s.colour = rng.Colour();
    }
    if (silhouette) {
        // A sprite's figure fills its middle: shapes drawn towards the centre, a little larger.
        for (Shape& s : shapes) {
            // Halves the distance to the centre: in a picture 100 wide, x = 0 moves to 25 and x =
            // 100 to 75.
            s.x = 0.5f * (s.x + 0.5f * static_cast<float>(width));
            s.y = 0.5f * (s.y + 0.5f * static_cast<float>(height));
            s.a *= 1.5f;
            s.b *= 1.5f;
        }
    }
    const float noiseScale = noise / 16.f;
    const float shapeScale = shapeNoise < 0 ? noiseScale : shapeNoise / 16.f;
    std::vector<sf::Uint8> pixels(std::size_t{width} * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float t = (fx * dx + fy * dy) / span;
            // Directions pointing left or up give negative values, which wrap into 0 to 1: -0.25
            // becomes 0.75.
            t = t - std::floor(t);
            float rgb[3] = {from.r + t * (to.r - from.r), from.g + t * (to.g - from.g),
                            from.b + t * (to.b - from.b)};
            bool covered = false;
            for (const Shape& s : shapes) {
                const float ox = fx - s.x, oy = fy - s.y;
                const bool inside = s.circle ? ox * ox + oy * oy < s.a * s.a
                                             : std::abs(ox) < s.a && std::abs(oy) < s.b;
                if (inside) {
                    covered = true;
                    // Each shape covers 60% of what lies beneath, so later shapes dominate where
                    // they overlap: 200 under a shape of 100 gives 0.4 * 200 + 0.6 * 100 = 140.
                    rgb[0] = 0.4f * rgb[0] + 0.6f * s.colour.r;
                    rgb[1] = 0.4f * rgb[1] + 0.6f * s.colour.g;
                    rgb[2] = 0.4f * rgb[2] + 0.6f * s.colour.b;
                }
            }
            // The grain is hashed from position and seed instead of drawn from rng, so a pixel's
            // noise does not depend on the order in which pixels are visited.
            const std::uint64_t h = (std::uint64_t{x} * 73856093u) ^
                                    (std::uint64_t{y} * 19349663u) ^ (seed * 83492791u);
            // The top five bits give 0 to 31, shifted to -16 to 15. At noise 16 the scale is 1; at
            // noise 8 it is 0.5, giving -8 to 7.5. One value goes to all three channels, so it
            // changes brightness rather than tint.
            const float grain = (static_cast<float>((h * 0x9E3779B97F4A7C15ull) >> 59) - 16.f) *
                                (covered ? shapeScale : noiseScale);
            sf::Uint8* p = &pixels[(std::size_t{y} * width + x) * 4];
            p[0] = Clamp(rgb[0] + grain);
            p[1] = Clamp(rgb[1] + grain);
            p[2] = Clamp(rgb[2] + grain);
            p[3] = silhouette && !covered ? 0 : 255;
        }
    }
    sf::Image image;
    image.create(width, height, pixels.data());
    return image;
}

void SavePicture(const fs::path& path, unsigned width, unsigned height, std::uint64_t seed) {
    fs::create_directories(path.parent_path());
    if (!MakePicture(width, height, seed).saveToFile(path.string())) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void SaveSound(const fs::path& path, float seconds, unsigned channels, std::uint64_t seed) {
    fs::create_directories(path.parent_path());
    Rng rng(seed);
    const unsigned rate = 44100;
    const float f0 = rng.Real(110.f, 880.f), f1 = rng.Real(110.f, 880.f);
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    // Samples are interleaved and counted over all channels: one second of stereo is 44100 frames
    // but 88200 samples.
    std::vector<sf::Int16> samples(frames * channels);
    float phase = 0.f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // Phase is summed step by step because the pitch changes with t; multiplying the current
        // pitch by the elapsed time would sweep too far.
        phase += 6.2831853f * (f0 + (f1 - f0) * t) / rate;
        // Starts at 0 to avoid a click, rises within the first few hundredths of the length, then
        // decays to about 0.05. Both parts scale with the sound's length.
        const float envelope = std::exp(-3.f * t) * (1.f - std::exp(-200.f * t));
        const float value = 0.6f * std::sin(phase) * envelope + rng.Real(-0.02f, 0.02f);
        for (unsigned c = 0; c < channels; ++c) {
            // The value stays within 0.62 either way, so the product stays below 19841 and fits 16
            // bits.
            samples[i * channels + c] = static_cast<sf::Int16>(value * 32000.f);
        }
    }
    // SFML registers its sound file readers and writers on their first use, without a lock: a
    // first use from two threads at once can corrupt its lists. So the first use is made alone.
    static std::once_flag registered;
    // The name only selects a writer by its extension; no file is opened. Other threads arriving
    // here wait until the registration is done.
    std::call_once(registered,
                   [] { delete sf::SoundFileFactory::createWriterFromFilename("first.wav"); });
    sf::OutputSoundFile file;
    if (!file.openFromFile(path.string(), rate, channels)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    file.write(samples.data(), samples.size());
}

void SaveText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void SaveJson(const fs::path& path, const nlohmann::json& value) {
    SaveText(path, value.dump(2) + "\n");
}

std::string Prose(std::uint64_t seed, std::size_t words) {
    static const char* const kWords[] = {"the",   "moor",  "stone", "road",   "lantern", "river",
                                         "old",   "quiet", "north", "keeper", "mist",    "tower",
                                         "walks", "under", "a",     "bell",   "grey",    "field"};
    Rng rng(seed);
    std::string text;
    for (std::size_t w = 0; w < words; ++w) {
        text += kWords[rng.Int(0, static_cast<int>(std::size(kWords)) - 1)];
        // Every twelfth word ends a line. A count that is no multiple of twelve leaves the text
        // ending in a space, without a full stop.
        text += (w % 12 == 11) ? ".\n" : " ";
    }
    return text;
}

// Threads take the next index from a shared counter, so job must bear running on several threads
// at once and in no fixed order. A throwing job does not stop the others; of several failures, the
// last one stored is rethrown.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    std::exception_ptr failure;
    std::mutex failureMutex;
    // hardware_concurrency may return 0 when the number is unknown; one thread then does all the
    // work.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) {
                try {
                    job(i);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    failure = std::current_exception();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void MakeKindFolders(const fs::path& assets, const fs::path& font) {
    for (const char* kind :
         {"Sprites", "Backgrounds", "Sounds", "Music", "Fonts", "Text", "Scenes"}) {
        fs::create_directories(assets / kind);
    }
    fs::copy_file(font, assets / "Fonts" / "Roboto-Regular.ttf",
                  fs::copy_options::overwrite_existing);
}

std::string Num(std::size_t n, int width) {
    std::string s = std::to_string(n);
    // Without the max, a number longer than width would turn a negative count into a huge size.
    // Num(7, 3) gives "007", Num(1234, 3) gives "1234".
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))),
                       '0') +
           s;
}
