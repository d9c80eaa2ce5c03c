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
    if (app) {
        testing::internal::CaptureStdout();
        app.reset();
        trace += testing::internal::GetCapturedStdout();
    }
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
    testing::internal::CaptureStdout();
    app = std::make_unique<Application>(SettingsFor(dir / "game/vaelmoor"));
    app->Initialize();
    trace += testing::internal::GetCapturedStdout();
}

std::string AppTest::TakeTrace() {
    std::string taken;
    taken.swap(trace);
    return taken;
}

void AppTest::ClickAt(int x, int y) {
    app->UpdateHover({x, y});
    sf::Event release;
    release.type = sf::Event::MouseButtonReleased;
    release.mouseButton = {sf::Mouse::Left, x, y};
    testing::internal::CaptureStdout();
    app->HandleEvent(release);
    trace += testing::internal::GetCapturedStdout();
}

void AppTest::PressEscape() {
    sf::Event press;
    press.type = sf::Event::KeyPressed;
    press.key = {sf::Keyboard::Escape, false, false, false, false};
    testing::internal::CaptureStdout();
    app->HandleEvent(press);
    trace += testing::internal::GetCapturedStdout();
}

std::size_t AppTest::CountInitialize() {
    std::size_t count = 0;
    for (std::size_t at = trace.find("Application::Initialize()\n"); at != std::string::npos;
         at = trace.find("Application::Initialize()\n", at + 1)) {
        ++count;
    }
    return count;
}
