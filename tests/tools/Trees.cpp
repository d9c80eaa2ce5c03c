/*
 * Writes small game trees to disk for tests: scenes as JSON text, beside tiny generated images,
 * sounds and music. The three public writers share one set of common assets, so their scenes can
 * name Sprites/button or Text/intro without writing them, and each then adds scenes of its own. A
 * name in a scene is a file's path under the root without its extension; it either matches a file
 * written here or leads nowhere. Renaming, adding or dropping an asset therefore changes which
 * names resolve in every tree that uses it.
 */
#include "tests/tools/Trees.hpp"

#include <SFML/Graphics/Image.hpp>
#include <sstream>
#include <string>

#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The folders must exist before the font is copied, since copy_file makes none. It also throws
// when its target exists, so a root can be filled only once. The 200 by 100 size of the button
// images matters to scenes that place buttons near an edge.
void WriteCommon(const fs::path& root) {
    MakeKindFolders(root);
    fs::copy_file(BundledFont(), root / "Fonts/Roboto-Regular.ttf");
    WritePng(root / "Backgrounds/sky.png", 16, 9, sf::Color(30, 60, 90));
    WritePng(root / "Backgrounds/loading.png", 16, 9, sf::Color::Black);
    WritePng(root / "Sprites/button.png", 200, 100, sf::Color(0, 0, 200));
    WritePng(root / "Sprites/button_hover.png", 200, 100, sf::Color(250, 200, 0));
    WriteSound(root / "Sounds/click.wav", 2000);
    WriteSound(root / "Music/theme.ogg", 22050, 22050);
    WriteFile(root / "Text/intro.md", "Welcome to the\ntest tree");
}

}  // namespace

// The buttons form a closed walk: main_menu leads to room and exit, and room leads back to
// main_menu. Each image, sound, music and text named by these scenes comes from WriteCommon. The
// hover sprite start_h has the position and size of start, so it covers the same area.
void WriteCleanTree(const fs::path& root) {
    WriteCommon(root);
    WriteFile(root / "Scenes/main_menu.json", R"({
  "background": "Backgrounds/sky",
  "music": "Music/theme",
  "sprites": [
    {"id": "start", "path": "Sprites/button", "position": {"x": 540, "y": 200}, "scale": 1},
    {"id": "start_h", "path": "Sprites/button_hover", "position": {"x": 540, "y": 200}, "scale": 1},
    {"id": "leave", "path": "Sprites/button", "position": {"x": 540, "y": 400}, "scale": 1}
  ],
  "buttons": [
    {"spriteId": "start", "onHover": "start_h", "targetScene": "Scenes/room", "soundId": "Sounds/click"},
    {"spriteId": "leave", "targetScene": "Scenes/exit"}
  ],
  "textboxes": [
    {"spriteId": "start", "text": "Start"},
    {"spriteId": "leave", "text": "Leave", "fontSize": 24}
  ]
})");
    // The raw string keeps the backslashes in the Menu label, so the JSON parser sees escaped
    // quotes and the text itself holds plain ones.
    WriteFile(root / "Scenes/room.json", R"({
  "background": "Backgrounds/sky",
  "music": "",
  "sprites": [
    {"id": "sign", "path": "Sprites/button", "position": {"x": 100, "y": 100}, "scale": 2},
    {"id": "menu", "path": "Sprites/button", "position": {"x": 900, "y": 550}, "scale": 1}
  ],
  "buttons": [{"spriteId": "menu", "targetScene": "Scenes/main_menu"}],
  "textboxes": [
    {"spriteId": "sign", "mdFile": "Text/intro"},
    {"spriteId": "menu", "text": "Menu \"home\""}
  ]
})");
    // No button leads to this scene, and RESUME is a word in place of a scene id: no file has that
    // name.
    WriteFile(root / "Scenes/escape.json", R"({
  "background": "Backgrounds/sky",
  "music": "",
  "sprites": [
    {"id": "resume", "path": "Sprites/button", "position": {"x": 540, "y": 200}, "scale": 1},
    {"id": "quit", "path": "Sprites/button", "position": {"x": 540, "y": 400}, "scale": 1}
  ],
  "buttons": [
    {"spriteId": "resume", "targetScene": "RESUME"},
    {"spriteId": "quit", "targetScene": "Scenes/exit"}
  ],
  "textboxes": [{"spriteId": "resume", "text": "Resume"}]
})");
    WriteFile(root / "Scenes/exit.json", R"({"background": "Backgrounds/sky", "music": ""})");
}

