// Writes the content the benchmarks run on, laid out like the game's Assets folder:
//   <out>/load/Assets/...              the load pack: many large images, sounds, music, texts,
//   scenes <out>/frame-<N>-<own|shared>/Assets the frame scenes: N small sprites plus 20 buttons
// Everything comes from fixed seeds, so every run measures the same bytes.
// Usage: vaelmoor-bench-gen --out DIR --font TTF [--tiny]

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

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

sf::Uint8 Clamp(float v) {
    return static_cast<sf::Uint8>(std::clamp(v, 0.f, 255.f));
}

// A gradient in a random direction, a few translucent circles and rectangles, and per-pixel
// noise: content a PNG encoder cannot shrink to nothing, like real art.
sf::Image MakePicture(unsigned width, unsigned height, std::uint64_t seed) {
    Rng rng(seed);
    const sf::Color from = rng.Colour();
    const sf::Color to = rng.Colour();
    const float angle = rng.Real(0.f, 6.2831853f);
    const float dx = std::cos(angle), dy = std::sin(angle);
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
        s.b = rng.Real(0.05f, 0.3f) * static_cast<float>(height);
        s.colour = rng.Colour();
    }
    std::vector<sf::Uint8> pixels(std::size_t{width} * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float t = (fx * dx + fy * dy) / span;
            t = t - std::floor(t);
            float rgb[3] = {from.r + t * (to.r - from.r), from.g + t * (to.g - from.g),
                            from.b + t * (to.b - from.b)};
            for (const Shape& s : shapes) {
                const float ox = fx - s.x, oy = fy - s.y;
                const bool inside = s.circle ? ox * ox + oy * oy < s.a * s.a
                                             : std::abs(ox) < s.a && std::abs(oy) < s.b;
                if (inside) {
                    rgb[0] = 0.4f * rgb[0] + 0.6f * s.colour.r;
                    rgb[1] = 0.4f * rgb[1] + 0.6f * s.colour.g;
                    rgb[2] = 0.4f * rgb[2] + 0.6f * s.colour.b;
                }
            }
            const std::uint64_t h = (std::uint64_t{x} * 73856093u) ^
                                    (std::uint64_t{y} * 19349663u) ^ (seed * 83492791u);
            const float noise = static_cast<float>((h * 0x9E3779B97F4A7C15ull) >> 59) - 16.f;
            sf::Uint8* p = &pixels[(std::size_t{y} * width + x) * 4];
            p[0] = Clamp(rgb[0] + noise);
            p[1] = Clamp(rgb[1] + noise);
            p[2] = Clamp(rgb[2] + noise);
            p[3] = 255;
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

// A tone sweeping in pitch under a decaying envelope, with a little noise; WAV or OGG by the
// file's extension. Written through SFML's encoders, which need no audio device.
void SaveSound(const fs::path& path, float seconds, unsigned channels, std::uint64_t seed) {
    fs::create_directories(path.parent_path());
    Rng rng(seed);
    const unsigned rate = 44100;
    const float f0 = rng.Real(110.f, 880.f), f1 = rng.Real(110.f, 880.f);
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    std::vector<sf::Int16> samples(frames * channels);
    float phase = 0.f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        phase += 6.2831853f * (f0 + (f1 - f0) * t) / rate;
        const float envelope = std::exp(-3.f * t) * (1.f - std::exp(-200.f * t));
        const float value = 0.6f * std::sin(phase) * envelope + rng.Real(-0.02f, 0.02f);
        for (unsigned c = 0; c < channels; ++c) {
            samples[i * channels + c] = static_cast<sf::Int16>(value * 32000.f);
        }
    }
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

void SaveJson(const fs::path& path, const json& value) {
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
        text += (w % 12 == 11) ? ".\n" : " ";
    }
    return text;
}

// Runs job(i) for i in [0, count) on every core: PNG encoding dominates the generator's time.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    std::exception_ptr failure;
    std::mutex failureMutex;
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
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))),
                       '0') +
           s;
}

struct LoadPackSize {
    std::size_t images, imageSide, sounds, music, texts, scenes;
    float musicSeconds;
};

