/*
 * Builds a small asset tree on disk and drives the game from tests at two levels. Load assembles
 * store, session and music player directly, and input then runs through Feed to the session, whose
 * step Carry applies; StartGame creates the whole Application instead. Feed and the pointer
 * helpers need Load first, as it creates the session.
 */
#include "tests/app/AppFixture.hpp"

#include <sstream>

#include "app/ShellOutlet.hpp"
#include "app/StoreLookup.hpp"

using namespace testing_support;

void AppTest::SetUp() {
    MakeKindFolders(root);
    // Copying needs the folder to exist already. The name matches the font id SceneLoader.cpp
    // gives a text box without "fontId".
    std::filesystem::copy_file(BundledFont(), root / "Fonts/Roboto-Regular.ttf");
    WritePng(root / "Sprites/box.png", 100, 100, sf::Color::Red);
    WritePng(root / "Backgrounds/plain.png", 4, 4, sf::Color(20, 40, 60));
    for (const char* track : {"one", "two", "pause"}) {
        WriteSound(root / "Music" / (std::string(track) + ".ogg"), 22050 * 5, 22050);
    }
}

void AppTest::TearDown() {
    app.reset();
    music.reset();
    session.reset();
    // Last, because session and music were built from its contents.
    store.reset();
}

void AppTest::WriteScene(const std::string& name, const std::string& json) {
    WriteFile(root / "Scenes" / (name + ".json"), json);
}

// The result is spliced together without escaping; extra follows the scale directly, so it must
// bring its own leading comma.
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
    // An empty hover leaves the key out altogether, which the scene readers accept as absent.
    if (!hover.empty()) {
        json += R"(, "onHover": ")" + hover + "\"";
    }
    return json + "}";
}

void AppTest::Load() {
    store = std::make_unique<AssetStore>();
    store->LoadAll(SettingsFor(dir / "game/vaelmoor"));
    session = std::make_unique<Session>(ScenesOf(*store), TextureSizesOf(*store));
    music = std::make_unique<MusicPlayer>(store->audio);
    Carry(session->Start());
}

PlayStep AppTest::Feed(const Input& input) {
    const PlayStep step = session->Handle(input);
    Carry(step);
    return step;
}

void AppTest::Carry(const PlayStep& step) {
    // The outlet lives for one step, while prepared keeps counting across steps.
    ShellOutlet outlet(music.get(), nullptr, [this] { ++prepared; });
    CarryOut(step, outlet);
}

void AppTest::PointAt(int x, int y) {
    Feed(Input::PointerMoved({static_cast<float>(x), static_cast<float>(y)}));
}

void AppTest::ClickAt(int x, int y) {
    // Moves the pointer there first, then sends only the release.
    PointAt(x, y);
    Feed(Input::PointerReleased({static_cast<float>(x), static_cast<float>(y)}));
}

void AppTest::PressEscape() {
    Feed(Input::Escape());
}

void AppTest::StartGame() {
    AppOptions options;
    options.trace = &trace;
    options.stop = &stop;
    app = std::make_unique<Application>(SettingsFor(dir / "game/vaelmoor"), root, options);
    app->Initialize();
}

std::string AppTest::TakeTrace() {
    std::string taken = trace.str();
    // Emptying the buffer makes the next call return only newer output.
    trace.str("");
    return taken;
}