void WriteBrokenTree(const fs::path& root) {
    WriteCommon(root);
    // These four have the right folder and extension but plain text inside, so they are found like
    // real assets and fail only when decoded.
    WriteFile(root / "Fonts/broken.ttf", "not a font");
    WriteFile(root / "Sprites/broken.png", "not an image");
    WriteFile(root / "Sounds/broken.wav", "not a sound");
    WriteFile(root / "Music/broken.ogg", "not music");
    WritePng(root / "Sprites/sheet.png", 64, 64, sf::Color::Green);
    // Two files, one id: which one the game uses depends on the walk.
    WritePng(root / "Sprites/logo.png", 8, 8, sf::Color::Red);
    // Built by hand because the file has to be a real JPEG: SFML picks the encoding from the
    // extension given to saveToFile.
    sf::Image jpg;
    jpg.create(8, 8, sf::Color::Blue);
    jpg.saveToFile((root / "Sprites/logo.jpg").string());

    // The faults sit on separate entries: Sounds/boom, Scenes/nowhere, Fonts/Gothic and Text/outro
    // have no file, more_h and ghost are no sprites of this scene, and back uses RESUME outside
    // the pause scene. Mending one entry leaves the others as they are.
    WriteFile(root / "Scenes/main_menu.json", R"({
  "background": "Backgrounds/sky",
  "music": "Music/theme",
  "sprites": [
    {"id": "play", "path": "Sprites/button", "position": {"x": 540, "y": 100}, "scale": 1},
    {"id": "quit", "path": "Sprites/button", "position": {"x": 540, "y": 250}, "scale": 1},
    {"id": "more", "path": "Sprites/button", "position": {"x": 540, "y": 400}, "scale": 1},
    {"id": "back", "path": "Sprites/button", "position": {"x": 540, "y": 550}, "scale": 1}
  ],
  "buttons": [
    {"spriteId": "play", "targetScene": "Scenes/gallery", "soundId": "Sounds/boom"},
    {"spriteId": "quit", "targetScene": "Scenes/exit"},
    {"spriteId": "more", "targetScene": "Scenes/nowhere", "onHover": "more_h"},
    {"spriteId": "back", "targetScene": "RESUME"},
    {"spriteId": "ghost", "targetScene": "Scenes/exit"}
  ],
  "textboxes": [
    {"spriteId": "play", "text": "Play \u4e2d"},
    {"spriteId": "quit", "text": "Quit", "fontId": "Fonts/Gothic"},
    {"spriteId": "more", "mdFile": "Text/outro"}
  ]
})");
    // Both skye and thme are one letter away from names that exist. The crop of the first frame,
    // 32 to 64 across and 0 to 32 down, fits the 64 by 64 sheet, so that sprite's fault is its
    // repeated id. The button next starts at x 1200 and is 200 wide, so it ends at 1400.
    WriteFile(root / "Scenes/gallery.json", R"({
  "background": "Backgrounds/skye",
  "music": "Music/thme",
  "sprites": [
    {"id": "frame", "path": "Sprites/sheet", "position": {"x": 0, "y": 0}, "scale": 1,
     "crop": {"x1": 32, "y1": 0, "x2": 64, "y2": 32}},
    {"id": "frame", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1},
    {"id": "", "path": "Sprites/button", "position": {"x": 300, "y": 0}, "scale": 1},
    {"id": "statue", "path": "Sprites/statue", "position": {"x": 600, "y": 0}, "scale": 1},
    {"id": "next", "path": "Sprites/button", "position": {"x": 1200, "y": 600}, "scale": 1}
  ],
  "buttons": [
    {"spriteId": "next", "targetScene": "Scenes/dead_end"}
  ],
  "textboxes": [
    {"spriteId": "label", "text": "Gallery"}
  ]
})");
    // Reached from gallery but without buttons, while lost below is the reverse: it has a button
    // out and none leading in.
    WriteFile(root / "Scenes/dead_end.json", R"({"background": "Backgrounds/sky", "music": ""})");
    WriteFile(root / "Scenes/lost.json", R"({
  "background": "Backgrounds/sky",
  "music": "",
  "sprites": [{"id": "home", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1}],
  "buttons": [{"spriteId": "home", "targetScene": "Scenes/main_menu"}]
})");
    WriteFile(root / "Scenes/escape.json", R"({
  "background": "Backgrounds/sky",
  "music": "",
  "sprites": [{"id": "resume", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1}],
  "buttons": [{"spriteId": "resume", "targetScene": "RESUME"}]
})");
    WriteFile(root / "Scenes/exit.json", R"({"background": "Backgrounds/sky", "music": ""})");
    // The comma before the closing brace makes this invalid JSON; the next three files parse and
    // are wrong only in their content.
    WriteFile(root / "Scenes/broken.json", R"({"background": "Backgrounds/sky", "music": "",})");
    WriteFile(root / "Scenes/missing_key.json", "{\n  \"background\": \"Backgrounds/sky\"\n}");
    // Sprite a is sound, so the faults start at the second entry: b has a string for x, and c has
    // no path and a string for scale.
    WriteFile(root / "Scenes/wrong_type.json", R"({
  "background": "Backgrounds/sky",
  "music": "",
  "sprites": [
    {"id": "a", "path": "Sprites/button", "position": {"x": 1, "y": 2}, "scale": 1},
    {"id": "b", "path": "Sprites/button", "position": {"x": "10", "y": 0}, "scale": 1},
    {"id": "c", "position": {"x": 0, "y": 0}, "scale": "big"}
  ]
})");
    WriteFile(root / "Scenes/range.json", R"({"background": "Backgrounds/sky", "music": "",
  "sprites": [{"id": "a", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1}],
  "textboxes": [{"spriteId": "a", "text": "Big", "fontSize": 100000}]})");
    WriteFile(root / "Scenes/notes.txt", "remember: a credits scene\n");
}