// The load pack: a quarter of the images are backgrounds (one of them the loading image), some
// sprites sit in sub-folders so the walk recurses; every scene names real assets.
void MakeLoadPack(const fs::path& assets, const fs::path& font, const LoadPackSize& size) {
    MakeKindFolders(assets, font);
    const std::size_t backgrounds = size.images / 4;
    std::vector<std::string> spriteIds, backgroundIds, musicIds, textIds;
    std::vector<fs::path> imagePaths;
    for (std::size_t i = 0; i < size.images; ++i) {
        std::string id;
        if (i < backgrounds) {
            id = i == 0 ? "Backgrounds/loading" : "Backgrounds/bg_" + Num(i, 3);
            backgroundIds.push_back(id);
        } else {
            const char* folder = i % 3 == 0 ? "ui/" : (i % 3 == 1 ? "props/" : "");
            id = "Sprites/" + std::string(folder) + "sprite_" + Num(i, 3);
            spriteIds.push_back(id);
        }
        imagePaths.push_back(assets / (id + ".png"));
    }
    ParallelFor(imagePaths.size(), [&](std::size_t i) {
        const unsigned side = static_cast<unsigned>(size.imageSide);
        SavePicture(imagePaths[i], side, side, 1000 + i);
    });
    ParallelFor(size.sounds + size.music, [&](std::size_t i) {
        if (i < size.sounds) {
            const char* ext = i % 2 == 0 ? ".wav" : ".ogg";
            SaveSound(assets / "Sounds" / ("sound_" + Num(i, 2) + ext),
                      0.3f + 0.05f * static_cast<float>(i % 10), 1, 2000 + i);
        } else {
            const std::size_t m = i - size.sounds;
            SaveSound(assets / "Music" / ("track_" + Num(m, 2) + ".ogg"), size.musicSeconds, 2,
                      3000 + m);
        }
    });
    for (std::size_t m = 0; m < size.music; ++m) {
        musicIds.push_back("Music/track_" + Num(m, 2));
    }
    for (std::size_t t = 0; t < size.texts; ++t) {
        const std::string id = "Text/lore_" + Num(t, 3);
        SaveText(assets / (id + ".md"), Prose(4000 + t, 200 + 40 * (t % 10)));
        textIds.push_back(id);
    }
    std::vector<std::string> sceneIds = {"Scenes/main_menu", "Scenes/escape", "Scenes/exit"};
    for (std::size_t s = sceneIds.size(); s < size.scenes; ++s) {
        sceneIds.push_back("Scenes/level_" + Num(s, 3));
    }
    for (std::size_t s = 0; s < sceneIds.size(); ++s) {
        Rng rng(5000 + s);
        auto pick = [&rng](const std::vector<std::string>& from) {
            return from[static_cast<std::size_t>(rng.Int(0, static_cast<int>(from.size()) - 1))];
        };
        json scene;
        scene["background"] = pick(backgroundIds);
        scene["music"] = s % 4 == 3 ? std::string() : pick(musicIds);
        json sprites = json::array(), buttons = json::array(), boxes = json::array();
        for (int k = 0; k < 12; ++k) {
            json sprite = {{"id", "deco_" + std::to_string(k)},
                           {"path", pick(spriteIds)},
                           {"position", {{"x", rng.Int(0, 1100)}, {"y", rng.Int(0, 600)}}},
                           {"scale", rng.Real(0.1f, 0.5f)}};
            if (k % 4 == 0) {
                sprite["crop"] = {{"x1", 0}, {"y1", 0}, {"x2", 256}, {"y2", 128}};
            }
            sprites.push_back(sprite);
        }
        for (int b = 0; b < 4; ++b) {
            const std::string button = "button_" + std::to_string(b);
            const json position = {{"x", 80 + 280 * b}, {"y", 600}};
            sprites.push_back({{"id", button},
                               {"path", pick(spriteIds)},
                               {"position", position},
                               {"scale", 0.4f}});
            sprites.push_back({{"id", button + "_hover"},
                               {"path", pick(spriteIds)},
                               {"position", position},
                               {"scale", 0.4f}});
            buttons.push_back({{"spriteId", button},
                               {"onHover", button + "_hover"},
                               {"targetScene", b == 3 ? std::string("RESUME") : pick(sceneIds)},
                               {"soundId", "Sounds/sound_" + Num(static_cast<std::size_t>(b), 2)}});
            boxes.push_back({{"spriteId", button}, {"text", "Go " + std::to_string(b)}});
        }
        boxes.push_back({{"spriteId", "deco_0"}, {"mdFile", pick(textIds)}, {"fontSize", 18}});
        scene["sprites"] = sprites;
        scene["buttons"] = buttons;
        scene["textboxes"] = boxes;
        SaveJson(assets / (sceneIds[s] + ".json"), scene);
    }
}

