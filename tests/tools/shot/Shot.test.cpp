/*
 * Runs the shot tool as a separate process on small generated asset trees, then checks its exit
 * status, its two output streams and the PNG files it leaves. No expected picture is stored:
 * GameFrame draws one in this process with the game's own store, session and renderer, and
 * SamePixels compares it with the tool's file. The tool reads the tree "content" while GameFrame
 * reads "game/Assets", so a test that adds a scene for comparison must write it into both.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "app/Renderer.hpp"
#include "app/StoreLookup.hpp"
#include "assets/AssetStore.hpp"
#include "play/Session.hpp"
#include "tests/support/Fixtures.hpp"
#include "tests/tools/Run.hpp"
#include "tests/tools/Trees.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// The result is one plain command string, so a case can put another program in front of the tool,
// as the one without a display does with env.
std::string Shot(const std::string& args) {
    return std::string(VAELMOOR_SHOT_EXE) + " " + args;
}

// What the game itself draws: its store of the tree, as the game finds it beside the program
// and with audio, a session there with the pointer where the mouse is, the game's renderer, one
// frame into a window-sized texture.
sf::Image GameFrame(const fs::path& execLocation, const std::string& scene,
                    const std::optional<sf::Vector2i>& mouse) {
    // Declared first and so destroyed last: the session's lookups and the renderer are both made
    // from it.
    AssetStore store;
    store.LoadAll(testing_support::SettingsFor(execLocation));
    Session session(ScenesOf(store), TextureSizesOf(store));
    session.StartAt(scene);
    // The pointer moves before Compose, so that a hover can show in the single frame drawn. With
    // no mouse no event is sent at all, which is not the same as a pointer at 0,0.
    if (mouse) {
        session.Handle(
            Input::PointerMoved({static_cast<float>(mouse->x), static_cast<float>(mouse->y)}));
    }
    DrawList frame;
    session.Compose(frame);
    Renderer renderer(store);
    sf::RenderTexture target;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns an
    // image.
    EXPECT_TRUE(target.create(1280, 720));
    renderer.Draw(frame, target);
    // Finishes the drawing into the texture; copied before this, the image might not hold the
    // frame.
    target.display();
    return target.getTexture().copyToImage();
}

// Sizes are compared first and && stops there if they differ, so memcmp never reads past the
// smaller image. A pixel is four bytes, alpha included: 1280 x 720 compares 3686400 bytes.
bool SamePixels(const sf::Image& a, const sf::Image& b) {
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), 4u * a.getSize().x * a.getSize().y) == 0;
}

class ShotTest : public testing::Test {
protected:
    void SetUp() override {
        // The same tree twice: once where the game looks, once under a name it would not find.
        WriteCleanTree(dir / "game/Assets");
        WriteCleanTree(dir / "content");
    }
    TempDir dir;
};

// The tool loads images as the game does: one whose file cannot hold the pixels its header
// claims is refused before decoding, named, and the scene is drawn without it.
TEST_F(ShotTest, AnImageItsFileCannotHoldIsRefusedNamed) {
    std::string tga(18, '\0');  // 16384 x 16384 pixels of 32 bits, and none in the file
    tga[2] = 2;
    // Width and height are 16-bit, low byte first: 00 40 is 0x4000, or 16384. The explicit length
    // 4 is needed because the text begins with a zero byte, at which a plain C string would end.
    tga.replace(12, 4, std::string("\x00\x40\x00\x40", 4));
    tga[16] = 32;
    testing_support::WriteFile(dir / "content/Sprites/claims.tga", tga);
    const RunResult run = RunCommand(
        Shot((dir / "content").string() + " Scenes/main_menu " + (dir / "shot.png").string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.err.find("Failed to load image \"" + (dir / "content/Sprites/claims.tga").string() +
                     "\". Reason: its TGA header claims 16384 x 16384 pixels"),
        std::string::npos)
        << run.err;
}

TEST_F(ShotTest, PictureIsTheGamesOwnFramePixelForPixel) {
    const struct {
        const char* scene;
        std::optional<sf::Vector2i> mouse;
    } cases[] = {
        {"Scenes/main_menu", std::nullopt},
        {"Scenes/main_menu", sf::Vector2i(600, 250)},  // over "Start": its hover sprite shows
        {"Scenes/main_menu", sf::Vector2i(600, 450)},  // over "Leave", which has none
        {"Scenes/room", sf::Vector2i(5, 5)},
        {"Scenes/escape", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string args =
            (dir / "content").string() + " " + c.scene + " " + (dir / "shot.png").string();
        if (c.mouse) {
            args += " --mouse " + std::to_string(c.mouse->x) + "," + std::to_string(c.mouse->y);
        }
        const RunResult run = RunCommand(Shot(args));
        // Every case writes the same shot.png, so a failed run must end the test here: going on
        // would load the picture left by the case before.
        ASSERT_EQ(run.status, 0) << args << '\n' << run.err;
        EXPECT_EQ(run.out, "") << "no trace lines on standard output";
        sf::Image shot;
        ASSERT_TRUE(shot.loadFromFile((dir / "shot.png").string()));
        EXPECT_EQ(shot.getSize(), sf::Vector2u(1280, 720));
        EXPECT_TRUE(SamePixels(shot, GameFrame(dir / "game/vaelmoor", c.scene, c.mouse))) << args;
        // The comparison above shows only that the two frames agree; these fixed colours also
        // catch both being wrong in the same way. Only the hover case has y 250. The other two
        // menu cases must show the plain colour at the same point, and the other scenes have no
        // colour check.
        if (c.mouse && c.mouse->y == 250) {
            EXPECT_EQ(shot.getPixel(600, 220), sf::Color(250, 200, 0));
        } else if (std::string(c.scene) == "Scenes/main_menu") {
            EXPECT_EQ(shot.getPixel(600, 220), sf::Color(0, 0, 200));
        }
    }
}

TEST_F(ShotTest, AllDrawsEveryScene) {
    const fs::path out = dir / "shots";
    // The folder is not made beforehand, so the tool has to create it.
    const RunResult run = RunCommand(Shot((dir / "content").string() + " --all " + out.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    // Sets, since neither the order of the printed lines nor that of the directory listing
    // matters. Only file names are kept, to be compared with one expected list.
    std::set<std::string> printed, written;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        printed.insert(fs::path(line).filename().string());
    }
    for (const auto& entry : fs::directory_iterator(out)) {
        written.insert(entry.path().filename().string());
    }
    const std::set<std::string> expected = {"Scenes_escape.png", "Scenes_exit.png",
                                            "Scenes_main_menu.png", "Scenes_room.png"};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(printed, expected);
    sf::Image room;
    ASSERT_TRUE(room.loadFromFile((out / "Scenes_room.png").string()));
    EXPECT_TRUE(SamePixels(room, GameFrame(dir / "game/vaelmoor", "Scenes/room", std::nullopt)));
}

// Two scenes whose ids make one file name are two pictures, and the tool says which went where.
TEST_F(ShotTest, AllDrawsScenesWhoseIdsMakeOneNameIntoTwoFiles) {
    // Slashes become underscores in file names, so Scenes/a/b and Scenes/a_b both give
    // Scenes_a_b.png. Each scene shows a different sprite, so that their pictures can be told
    // apart.
    const std::pair<const char*, const char*> scenes[] = {{"a/b", "button"},
                                                          {"a_b", "button_hover"}};
    for (const auto& [id, sprite] : scenes) {
        const std::string text = R"({"background": "", "music": "", "sprites": [
            {"id": "s", "path": "Sprites/)" +
                                 std::string(sprite) +
                                 R"(", "position": {"x": 0, "y": 0}, "scale": 1}]})";
        for (const char* tree : {"content", "game/Assets"}) {
            testing_support::WriteFile(dir / tree / "Scenes" / (std::string(id) + ".json"), text);
        }
    }
    const fs::path out = dir / "shots";
    const RunResult run = RunCommand(Shot((dir / "content").string() + " --all " + out.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("vaelmoor-shot: Scenes/a_b would be drawn into Scenes_a_b.png, as "
                           "another scene is: it goes to Scenes_a_b-2.png instead"),
              std::string::npos)
        << run.err;
    sf::Image ab, a_b;
    ASSERT_TRUE(ab.loadFromFile((out / "Scenes_a_b.png").string()));
    ASSERT_TRUE(a_b.loadFromFile((out / "Scenes_a_b-2.png").string()));
    EXPECT_TRUE(SamePixels(ab, GameFrame(dir / "game/vaelmoor", "Scenes/a/b", std::nullopt)));
    EXPECT_TRUE(SamePixels(a_b, GameFrame(dir / "game/vaelmoor", "Scenes/a_b", std::nullopt)));
    // Without this, two equal pictures would pass the checks above even if the files had been
    // swapped.
    EXPECT_FALSE(SamePixels(ab, a_b));
    EXPECT_NE(run.out.find((out / "Scenes_a_b-2.png").string() + "\n"), std::string::npos)
        << run.out;
}

TEST_F(ShotTest, SaysPlainlyWhyItDrewNothing) {
    testing_support::WriteFile(dir / "crash/Scenes/main_menu.json",
                               R"({"background": "", "music": "",
        "textboxes": [{"spriteId": "nothing", "text": "hi"}]})");
    // The other folders exist but are empty, leaving the sprite the textbox names as the thing
    // this tree lacks.
    for (const char* kind : {"Sprites", "Backgrounds", "Sounds", "Music", "Fonts", "Text"}) {
        fs::create_directories(dir / "crash" / kind);
    }
    testing_support::WriteFile(dir / "bad/Scenes/main_menu.json", "{");
    const std::string content = (dir / "content").string(), png = (dir / "x.png").string();
    // Status 1 is expected where the command is well formed but the scene cannot be drawn, 2 where
    // the command line itself is wrong: no output path, or a mouse position with one number. The
    // text in says need only occur somewhere in standard error.
    const struct {
        std::string command;
        int status;
        std::string says;
    } cases[] = {
        {Shot(content + " Scenes/nowhere " + png), 1,
         "no scene 'Scenes/nowhere' in " + content + "; there are: Scenes/escape Scenes/exit"},
        {Shot((dir / "crash").string() + " Scenes/main_menu " + png), 1,
         "Scenes/main_menu: the game stops on this scene: Sprite with id nothing not found"},
        {Shot((dir / "bad").string() + " Scenes/main_menu " + png), 1, "vaelmoor-check"},
        {"env -u DISPLAY " + Shot(content + " Scenes/room " + png), 1, "needs a display"},
        {Shot(content + " Scenes/room"), 2, "usage:"},
        {Shot(content + " Scenes/room " + png + " --mouse 10"), 2, "--mouse wants X,Y"},
        {Shot((dir / "nowhere").string() + " Scenes/room " + png), 1, "no asset folder"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunCommand(c.command);
        EXPECT_EQ(run.status, c.status) << c.command;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.command << '\n' << run.err;
    }
    // One check after the loop is enough: the cases that name an output all name this path, and
    // nothing removes it between them.
    EXPECT_FALSE(fs::exists(png));
}

}  // namespace