// One pass over n fills three lists that become main_menu, then the small scenes follow. With n =
// 1000 that is 801 sprites, 401 buttons and 600 text boxes, with 20 images and 20 rooms.
void WriteLargeTree(const fs::path& root, std::size_t n) {
    WriteCommon(root);
    // n must be at least 50: below that both counts are 0, and the remainders taken by them in the
    // loop would divide by zero.
    const std::size_t images = n / 50, rooms = n / 50;
    for (std::size_t i = 0; i < images; ++i) {
        WritePng(root / ("Sprites/t_" + std::to_string(i) + ".png"), 4, 4, sf::Color::Red);
    }
    std::ostringstream sprites, buttons, boxes;
    // extra goes in just before the closing brace, so it must be empty or begin with a comma.
    const auto sprite = [&](const std::string& id, const std::string& path, std::size_t x,
                            const std::string& extra) {
        // tellp() is 0 until something is written, so the comma goes before each entry but the
        // first and none trails, which JSON would reject.
        sprites << (sprites.tellp() > 0 ? ",\n" : "") << R"(    {"id": ")" << id
                << R"(", "path": ")" << path << R"(", "position": {"x": )" << x
                << R"(, "y": 10}, "scale": 1)" << extra << "}";
    };
    const auto button = [&](const std::string& json) {
        buttons << (buttons.tellp() > 0 ? ",\n" : "") << "    " << json;
    };
    const auto box = [&](const std::string& json) {
        boxes << (boxes.tellp() > 0 ? ",\n" : "") << "    " << json;
    };
    button(R"({"spriteId": "start", "targetScene": "Scenes/room_0"})");  // hides empty ids
    sprite("start", "Sprites/button", 0, "");
    for (std::size_t i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        const std::string image = "Sprites/t_" + std::to_string(i % images);
        // Each remainder brings its own faults, and k in the names keeps them distinct from one
        // round to the next.
        switch (i % 5) {
            case 0:
                // i = 0, 10, 20 give the id "same" and i = 5, 15, 25 an empty one.
                sprite(i % 10 == 0 ? "same" : "", image, i % 1000, "");
                break;
            case 1:
                sprite("s" + k, "Sprites/missing/" + k, i % 1000, "");
                box(R"({"spriteId": "s)" + k + R"(", "text": "\u4e2d)" + k + "\"}");
                break;
            case 2:
                // The images are 4 by 4, so a crop from 2 to 8 starts inside and runs 4 pixels
                // past the right and bottom edges.
                sprite("c" + k, image, i % 1000,
                       R"(, "crop": {"x1": 2, "y1": 2, "x2": 8, "y2": 8})");
                box(R"({"spriteId": "anchor)" + k + R"(", "text": "x", "fontId": "Fonts/f)" + k +
                    "\"}");
                break;
            case 3:
                sprite("b" + k, image, 2000 + i, "");
                // The target room exists, but only some are hit: with 20 rooms, i ends in 3 or 8,
                // giving rooms 3, 8, 13 and 18. With room_0 from the start button, 15 rooms have
                // no button leading to them.
                button(R"({"spriteId": "b)" + k + R"(", "onHover": "h)" + k +
                       R"(", "targetScene": "Scenes/room_)" + std::to_string(i % rooms) +
                       R"(", "soundId": "Sounds/s)" + k + "\"}");
                break;
            default:
                // No sprite is added here, so the button's ghost id matches nothing; the text box
                // hangs on start, which exists, leaving its mdFile as the only dead name.
                button(R"({"spriteId": "ghost)" + k + R"(", "targetScene": "Scenes/nowhere/)" + k +
                       "\"}");
                box(R"({"spriteId": "start", "mdFile": "Text/t)" + k + "\"}");
                break;
        }
    }
    WriteFile(root / "Scenes/main_menu.json",
              "{\n  \"background\": \"Backgrounds/sky\",\n  \"music\": \"Music/theme\",\n"
              "  \"sprites\": [\n" +
                  sprites.str() + "\n  ],\n  \"buttons\": [\n" + buttons.str() +
                  "\n  ],\n  \"textboxes\": [\n" + boxes.str() + "\n  ]\n}\n");
    // Each room names a background and music of its own that do not exist, yet leads back to
    // main_menu. Each lost scene has sound names but no way in or out.
    for (std::size_t r = 0; r < rooms; ++r) {
        const std::string k = std::to_string(r);
        WriteFile(root / ("Scenes/room_" + k + ".json"),
                  R"({"background": "Backgrounds/none_)" + k + R"(", "music": "Music/none_)" + k +
                      R"(", "sprites": [{"id": "home", "path": "Sprites/button", )" +
                      R"("position": {"x": 0, "y": 0}, "scale": 1}], )" +
                      R"("buttons": [{"spriteId": "home", "targetScene": "Scenes/main_menu"}]})");
        WriteFile(root / ("Scenes/lost_" + k + ".json"),
                  R"({"background": "Backgrounds/sky", "music": ""})");
    }
    // Faults of type on every tenth sprite: the checker reads the file again for each, up to a
    // fixed number of rounds.
    std::ostringstream faulty;
    // With n = 1000 this makes 100 sprites, all with the id "f", and 10 of them, from the first
    // on, have the string "0" for x.
    for (std::size_t i = 0; i < n / 10; ++i) {
        faulty << (i > 0 ? ",\n" : "") << R"(  {"id": "f", "path": "Sprites/button", )"
               << R"("position": {"x": )" << (i % 10 == 0 ? "\"0\"" : "0")
               << R"(, "y": 0}, "scale": 1})";
    }
    WriteFile(root / "Scenes/faulty.json", R"({"background": "", "music": "", "sprites": [)"
                                           "\n" +
                                               faulty.str() + "]}");
    WriteFile(root / "Scenes/escape.json", R"({"background": "Backgrounds/sky", "music": ""})");
    WriteFile(root / "Scenes/exit.json", R"({"background": "Backgrounds/sky", "music": ""})");
}
