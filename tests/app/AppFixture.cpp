#include "tests/app/AppFixture.hpp"

#include <sstream>

using namespace testing_support;

void AppTest::SetUp() {
    MakeKindFolders(root);
    std::filesystem::copy_file(BundledFont(), root / "Fonts/Roboto-Regular.ttf");
    WritePng(root / "Sprites/box.png", 100, 100, sf::Color::Red);
    WritePng(root / "Backgrounds/plain.png", 4, 4, sf::Color(20, 40, 60));
    for (const char* track : {"one", "two", "pause"}) {
        WriteSound(root / "Music" / (std::string(track) + ".ogg"), 22050 * 5, 22050);
    }
}

void AppTest::TearDown() {
    app.reset();
}

void AppTest::WriteScene(const std::string& name, const std::string& json) {
    WriteFile(root / "Scenes" / (name + ".json"), json);
}

std::string AppTest::Sprite(const std::string& id, const std::string& texture, int x, int y,
                            float scale, const std::string& extra) {
    std::ostringstream out;
    out << R"({"id": ")" << id << R"(", "path": ")" << texture << R"(", "position": {"x": )" << x
        << R"(, "y": )" << y << R"(}, "scale": )" << scale << extra << "}";
    return out.str();
}

std::string AppTest::Button(const std::string& spriteId, const std::string& target,
                            const std::string& hover) {
    std::string json = R"({"spriteId": ")" + spriteId + R"(", "targetScene": ")" + target + "\"";
    if (!hover.empty()) {
        json += R"(, "onHover": ")" + hover + "\"";
    }
    return json + "}";
}

void AppTest::Start() {
    app = std::make_unique<Application>(SettingsFor(dir / "game/vaelmoor"),
                                        AppEnvironment{root, &trace, true, &stop});
    app->Initialize();
}

std::string AppTest::TakeTrace() {
    std::string taken = trace.str();
    trace.str("");
    return taken;
}

sf::Event AppTest::KeyPress(sf::Keyboard::Key key) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

sf::Event AppTest::MouseButton(sf::Event::EventType type, sf::Mouse::Button button, int x, int y) {
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

void AppTest::ClickAt(int x, int y) {
    app->UpdateHover({x, y});
    app->HandleEvent(MouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, x, y));
}

void AppTest::PressEscape() {
    app->HandleEvent(KeyPress(sf::Keyboard::Escape));
}

std::size_t AppTest::CountInitialize() const {
    const std::string lines = trace.str();
    std::size_t count = 0;
    for (std::size_t at = lines.find("Application::Initialize()\n"); at != std::string::npos;
         at = lines.find("Application::Initialize()\n", at + 1)) {
        ++count;
    }
    return count;
}
