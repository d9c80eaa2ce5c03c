#include "tests/tools/Trees.hpp"

#include <SFML/Graphics/Image.hpp>

#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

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
    WriteFile(root / "Fonts/broken.ttf", "not a font");
    WriteFile(root / "Sprites/broken.png", "not an image");
    WriteFile(root / "Sounds/broken.wav", "not a sound");
    WriteFile(root / "Music/broken.ogg", "not music");
    WritePng(root / "Sprites/sheet.png", 64, 64, sf::Color::Green);
    // Two files, one id: which one the game uses depends on the walk.
    WritePng(root / "Sprites/logo.png", 8, 8, sf::Color::Red);
    sf::Image jpg;
    jpg.create(8, 8, sf::Color::Blue);
    jpg.saveToFile((root / "Sprites/logo.jpg").string());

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
    WriteFile(root / "Scenes/broken.json", R"({"background": "Backgrounds/sky", "music": "",})");
    WriteFile(root / "Scenes/missing_key.json", "{\n  \"background\": \"Backgrounds/sky\"\n}");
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
