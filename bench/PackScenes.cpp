/*
 * Lists every scene id first, then builds each scene as one JSON object and saves it under its id,
 * so a button can lead to a scene written later. Each scene has its own generator, and braced
 * lists evaluate left to right, so the order of the draws fixes the output: adding or moving one
 * changes the rest of that scene and no other.
 */
#include "bench/PackScenes.hpp"

#include <nlohmann/json.hpp>

#include "bench/Content.hpp"

using nlohmann::json;

void WritePackScenes(const std::filesystem::path& assets, const PackAssets& pack,
                     std::size_t count) {
    // These three are written even when count is below 3. Numbering goes on from them, so chapter
    // 0 holds scenes 3 to 19 and scene 20 opens chapter 1.
    std::vector<std::string> scenes = {"Scenes/main_menu", "Scenes/escape", "Scenes/exit"};
    for (std::size_t s = scenes.size(); s < count; ++s) {
        scenes.push_back("Scenes/chapter_" + Num(s / 20, 2) + "/scene_" + Num(s, 3));
    }
    for (std::size_t s = 0; s < scenes.size(); ++s) {
        Rng rng(70000 + s);
        // The list must not be empty: its range would be 0 to -1.
        auto pick = [&rng](const std::vector<std::string>& from) {
            return from[static_cast<std::size_t>(rng.Int(0, static_cast<int>(from.size()) - 1))];
        };
        const PackLanguage& language = pack.languages[s % pack.languages.size()];
        // The font follows the language: with 10 languages and 3 fonts, scene 14 has language 4
        // and font 1.
        const std::string& font = pack.fonts[(s % pack.languages.size()) % pack.fonts.size()];
        json sprites = json::array(), buttons = json::array(), boxes = json::array();
        const int decorations = rng.Int(10, 30);
        for (int k = 0; k < decorations; ++k) {
            sprites.push_back({{"id", "deco_" + std::to_string(k)},
                               {"path", pick(pack.sprites)},
                               {"position", {{"x", rng.Int(0, 1200)}, {"y", rng.Int(0, 640)}}},
                               {"scale", rng.Real(0.5f, 2.f)}});
        }
        sprites.push_back({{"id", "panel"},
                           {"path", pick(pack.sprites)},
                           {"position", {{"x", 40}, {"y", 520}}},
                           {"scale", 1}});
        for (int b = 0; b < 4; ++b) {
            // This id ties the button to its sprite, hover sprite and label; x runs 80, 360, 640,
            // 920.
            const std::string button = "button_" + std::to_string(b);
            const json position = {{"x", 80 + 280 * b}, {"y", 640}};
            sprites.push_back({{"id", button},
                               {"path", pick(pack.sprites)},
                               {"position", position},
                               {"scale", 1}});
            sprites.push_back({{"id", button + "_hover"},
                               {"path", pick(pack.sprites)},
                               {"position", position},
                               {"scale", 1}});
            // The last button takes RESUME without a draw.
            buttons.push_back({{"spriteId", button},
                               {"onHover", button + "_hover"},
                               {"targetScene", b == 3 ? std::string("RESUME") : pick(scenes)},
                               {"soundId", pick(pack.sounds)}});
            boxes.push_back({{"spriteId", button},
                             {"text", language.labels[static_cast<std::size_t>(b)]},
                             {"fontId", font},
                             {"fontSize", 24}});
        }
        boxes.push_back({{"spriteId", "panel"},
                         {"mdFile", pick(language.texts)},
                         {"fontId", font},
                         {"fontSize", 18}});
        // Scenes 4, 9, 14 and so on get an empty track name.
        const json scene = {{"background", pick(pack.backgrounds)},
                            {"music", s % 5 == 4 ? std::string() : pick(pack.tracks)},
                            {"sprites", sprites},
                            {"buttons", buttons},
                            {"textboxes", boxes}};
        SaveJson(assets / (scenes[s] + ".json"), scene);
    }
}
