// Writes the content the benchmarks run on, laid out like the game's Assets folder:
//   <out>/load/Assets                   the load pack: large images, sounds, music, texts, scenes
//   <out>/mixed/Assets                  the mixed pack: shaped like a real game (MixedPack.hpp)
//   <out>/frame-<N>-<own|shared>/Assets the frame scenes: N small sprites plus 20 buttons
//   <out>/long-track/Assets             a small pack whose one track lasts 10 minutes (the
//                                       browser's memory after loading it: scripts/bench)
// Everything comes from fixed seeds, so every run measures the same bytes.
// Usage: vaelmoor-bench-gen --out DIR --font TTF [--tiny]
// With --real LIST instead of --font, it writes <out>/Assets alone: a real-content tree from the
// packaged files LIST names (RealContent.hpp; bench/real-content.sh makes the list).

#include <cstddef>
#include <exception>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/Content.hpp"
#include "bench/MixedPack.hpp"
#include "bench/RealContent.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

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
    fs::path out, font, real;
    bool tiny = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--font" && i + 1 < argc) {
            font = argv[++i];
        } else if (arg == "--real" && i + 1 < argc) {
            real = argv[++i];
        } else if (arg == "--tiny") {
            tiny = true;
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty() || font.empty() == real.empty()) {
        std::cerr << "usage: vaelmoor-bench-gen --out DIR (--font TTF [--tiny] | --real LIST)\n";
        return 2;
    }
    try {
        if (!real.empty()) {
            fs::remove_all(out);
            MakeRealContent(out / "Assets", ReadRealFileList(real), 200);
            return 0;
        }
        fs::remove_all(out);
        const LoadPackSize pack = tiny ? LoadPackSize{8, 64, 2, 1, 3, 4, 0.5f}
                                       : LoadPackSize{200, 512, 20, 5, 100, 100, 10.f};
        MakeLoadPack(out / "load" / "Assets", font, pack);
        MakeMixedPack(out / "mixed" / "Assets", font, tiny);
        MakeLoadPack(out / "long-track" / "Assets", font,
                     LoadPackSize{8, 64, 2, 1, 3, 4, tiny ? 0.5f : 600.f});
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