// A frame scene: `count` small sprites spread over the window, then 20 buttons (a sprite and its
// hover sprite each, labelled by a text box). Positions and sizes depend only on the sprite's
// index, so both texture layouts draw the same rectangles: with `shared` the sprites take their
// textures from eight, in runs of 25 consecutive sprites; otherwise each has its own.
void MakeFrameScene(const fs::path& assets, const fs::path& font, std::size_t count, bool shared) {
    constexpr std::size_t kShared = 8, kRun = 25, kButtons = 20;
    MakeKindFolders(assets, font);
    SavePicture(assets / "Backgrounds" / "loading.png", 64, 36, 7);
    SavePicture(assets / "Backgrounds" / "field.png", 640, 360, 8);
    const std::size_t textures = shared ? kShared : count;
    ParallelFor(textures, [&](std::size_t t) {
        SavePicture(assets / "Sprites" / ("tile_" + Num(t, 4) + ".png"), 32, 32, 10000 + t);
    });
    const std::size_t buttonTextures = shared ? 1 : kButtons;
    for (std::size_t b = 0; b < buttonTextures; ++b) {
        SavePicture(assets / "Sprites" / ("button_" + Num(b, 2) + ".png"), 160, 40, 20000 + b);
        SavePicture(assets / "Sprites" / ("hover_" + Num(b, 2) + ".png"), 160, 40, 30000 + b);
    }
    json sprites = json::array(), buttons = json::array(), boxes = json::array();
    for (std::size_t i = 0; i < count; ++i) {
        Rng rng(40000 + i);
        const std::size_t texture = shared ? (i / kRun) % kShared : i;
        // A crop gives every sprite its 16-32 px size in both layouts, on 32 x 32 textures.
        sprites.push_back(
            {{"id", "s" + std::to_string(i)},
             {"path", "Sprites/tile_" + Num(texture, 4)},
             {"position", {{"x", rng.Int(0, 1248)}, {"y", rng.Int(0, 688)}}},
             {"scale", 1},
             {"crop", {{"x1", 0}, {"y1", 0}, {"x2", rng.Int(16, 32)}, {"y2", rng.Int(16, 32)}}}});
    }
    for (std::size_t b = 0; b < kButtons; ++b) {
        const std::size_t texture = shared ? 0 : b;
        const json position = {{"x", 60 + 300 * (b % 4)}, {"y", 80 + 130 * (b / 4)}};
        const std::string id = "button" + std::to_string(b);
        sprites.push_back({{"id", id},
                           {"path", "Sprites/button_" + Num(texture, 2)},
                           {"position", position},
                           {"scale", 1}});
        sprites.push_back({{"id", id + "_hover"},
                           {"path", "Sprites/hover_" + Num(texture, 2)},
                           {"position", position},
                           {"scale", 1}});
        buttons.push_back(
            {{"spriteId", id}, {"onHover", id + "_hover"}, {"targetScene", "Scenes/main_menu"}});
        boxes.push_back(
            {{"spriteId", id}, {"text", "Option " + std::to_string(b)}, {"fontSize", 20}});
    }
    json scene = {{"background", "Backgrounds/field"},
                  {"music", ""},
                  {"sprites", sprites},
                  {"buttons", buttons},
                  {"textboxes", boxes}};
    SaveJson(assets / "Scenes" / "main_menu.json", scene);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, font;
    bool tiny = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--font" && i + 1 < argc) {
            font = argv[++i];
        } else if (arg == "--tiny") {
            tiny = true;
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty() || font.empty()) {
        std::cerr << "usage: vaelmoor-bench-gen --out DIR --font TTF [--tiny]\n";
        return 2;
    }
    try {
        fs::remove_all(out);
        const LoadPackSize pack = tiny ? LoadPackSize{8, 64, 2, 1, 3, 4, 0.5f}
                                       : LoadPackSize{200, 512, 20, 5, 100, 100, 10.f};
        MakeLoadPack(out / "load" / "Assets", font, pack);
        const std::vector<std::size_t> sizes =
            tiny ? std::vector<std::size_t>{10} : std::vector<std::size_t>{100, 1000, 5000};
        for (std::size_t count : sizes) {
            for (bool shared : {false, true}) {
                const std::string name =
                    "frame-" + std::to_string(count) + (shared ? "-shared" : "-own");
                MakeFrameScene(out / name / "Assets", font, count, shared);
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-bench-gen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
