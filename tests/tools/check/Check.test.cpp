/*
 * Runs the asset tree check on small trees in temporary folders and compares its findings with
 * tables. Many tests call CheckAssetTree directly; those of the tool run the built program through
 * RunCommand and read its exit status and output, and the last ones test the graph drawn from the
 * checked scenes. A usual test writes the clean tree, changes a few files and hands the result to
 * ExpectFindings, so a finding the table does not name fails it too. Where a finding depends on
 * the order in which a folder is walked, the test walks the folder itself to learn which file to
 * expect.
 */
#include "tools/check/Check.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include <SFML/System/Utf.hpp>

#include "tests/support/Fixtures.hpp"
#include "tests/support/HostileMedia.hpp"
#include "tests/tools/Run.hpp"
#include "tests/tools/Trees.hpp"
#include "tools/check/Graph.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

constexpr Severity E = Severity::kError, W = Severity::kWarning;

// A finding as the tables write it: file relative to the tree, and a piece of the message that
// an author needs to make the fix.
struct Expected {
    // The name the tool prints in brackets at the end of a line.
    std::string rule;
    // Written with '/' between folders. A finding about a folder has the folder's name here.
    std::string file;
    // Counted from 1, like the column. A finding about a whole file or folder stands at 1:1.
    int line;
    int column;
    Severity severity;
    // A piece of the message in a table row, but the whole message once ExpectFindings has turned
    // a finding into this type.
    std::string says;
};

// Gives a failed comparison a form close to the tool's own lines. The ~ shows that the text after
// it need only occur in the message.
std::string Describe(const Expected& e) {
    return e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + " " +
           SeverityName(e.severity) + " [" + e.rule + "] ~ " + e.says;
}

// Compares every finding with the table, both ways, so that nothing is missed or extra.
void ExpectFindings(const CheckResult& result, const fs::path& root,
                    std::vector<Expected> expected) {
    // The findings take the type of the table rows, so that one key can sort and compare both
    // sides.
    std::vector<Expected> actual;
    for (const Finding& f : result.findings) {
        // lexically_relative works on the text of the path and follows no link, so a finding about
        // a link keeps the link's own name.
        actual.push_back({f.rule, fs::path(f.file).lexically_relative(root).generic_string(),
                          f.line, f.column, f.severity, f.message});
    }
    // Ties references to the fields of e, good only while e lives. Severity and text are not part
    // of the key, so two rows alike in file, line, column and rule would have no fixed order
    // between them; keep such pairs out of a table.
    auto key = [](const Expected& e) { return std::tie(e.file, e.line, e.column, e.rule); };
    auto order = [&](const Expected& a, const Expected& b) { return key(a) < key(b); };
    std::sort(actual.begin(), actual.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    std::ostringstream all;
    // The full list goes with a failure, because one finding in place of another shifts the pairs
    // after it and the first mismatch may then point at an innocent row.
    for (const Finding& f : result.findings) {
        all << FormatFinding(f) << '\n';
    }
    // Unequal counts end the helper here, before the loop indexes both lists with one counter. The
    // assertion returns from this function alone; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << all.str();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(key(actual[i]), key(expected[i])) << Describe(expected[i]) << '\n' << all.str();
        EXPECT_EQ(actual[i].severity, expected[i].severity) << Describe(expected[i]);
        // Looks for the piece anywhere in the message, so wording around it may change without
        // touching the table.
        EXPECT_NE(actual[i].says.find(expected[i].says), std::string::npos)
            << Describe(expected[i]) << "\n  got: " << actual[i].says;
    }
}

// The file name of the two "Sprites/logo" files that the walk visits first: the one that loses.
std::string FirstLogo(const fs::path& root) {
    std::string first;
    // Asks the walk itself instead of assuming an order. The test for an empty name keeps the
    // first match and lets the second pass.
    WalkAssetFolder(root, "Sprites/", [&](const AssetId& id, const std::string& path) {
        if (id == "Sprites/logo" && first.empty()) {
            first = fs::path(path).filename().string();
        }
    });
    return first;
}

TEST(CheckTest, BrokenTreeGivesEachProblemWhereItIs) {
    TempDir dir;
    const fs::path root = dir / "game";
    WriteBrokenTree(root);
    const std::string loser = FirstLogo(root);
    // The finding is placed on the file visited first, and its message names the other one, so the
    // row below needs both names.
    const std::string winner = loser == "logo.png" ? "logo.jpg" : "logo.png";

    const CheckResult result = CheckAssetTree(root);

    // The rows come to 9 errors and 24 warnings, the figures that
    // PrintsCompilerStyleLinesAndASummary expects of the same tree. A problem added to that tree
    // changes both tests.
    ExpectFindings(
        result, root,
        {
            {"bad-image", "Sprites/broken.png", 1, 1, W, "does not decode as an image"},
            {"bad-font", "Fonts/broken.ttf", 1, 1, W, "does not decode as a font"},
            {"bad-sound", "Sounds/broken.wav", 1, 1, W, "does not decode as a sound"},
            {"bad-music", "Music/broken.ogg", 1, 1, W, "does not decode as music"},
            {"duplicate-id", "Sprites/" + loser, 1, 1, E,
             "game/Sprites/" + winner + ", which the game uses"},
            {"scene-syntax", "Scenes/broken.json", 1, 47, E, "unexpected '}'"},
            {"scene-missing-key", "Scenes/missing_key.json", 1, 1, E,
             "missing required key \"music\""},
            {"scene-type", "Scenes/wrong_type.json", 6, 61, E,
             "/sprites/1/position/x: type must be number, but is string"},
            // The game stops at the first fault of a file; the check goes on to the others.
            {"scene-missing-key", "Scenes/wrong_type.json", 7, 5, E,
             "missing required key \"path\" (/sprites/2/path)"},
            {"scene-type", "Scenes/wrong_type.json", 7, 56, E,
             "/sprites/2/scale: type must be number, but is string"},
            {"scene-range", "Scenes/range.json", 3, 62, E,
             "value 100000 of \"fontSize\" is out of range"},
            {"stray-file", "Scenes/notes.txt", 1, 1, E, "not a scene file"},
            {"unknown-texture", "Scenes/gallery.json", 2, 17, W,
             "did you mean \"Backgrounds/sky\"?"},
            {"unknown-music", "Scenes/gallery.json", 3, 12, W,
             "\"Music/thme\" names no music: the scene is silent; did you mean \"Music/theme\"?"},
            {"crop-outside", "Scenes/gallery.json", 6, 14, W,
             "(32, 0, 64 x 32) leaves the 64 x 64 image \"Sprites/sheet\""},
            {"duplicate-sprite", "Scenes/gallery.json", 7, 12, W,
             "\"frame\" is already taken (line 5)"},
            {"hidden-sprite", "Scenes/gallery.json", 8, 12, W,
             "the button at line 13 has no \"onHover\""},
            {"unknown-texture", "Scenes/gallery.json", 9, 30, W,
             "\"Sprites/statue\" names no image"},
            {"button-offscreen", "Scenes/gallery.json", 10, 58, W,
             "spans (1200, 600) to (1400, 700), partly outside"},
            {"textbox-sprite", "Scenes/gallery.json", 16, 18, E,
             "(\"Sprite with id label not found\")"},
            {"no-way-out", "Scenes/dead_end.json", 1, 1, W, "only Escape does"},
            // Files with faults are checked as far as they read, too.
            {"no-way-out", "Scenes/missing_key.json", 1, 1, W, "only Escape does"},
            {"no-way-out", "Scenes/wrong_type.json", 1, 1, W, "only Escape does"},
            {"no-way-out", "Scenes/range.json", 1, 1, W, "only Escape does"},
            {"unreachable", "Scenes/lost.json", 1, 1, W, "leads to \"Scenes/lost\""},
            {"unknown-sound", "Scenes/main_menu.json", 11, 70, W, "\"Sounds/boom\" names no sound"},
            {"unknown-scene", "Scenes/main_menu.json", 13, 41, W,
             "\"Scenes/nowhere\" names no scene"},
            {"hover-sprite", "Scenes/main_menu.json", 13, 70, W,
             "\"more_h\" names no sprite of this scene"},
            {"resume-on-main-menu", "Scenes/main_menu.json", 14, 41, W, "does nothing"},
            {"button-sprite", "Scenes/main_menu.json", 15, 18, W, "\"ghost\" names no sprite"},
            {"missing-glyph", "Scenes/main_menu.json", 18, 34, W,
             "no glyph for U+4E2D '\xE4\xB8\xAD'"},
            {"unknown-font", "Scenes/main_menu.json", 19, 52, W, "\"Fonts/Gothic\" names no font"},
            {"unknown-text", "Scenes/main_menu.json", 20, 36, W, "did you mean \"Text/intro\"?"},
        });
    EXPECT_EQ(result.fileCount, 26u);
}

TEST(CheckTest, TreeWithoutAFolderOrTheFixedScenesCannotStartOrEnd) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    testing_support::MakeKindFolders(root);
    // Taken away after all the folders were made, so this is the one kind folder the check cannot
    // find. fs::remove deletes a folder only when it is empty and throws otherwise.
    fs::remove(root / "Text");
    // With the default font in place, the table below holds no row about fonts and shows just what
    // the folder and the fixed scenes cause.
    fs::copy_file(testing_support::BundledFont(), root / "Fonts/Roboto-Regular.ttf");

    // Nothing here has a file to point at, so each row names a folder at 1:1. A tree without the
    // pause scene gets a warning, while one without a main menu or an exit gets errors.
    ExpectFindings(
        CheckAssetTree(root), root,
        {
            {"missing-folder", "Text", 1, 1, E, "missing folder \"Text/\": the game stops"},
            {"no-main-menu", "Scenes", 1, 1, E, "no scene \"Scenes/main_menu\""},
            {"no-escape", "Scenes", 1, 1, W, "no scene \"Scenes/escape\""},
            {"no-exit", "Scenes", 1, 1, E, "no scene \"Scenes/exit\""},
            {"no-loading-image", "Backgrounds", 1, 1, W, "\"loading.png\""},
        });
}

TEST(CheckTest, CleanTreeHasNoFinding) {
    TempDir dir;
    WriteCleanTree(dir / "content");
    const CheckResult result = CheckAssetTree(dir / "content");
    // An empty table makes the helper demand no finding at all, warnings included. The other tests
    // rest on this: what they report comes from their own changes to the clean tree.
    ExpectFindings(result, dir / "content", {});
    // The main menu, the room, the pause scene and the exit.
    EXPECT_EQ(result.scenes.size(), 4u);
}

TEST(CheckTest, OffscreenCropAndMergedScenesFollowTheGame) {
    TempDir dir;
    const fs::path root = dir / "tree";
    // The button image of this tree is 200 x 100 pixels, from which the spans below follow.
    WriteCleanTree(root);
    // A scene split over two files with one id is one scene to the game.
    testing_support::WriteFile(root / "Scenes/exit.bak", R"({"background": "Backgrounds/sky",
  "music": "", "sprites": [{"id": "far", "path": "Sprites/button", "position": {"x": -500, "y": 0},
  "scale": 1, "crop": {"x1": 0, "y1": 0, "x2": -1, "y2": 40}}]})");
    // "away" at half size covers 100 x 50 from x = 2000, beyond the 1280 pixels of the window.
    // "flip" has a crop of all zeros and "big" a crop of 90 x 40 shown at 180 x 80; neither
    // appears in the table, so both must pass.
    testing_support::WriteFile(root / "Scenes/room.json", R"({"background": "Backgrounds/sky",
  "music": "", "sprites": [
  {"id": "away", "path": "Sprites/button", "position": {"x": 2000, "y": 0}, "scale": 0.5},
  {"id": "flip", "path": "Sprites/button", "position": {"x": 10, "y": 10}, "scale": 1,
   "crop": {"x1": 0, "y1": 0, "x2": 0, "y2": 0}},
  {"id": "big", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 2,
   "crop": {"x1": 10, "y1": 10, "x2": 100, "y2": 50}}],
  "buttons": [{"spriteId": "away", "targetScene": "Scenes/main_menu"},
              {"spriteId": "big", "targetScene": "Scenes/main_menu"}]})");
    // Called on the spot, so that the name can be const. It keeps the first of the two files the
    // walk meets, the one the duplicate is reported on.
    const std::string first = [&] {
        std::string name;
        WalkAssetFolder(root, "Scenes/", [&](const AssetId& id, const std::string& path) {
            if (id == "Scenes/exit" && name.empty()) {
                name = fs::path(path).filename().string();
            }
        });
        return name;
    }();
    // Column 56 is the opening brace of the sprite's position: the finding points at the value to
    // change, not at the button that uses the sprite.
    ExpectFindings(
        CheckAssetTree(root), root,
        {
            {"button-offscreen", "Scenes/room.json", 3, 56, W,
             "spans (2000, 0) to (2100, 50), wholly outside"},
            {"duplicate-id", "Scenes/" + first, 1, 1, E, "the game reads both into one scene"},
        });
}

// What slips by an author unseen in the game: keys it ignores, text that does not fit, a fault
// that would hide the next, a text file's final line break, a font that is not there.
TEST(CheckTest, AnAuthorsSlipsAreReported) {
    TempDir dir;
    const fs::path root = dir / "game";
    WriteCleanTree(root);
    // "sign" spans x from 400 to 600 inside the window, so its long label can leave the sprite
    // without leaving the window. "edge" starts at 1180 and is 200 wide, which puts its middle on
    // the right edge at 1280, so about half of its text runs off.
    testing_support::WriteFile(root / "Scenes/room.json", R"({
  "background": "Backgrounds/sky",
  "music": "",
  "textBoxes": [],
  "sprites": [
    {"id": "sign", "path": "Sprites/button", "position": {"x": 400, "y": 100, "z": 0}, "scale": 1},
    {"id": "edge", "path": "Sprites/button", "position": {"x": 1180, "y": 300}, "scale": 1},
    {"id": "menu", "path": "Sprites/button", "position": {"x": 540, "y": 550}, "scale": 1}
  ],
  "buttons": [{"sprite": "menu", "spriteId": "menu", "targetScene": "Scenes/main_menu", "onHovr": "sign"}],
  "textboxes": [
    {"spriteId": "sign", "text": "A label far too long for its button"},
    {"spriteId": "edge", "text": "Onward", "fontsize": 30},
    {"spriteId": "menu", "mdFile": "Text/outro", "comment": "last"}
  ]
}
)");
    // Three faults in one file: no "music", a text box on a sprite that does not exist, and a font
    // that does not exist. All three must be reported in one run.
    testing_support::WriteFile(root / "Scenes/hall.json", R"({
  "background": "Backgrounds/sky",
  "sprites": [{"id": "door", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1}],
  "buttons": [{"spriteId": "door", "targetScene": "Scenes/main_menu"}],
  "textboxes": [{"spriteId": "plaque", "text": "Hall", "fontId": "Fonts/Gothic"}]
})");
    // The line break is the fourth character, after "Bye", which is where the table expects the
    // finding.
    testing_support::WriteFile(root / "Text/outro.md", "Bye\n");
    // Arriving at the exit scene ends the game: nothing of it is shown or played.
    testing_support::WriteFile(root / "Scenes/exit.json",
                               R"({"background": "", "music": "Music/none"})");
    const CheckResult result = CheckAssetTree(root);
    ExpectFindings(
        result, root,
        {
            {"unknown-key", "Scenes/room.json", 4, 3, W,
             "unknown key \"textBoxes\" in the scene: the game ignores it; did you mean "
             "\"textboxes\"?"},
            {"unknown-key", "Scenes/room.json", 6, 79, W, "\"z\" in a position"},
            {"unknown-key", "Scenes/room.json", 10, 16, W,
             "\"sprite\" in a button: the game ignores it; did you mean \"spriteId\"?"},
            {"unknown-key", "Scenes/room.json", 10, 89, W, "did you mean \"onHover\"?"},
            {"unknown-key", "Scenes/room.json", 13, 44, W, "did you mean \"fontSize\"?"},
            {"unknown-key", "Scenes/room.json", 14, 50, W,
             "\"comment\" in a text box: the game ignores it"},
            {"text-overflow", "Scenes/room.json", 12, 34, W,
             "overflows its sprite \"sign\" (200 x 100 px) by "},
            {"text-offscreen", "Scenes/room.json", 13, 34, W, "runs off the 1280 x 720 window by "},
            {"text-final-newline", "Text/outro.md", 1, 4, W, "ends in a line break"},
            // A file's first fault does not hide the rest of what it says.
            {"scene-missing-key", "Scenes/hall.json", 1, 1, E, "missing required key \"music\""},
            {"textbox-sprite", "Scenes/hall.json", 5, 30, E, "\"plaque\" names no sprite"},
            {"unknown-font", "Scenes/hall.json", 5, 66, W,
             "\"Fonts/Gothic\" names no font: the text box draws a 2 x 2 white square at its "
             "anchor"},
        });
    // The figures add up: what leaves a 200 px sprite on both sides is the text's width less
    // 200; a text centred on a sprite at the window's right edge leaves it by half its width
    // and the few pixels of its first glyph's left bearing.
    const std::regex figures(
        R"(the text, (\d+) x \d+ px at size 30, .* by (\d+) px on the (left|right)(, (\d+) px on the right)?)");
    // The groups are 1 for the text's width, 2 and 3 for the first amount and its side, and 5 for
    // the amount on the right, filled when the text leaves both sides.
    int measured = 0;
    for (const Finding& finding : result.findings) {
        const std::string& message = finding.message;
        std::smatch match;
        if (std::regex_search(message, match, figures)) {
            const int width = std::stoi(match[1]);
            if (message.find("overflows its sprite") != std::string::npos) {
                ASSERT_EQ(match[3], "left") << message;
                // A text 500 wide on the 200 wide sprite leaves 150 on each side, and 150 + 150 is
                // 500 - 200. The tolerance of 1 takes up the rounding of the two halves.
                EXPECT_NEAR(std::stoi(match[2]) + std::stoi(match[5]), width - 200, 1) << message;
                EXPECT_GT(width, 400) << message;
            } else {
                EXPECT_EQ(match[3], "right") << message;
                // Accepts from half the width up to 4 pixels more: for a text 100 wide, 50 to 54.
                EXPECT_NEAR(std::stoi(match[2]), width / 2 + 2, 2) << message;
            }
            ++measured;
        }
    }
    // Without this count, a change in the wording of the messages would match nothing and the loop
    // would pass without having compared a figure.
    EXPECT_EQ(measured, 2);
}

// A byte-order mark is how an editor saved the file: the game drops it, and the check names the
// file, not a glyph of the scene that shows it.
TEST(CheckTest, AByteOrderMarkIsNamedWithItsFile) {
    TempDir dir;
    const fs::path root = dir / "game";
    WriteCleanTree(root);
    // The three bytes that encode U+FEFF in UTF-8.
    const std::string mark = "\xEF\xBB\xBF";
    // The room shows this text, so a mark left in it would reach the scene's text box as a
    // character, and the last check of the test would see it.
    testing_support::WriteFile(root / "Text/intro.md", mark + "Welcome to the\ntest tree");
    testing_support::WriteFile(root / "Scenes/exit.json",
                               mark + R"({"background": "Backgrounds/sky", "music": ""})");
    const CheckResult result = CheckAssetTree(root);
    // Just one row for each file. A finding about a glyph in the room, or a syntax error at the
    // start of the exit scene, would make the table too short.
    ExpectFindings(
        result, root,
        {
            {"byte-order-mark", "Text/intro.md", 1, 1, W, "starts with a UTF-8 byte-order mark"},
            {"byte-order-mark", "Scenes/exit.json", 1, 1, W, "starts with a UTF-8 byte-order mark"},
        });
    // Compared with the decoded text, so the mark has to be gone and the line break in the middle
    // kept.
    EXPECT_EQ(result.scenes.at("Scenes/room").textboxes.at(0).text, U"Welcome to the\ntest tree");
}

// The game hides a hovered button's sprite and draws its hover sprite where that one is placed:
// one that leaves part of the button uncovered makes the button vanish there.
TEST(CheckTest, AHoverSpriteThatDoesNotCoverItsButtonIsReported) {
    TempDir dir;
    const fs::path root = dir / "game";
    WriteCleanTree(root);
    // 200 x 100 images; "salt" is a 100 x 50 crop of its image shown twice as large.
    testing_support::WriteFile(root / "Scenes/main_menu.json", R"({
  "background": "Backgrounds/sky",
  "music": "",
  "sprites": [
    {"id": "tea", "path": "Sprites/button", "position": {"x": 100, "y": 100}, "scale": 1},
    {"id": "tea_h", "path": "Sprites/button_hover", "position": {"x": 400, "y": 100}, "scale": 1},
    {"id": "coffee", "path": "Sprites/button", "position": {"x": 400, "y": 100}, "scale": 1},
    {"id": "coffee_h", "path": "Sprites/button_hover", "position": {"x": 400, "y": 100}, "scale": 1},
    {"id": "milk", "path": "Sprites/button", "position": {"x": 100, "y": 300}, "scale": 1},
    {"id": "milk_h", "path": "Sprites/button_hover", "position": {"x": 90, "y": 290}, "scale": 1.2},
    {"id": "sugar", "path": "Sprites/button", "position": {"x": 400, "y": 300}, "scale": 1},
    {"id": "sugar_h", "path": "Sprites/button_hover", "position": {"x": 400, "y": 300}, "scale": 1,
     "crop": {"x1": 0, "y1": 0, "x2": 200, "y2": 60}},
    {"id": "salt", "path": "Sprites/button", "position": {"x": 700, "y": 300}, "scale": 2,
     "crop": {"x1": 0, "y1": 0, "x2": 100, "y2": 50}},
    {"id": "salt_h", "path": "Sprites/button_hover", "position": {"x": 700, "y": 300}, "scale": 1},
    {"id": "pepper", "path": "Sprites/button", "position": {"x": 100, "y": 500}, "scale": 1},
    {"id": "pepper_h", "path": "Sprites/button_hover", "position": {"x": 100, "y": 500}, "scale": 0.5}
  ],
  "buttons": [
    {"spriteId": "tea", "onHover": "tea_h", "targetScene": "Scenes/room"},
    {"spriteId": "coffee", "onHover": "coffee_h", "targetScene": "Scenes/exit"},
    {"spriteId": "milk", "onHover": "milk_h", "targetScene": "Scenes/exit"},
    {"spriteId": "sugar", "onHover": "sugar_h", "targetScene": "Scenes/exit"},
    {"spriteId": "salt", "onHover": "salt_h", "targetScene": "Scenes/exit"},
    {"spriteId": "pepper", "onHover": "pepper_h", "targetScene": "Scenes/exit"}
  ]
})");
    // Three pairs pass. The hover sprite of coffee has the same place and size; that of milk runs
    // from (90, 290) to (330, 410) around (100, 300) to (300, 400); salt is 100 x 50 at scale 2,
    // which its 200 x 100 hover sprite covers exactly. The reported column is that of the value of
    // "onHover".
    ExpectFindings(CheckAssetTree(root), root,
                   {
                       {"hover-cover", "Scenes/main_menu.json", 21, 36, W,
                        "the hover sprite \"tea_h\" spans (400, 100) to (600, 200), which does "
                        "not cover the button's sprite \"tea\", (100, 100) to (300, 200)"},
                       {"hover-cover", "Scenes/main_menu.json", 24, 38, W,
                        "\"sugar_h\" spans (400, 300) to (600, 360), which does not cover the "
                        "button's sprite \"sugar\", (400, 300) to (600, 400)"},
                       {"hover-cover", "Scenes/main_menu.json", 26, 39, W,
                        "\"pepper_h\" spans (100, 500) to (200, 550)"},
                   });
}

// A scene file that does not read keeps its buttons' targets: the scenes it leads to are not
// reported unreachable for it, while a scene nothing leads to still is.
TEST(CheckTest, AFaultyFileDoesNotMakeItsTargetsUnreachable) {
    const auto menu = [](const std::string& leave) {
        return R"({
  "background": "Backgrounds/sky",
  "music": "",
  "sprites": [
    {"id": "leave", "path": "Sprites/button", "position": {"x": 540, "y": 400}, "scale": 1},
    {"id": "start", "path": "Sprites/button", "position": {"x": 540, "y": 200}, "scale": 1}
  ],
  "buttons": [
    )" + leave +
               R"(,
    {"spriteId": "start", "targetScene": "Scenes/room"}
  ]
})";
    };
    // In the first case column 38 is the closing quote of "targetScene", the end of the string
    // that stands where a comma belongs. In the others column 5 is where the button's value
    // begins.
    const struct {
        const char* name;
        std::string text;
        Expected fault;
    } cases[] = {
        {"a missing comma",
         menu(R"({"spriteId": "leave" "targetScene": "Scenes/exit"})"),
         {"scene-syntax", "Scenes/main_menu.json", 9, 38, E, "not valid JSON"}},
        {"a button without its target",
         menu(R"({"spriteId": "leave"})"),
         {"scene-missing-key", "Scenes/main_menu.json", 9, 5, E,
          "missing required key \"targetScene\""}},
        {"a button that is not an object",
         menu(R"("leave")"),
         {"scene-type", "Scenes/main_menu.json", 9, 5, E, "must be an object"}},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, since the cases run through the same lines.
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, so that nothing written for one is left for the next.
        TempDir dir;
        const fs::path root = dir / "game";
        WriteCleanTree(root);
        testing_support::WriteFile(root / "Scenes/main_menu.json", c.text);
        // The counterpart: no button leads to this scene, so it must still be reported. A check
        // that gave up on reachability after a fault in the main menu would fail here.
        testing_support::WriteFile(root / "Scenes/lost.json",
                                   R"({"background": "Backgrounds/sky", "music": ""})");
        // The table has no row for the room. Its one way in from the main menu is the second
        // button, so the target must survive the fault in the button before it.
        ExpectFindings(CheckAssetTree(root), root,
                       {
                           c.fault,
                           {"unreachable", "Scenes/lost.json", 1, 1, W, "\"Scenes/lost\""},
                           {"no-way-out", "Scenes/lost.json", 1, 1, W, "only Escape does"},
                       });
    }
}

// Latin, Greek and Cyrillic letters and signs, as UTF-8 in a JSON string: count of them from the
// start.
std::string ManyLetters(std::size_t count) {
    std::string utf8;
    // The ranges hold 94, 223, 57 and 304 code points, 676 once the two skipped signs are taken
    // off. A count of 600 thus ends in the Cyrillic range, and 1000 gives all 676.
    for (const auto& [first, last] : {std::pair<unsigned, unsigned>{0x21, 0x7E},
                                      {0xA1, 0x17F},
                                      {0x391, 0x3C9},
                                      {0x400, 0x52F}}) {
        for (unsigned c = first; c <= last && count > 0; ++c) {
            // A quote would end the JSON string and a backslash would start an escape, so both are
            // passed over without being counted.
            if (c != '"' && c != '\\') {
                sf::Utf8::encode(c, std::back_inserter(utf8));
                --count;
            }
        }
    }
    return utf8;
}

// SFML keeps a font's glyphs of one size in one texture, up to the largest the driver holds.
TEST(CheckTest, TextsWhoseGlyphsFillTheFontsTextureAreReported) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteCleanTree(root);
    // The size and the number of different letters together decide the texture. A texture of 16384
    // x 16384 at 4 bytes a pixel is 1,073,741,824 bytes, the 1024 MB the second case expects.
    const struct {
        const char* name;
        unsigned size;
        std::size_t letters;
        std::string says;  // empty: no finding
    } cases[] = {
        {"beyond the largest texture", 1024, 600,
         "at size 1024, the 600 different glyphs of this text do not fit SFML's glyph texture of "
         "the font, 16384 x 16384 pixels at most: "},
        {"up to the largest texture", 512, 600,
         "fill SFML's glyph texture of the font to 16384 x 16384 pixels, the largest drivers "
         "hold: it takes 1024 MB"},
        {"within it", 512, 300, ""},
        {"small text, every letter", 30, 1000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewrites just this scene, so one tree serves all the cases.
        testing_support::WriteFile(root / "Scenes/room.json",
                                   R"({"background": "Backgrounds/sky", "music": "", "sprites": [
  {"id": "sign", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1}],
  "buttons": [{"spriteId": "sign", "targetScene": "Scenes/main_menu"}],
  "textboxes": [{"spriteId": "sign", "fontSize": )" +
                                       std::to_string(c.size) + R"(,
    "text": ")" + ManyLetters(c.letters) +
                                       R"("}]})");
        // Gathers one rule alone, since text of this size on a sprite of 200 x 100 may bring other
        // findings that are not the matter here.
        std::vector<Finding> glyphPage;
        for (const Finding& finding : CheckAssetTree(root).findings) {
            if (finding.rule == "glyph-page") {
                glyphPage.push_back(finding);
            }
        }
        if (c.says.empty()) {
            // The message after << is built only when the expectation fails, that is when the list
            // has a first element.
            EXPECT_TRUE(glyphPage.empty()) << glyphPage.front().message;
            continue;
        }
        ASSERT_EQ(glyphPage.size(), 1u);
        EXPECT_EQ(glyphPage[0].line, 5);
        EXPECT_EQ(glyphPage[0].column, 13);
        EXPECT_EQ(glyphPage[0].severity, W);
        EXPECT_NE(glyphPage[0].message.find(c.says), std::string::npos) << glyphPage[0].message;
    }
}

// The JSON library refuses a number too large for a double without a place: the check finds it.
TEST(CheckTest, ANumberTooLargeIsReportedWhereItIs) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteCleanTree(root);
    // A double ends near 1.8e308, so 1e400 is well-formed JSON that has no value. It stands at
    // column 61 of the third line, where the finding must point.
    testing_support::WriteFile(root / "Scenes/room.json", R"({"background": "Backgrounds/sky",
  "music": "", "sprites": [
  {"id": "far", "path": "Sprites/button", "position": {"x": 1e400, "y": 0}, "scale": 1}]})");
    const CheckResult result = CheckAssetTree(root);
    // Exactly one error, though warnings may come with it, and the line below expects that error
    // to be first in the list.
    ASSERT_EQ(CountSeverity(result.findings, E), 1u);
    const Finding& finding = result.findings.front();
    EXPECT_EQ(finding.rule, "scene-syntax");
    EXPECT_EQ(fs::path(finding.file).filename(), "room.json");
    EXPECT_EQ(finding.line, 3);
    EXPECT_EQ(finding.column, 61);
    EXPECT_NE(finding.message.find("number overflow parsing '1e400'"), std::string::npos)
        << finding.message;
}

// Arrays nested 100,000 deep: the game reads such a file and says its fault in one line; the
// check reports the same faults, and the others of the file, as for any other file.
std::string Nested(std::size_t depth) {
    // Opens all the brackets, then closes them: a depth of 3 gives [[[]]], and 100,000 gives
    // 200,000 characters of valid JSON.
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(CheckTest, DeeplyNestedValuesAreReportedAsTheGameReadsThem) {
    const std::string deep = Nested(100000);
    const std::string sprite =
        R"({"id": "a", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1, )";
    // The deep value stands under an unknown key, in place of a string, and inside a sprite. The
    // last case also has a wrong type before it, so the check has to go on past that fault and
    // through the sprite.
    const struct {
        std::string text;
        std::vector<Expected> expected;  // among the findings of room.json
    } cases[] = {
        {R"({"x": )" + deep + "}",
         {{"scene-missing-key", "Scenes/room.json", 1, 1, E,
           R"(missing required key "background")"},
          {"scene-missing-key", "Scenes/room.json", 1, 1, E, R"(missing required key "music")"},
          {"unknown-key", "Scenes/room.json", 1, 2, W, R"(unknown key "x")"}}},
        {R"({"background": )" + deep + R"(, "music": ""})",
         {{"scene-type", "Scenes/room.json", 1, 16, E,
           "/background: type must be string, but is array"}}},
        {R"({"background": "Backgrounds/sky", "music": 3, "sprites": [)" + sprite + R"("notes": )" +
             deep + "}]}",
         {{"scene-type", "Scenes/room.json", 1, 44, E, "/music: type must be string"},
          {"unknown-key", "Scenes/room.json", 1, 139, W, R"(unknown key "notes" in a sprite)"}}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path root = dir / "Assets";
        WriteCleanTree(root);
        testing_support::WriteFile(root / "Scenes/room.json", c.text);
        const CheckResult result = CheckAssetTree(root);
        std::string all;
        for (const Finding& f : result.findings) {
            // Cut to 300 characters, so that a message quoting a deep value cannot flood the
            // output of a failed test.
            all += FormatFinding(f).substr(0, 300) + '\n';
        }
        for (const Expected& e : c.expected) {
            // Compares one way: each expected finding must be there, and others may be as well.
            // That is why this test does not use ExpectFindings.
            EXPECT_TRUE(std::any_of(result.findings.begin(), result.findings.end(),
                                    [&](const Finding& f) {
                                        return f.rule == e.rule && f.line == e.line &&
                                               f.column == e.column && f.severity == e.severity &&
                                               fs::path(f.file).lexically_relative(root) ==
                                                   e.file &&
                                               f.message.find(e.says) != std::string::npos;
                                    }))
                << Describe(e) << '\n'
                << all;
        }
    }
}

// A link is named by its own path, as the game names it: the default font linked in from outside
// the tree is the default font, a link to an image inside the tree is an image of its own, and a
// link that leads nowhere fails as a bad file. Two files that share an identifier because one is
// a link are reported with the link named.
TEST(CheckTest, LinksAreNamedByTheirOwnPaths) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteCleanTree(root);
    fs::create_directories(dir / "shared");
    // Moved out and linked back under its old name, so the tree no longer holds the font itself.
    // The check must go by the link's name to find the default font.
    fs::rename(root / "Fonts/Roboto-Regular.ttf", dir / "shared/Roboto-Regular.ttf");
    // A relative target counts from the folder the link is in, so ../../shared leads from
    // Assets/Fonts to the folder beside Assets.
    fs::create_symlink("../../shared/Roboto-Regular.ttf", root / "Fonts/Roboto-Regular.ttf");
    fs::create_symlink("button.png", root / "Sprites/copy.png");
    // A link to a link: the chain ends at button.png and must give an image like any other.
    fs::create_symlink("copy.png", root / "Sprites/copy_of_copy.png");
    // As large as the button's own image, so whichever of the two hover files is used, it covers
    // the button and brings no finding of its own.
    testing_support::WritePng(dir / "shared/hover.png", 200, 100, sf::Color::Red);
    fs::create_symlink("../../shared/hover.png", root / "Sprites/button_hover.jpg");
    // The two links lead to each other, so opening either one fails. The table expects both as
    // images that do not decode.
    fs::create_symlink("loop_b.png", root / "Sprites/loop_a.png");
    fs::create_symlink("loop_a.png", root / "Sprites/loop_b.png");

    std::string loser, winner;
    WalkAssetFolder(root, "Sprites/", [&](const AssetId& id, const std::string& path) {
        // The conditional picks the variable to assign to: the first file met fills loser, the
        // next one winner.
        if (id == "Sprites/button_hover") {
            (loser.empty() ? loser : winner) = fs::path(path).filename().string();
        }
    });
    // Set only if the walk met two files of this identifier. With fewer, the rows below would name
    // the wrong file.
    ASSERT_FALSE(winner.empty());
    const CheckResult result = CheckAssetTree(root);
    // The copies of the button have no row, so a link to an image inside the tree is no duplicate
    // of that image.
    ExpectFindings(result, root,
                   {
                       {"duplicate-id", "Sprites/" + loser, 1, 1, E,
                        "Assets/Sprites/" + winner +
                            ", which the game uses (the later one in walk order); the packages "
                            "refuse two files of one identifier; "
                            "Sprites/button_hover.jpg is a link to ../../shared/hover.png; "
                            "rename one of them"},
                       {"bad-image", "Sprites/loop_a.png", 1, 1, W, "does not decode as an image"},
                       {"bad-image", "Sprites/loop_b.png", 1, 1, W, "does not decode as an image"},
                   });
}

// The packages carry the tree the game reads, each link as what it leads to: the check reports
// the links that would bring in what the game never reads or what not everyone may read, and the
// links to folders and special files the packages leave out.
TEST(CheckTest, LinksThePackagesCannotCarryAreReported) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteCleanTree(root);
    testing_support::WriteFile(dir / "private.md", "mine");
    // Readable by its owner alone. The check can open the file, so the finding has to come from
    // the mode and not from a failed read.
    ASSERT_EQ(chmod((dir / "private.md").c_str(), 0600), 0);
    testing_support::WritePng(dir / "shared.png", 4, 4, sf::Color::Red);
    // Set outright, because the mode a new file gets depends on the umask of whoever runs the
    // test.
    ASSERT_EQ(chmod((dir / "shared.png").c_str(), 0644), 0);
    fs::create_directories(dir / "drafts");
    // Not one of the kind folders: the packages carry it, but the game does not read it. The same
    // link can therefore be fine in Sprites and an error here.
    fs::create_directories(root / "Licenses");
    // Making a link needs neither the right to read its target nor that the target exists. The
    // finding rests on where the link leads.
    fs::create_symlink("/etc/shadow", root / "Licenses/shadow.txt");
    fs::create_symlink("../../private.md", root / "Text/private.md");
    fs::create_symlink("../../drafts", root / "Scenes/drafts");
    fs::create_symlink("nowhere", root / "Licenses/dangling");
    // Opening a named pipe for reading waits until something writes to it, so the check would hang
    // here if it opened the file before looking at its type.
    ASSERT_EQ(mkfifo((root / "Licenses/pipe").c_str(), 0644), 0);
    // What the game reads and the packages carry, from outside the tree and within it.
    fs::create_symlink("../../shared.png", root / "Sprites/shared.png");
    // Leads out of its folder but stays in the tree, so it is not a link out of the tree and has
    // no row below.
    fs::create_symlink("../Text/intro.md", root / "Licenses/intro.txt");

    // What would bring in something that must not be packed is an error. What the packages merely
    // leave out is a warning.
    ExpectFindings(CheckAssetTree(root), root,
                   {
                       {"link-outside", "Licenses/shadow.txt", 1, 1, E,
                        "a link out of the tree (to /etc/shadow) outside the kind folders"},
                       {"link-unreadable", "Text/private.md", 1, 1, E,
                        (dir / "private.md").string() + ", outside the tree, which not everyone "
                                                        "may read"},
                       {"folder-link", "Scenes/drafts", 1, 1, W,
                        "a link to a folder (../../drafts): the game does not enter it, and the "
                        "packages leave it out"},
                       {"broken-link", "Licenses/dangling", 1, 1, W, "the packages leave it out"},
                       {"special-file", "Licenses/pipe", 1, 1, W, "the packages leave it out"},
                   });
}

// Of two names in folder, the one its walk meets second: the one a collision is reported on.
std::string WalkedSecond(const fs::path& folder, const std::string& a, const std::string& b) {
    // The first of the two names met decides the answer: if credits.txt comes first, Credits.txt
    // is returned. Call it after the files are written, since a later change to the folder may
    // change the order.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == a || name == b) {
            return name == a ? b : a;
        }
    }
    return "";
}

// Names Windows cannot hold, or the packages cannot store, on files and folders in kind folders
// and out of them, and what the checker says of each, as severity s.
std::vector<Expected> WriteUnholdableNames(const fs::path& root, Severity s) {
    WriteCleanTree(root);
    testing_support::WritePng(root / "Sprites/aux.png", 4, 4, sf::Color::Red);
    testing_support::WritePng(root / "Sprites/com1.png", 4, 4, sf::Color::Red);
    // With "Licenses/", a slash and ".txt" the path comes to 9 + 100 + 1 + 30 + 4 = 144
    // characters, the figure in the last row.
    const std::string longFolder(100, 'd'), longFile(30, 'f');
    for (const std::string& name :
         std::vector<std::string>{"CON", "LPT1.txt", "dot.", "space ", "a*b.txt", "colon:.txt",
                                  "back\\slash.txt", "caf\xE9.txt", "Credits.txt", "credits.txt",
                                  "Dir/x.txt", "dir/y.txt", longFolder + "/" + longFile + ".txt"}) {
        // Names with a slash put the file into a folder of its own, which gives the two folders
        // Dir and dir. The pairs need a file system that tells upper case from lower case.
        testing_support::WriteFile(root / "Licenses" / name, "licence");
    }
    const fs::path licences = root / "Licenses";
    // The severity is the caller's, as the same names are warnings to a plain check and errors to
    // --ship. A colliding pair gives one row, and for Dir and dir it is on the folder, not on the
    // files inside.
    return {
        {"windows-name", "Sprites/aux.png", 1, 1, s, "\"aux.png\" is a device's name on Windows"},
        {"windows-name", "Sprites/com1.png", 1, 1, s, "device's name on Windows (com1"},
        {"windows-name", "Licenses/CON", 1, 1, s, "device's name on Windows (CON"},
        {"windows-name", "Licenses/LPT1.txt", 1, 1, s, "device's name on Windows (LPT1"},
        {"windows-name", "Licenses/dot.", 1, 1, s, "ends in a dot"},
        {"windows-name", "Licenses/space ", 1, 1, s, "ends in a space"},
        {"windows-name", "Licenses/a*b.txt", 1, 1, s, "holds '*'"},
        {"windows-name", "Licenses/colon:.txt", 1, 1, s, "holds ':'"},
        {"package-name", "Licenses/back\\slash.txt", 1, 1, s, "holds a backslash"},
        {"package-name", "Licenses/caf\xE9.txt", 1, 1, s, "\"caf\\xE9.txt\" is not UTF-8"},
        {"case-collision", "Licenses/" + WalkedSecond(licences, "Credits.txt", "credits.txt"), 1, 1,
         s, "differ only in case"},
        {"case-collision", "Licenses/" + WalkedSecond(licences, "Dir", "dir"), 1, 1, s,
         "differ only in case"},
        {"long-path", "Licenses/" + longFolder + "/" + longFile + ".txt", 1, 1, s,
         "a path of 144 characters"},
    };
}

// Warnings for a tree the Linux game plays: each named.
TEST(CheckTest, NamesWindowsOrThePackagesCannotHoldAreReported) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    // Writes the tree as well as the table, so it has to run before the check below.
    const std::vector<Expected> expected = WriteUnholdableNames(root, W);
    ExpectFindings(CheckAssetTree(root), root, expected);
}

// Overwrites bytes of a file at offset.
void Patch(const fs::path& path, std::size_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the content of the file. With out alone the file
    // would be emptied first. The file must exist already.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the game refuses from a header, the checker reports by the same rule, without decoding:
// images against 16384 x 16384, as the checker has no driver to ask. Small files whose decoding
// would cost far more than they hold (a PNG inflating to 256 MiB for one pixel, one of 16384 x
// 16384 after Apple's CgBI chunk, a GIF filling a screen of 8192 x 8192 for one, a JPEG of 1,000
// scans) are refused at the cost of their headers; files merely unusual (a BMP without its last
// padding byte, sounds of 800 kHz and 1 MHz) check clean.
TEST(CheckTest, FilesTheGameRefusesFromTheirHeadersAreReportedAtOnce) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteCleanTree(root);
    testing_support::WriteSound(root / "Sounds/three.wav", 3000);
    // Bytes 22 and 23 of a WAV header hold the number of channels, low byte first, so this says 3.
    // The length is given because the second byte is zero and would end a plain literal.
    Patch(root / "Sounds/three.wav", 22, std::string("\x03\x00", 2));
    testing_support::WriteSound(root / "Music/fast.wav", 3000);
    // The four bytes from 24 on hold the sample rate; all ones read as 4294967295.
    Patch(root / "Music/fast.wav", 24, "\xFF\xFF\xFF\xFF");
    // A TGA header and nothing after it: uncompressed colour, 16384 for width and height (0x4000,
    // low byte first) and 32 bits a pixel. The pixels would take 16384 x 16384 x 4 bytes, with the
    // header 1073741842, and the file has 18.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga.replace(12, 4, std::string("\x00\x40\x00\x40", 4));
    tga[16] = 32;
    testing_support::WriteFile(root / "Sprites/claims.tga", tga);
    // One pixel beyond the limit of 16384, while the next image is exactly at it and must bring no
    // finding.
    testing_support::WritePng(root / "Sprites/wide.png", 16385, 1, sf::Color::Red);
    testing_support::WritePng(root / "Sprites/widest.png", 16384, 1, sf::Color::Red);
    testing_support::WriteFile(root / "Sprites/bomb.png", testing_support::PngInflatingTo(256));
    testing_support::WriteFile(root / "Sprites/screen.gif",
                               testing_support::GifScreenOfOnePixel(8192));
    testing_support::WriteFile(root / "Sprites/apple.png",
                               testing_support::CgbiPngClaiming(16384, 16384, 64));
    testing_support::WriteFile(root / "Sprites/scans.jpg", testing_support::JpegOfScans(512, 1000));
    {
        sf::Image image;
        image.create(101, 50, sf::Color::Red);
        ASSERT_TRUE(image.saveToFile((root / "Backgrounds/short.bmp").string()));
        // Takes one byte off the end of a good image. The table has no row for the file, so it
        // still has to count as one.
        fs::resize_file(root / "Backgrounds/short.bmp",
                        fs::file_size(root / "Backgrounds/short.bmp") - 1);
    }
    testing_support::WriteSound(root / "Sounds/fast.wav", 3000, 800000);
    testing_support::WriteSound(root / "Music/faster.wav", 3000, 1000000);

    const auto start = std::chrono::steady_clock::now();
    const CheckResult result = CheckAssetTree(root);
    // Covers the whole check of the tree. Decoding the images that claim or unpack to hundreds of
    // megabytes would not fit into the second allowed below.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 1.0) << "seconds";
    ExpectFindings(
        result, root,
        {
            {"bad-sound", "Sounds/three.wav", 1, 1, W,
             "is refused before decoding (3 channels: OpenAL plays 1, 2, 4, 6, 7 or 8 "
             "channels): the game shows or plays nothing for \"Sounds/three\""},
            {"bad-music", "Music/fast.wav", 1, 1, W,
             "(a sample rate of 4294967295 samples a second: OpenAL plays 1 to 2147483647)"},
            {"bad-image", "Sprites/bomb.png", 1, 1, W,
             "is refused before decoding (its PNG header claims 1 x 1 pixels, whose image data "
             "takes 5 bytes; the file's inflates to more than 16777221)"},
            {"bad-image", "Sprites/apple.png", 1, 1, W,
             "(its PNG header claims 16384 x 16384 pixels, which take at least 260169 bytes; the "
             "file has "},
            {"bad-image", "Sprites/screen.gif", 1, 1, W,
             "(its GIF header claims 8192 x 8192 pixels, which take at least 2078 bytes; the file "
             "has 35)"},
            {"bad-image", "Sprites/scans.jpg", 1, 1, W,
             "(its progressive JPEG header claims 512 x 512 pixels in 1001 scans of one "
             "component, where 896 refine every bit of every coefficient)"},
            {"bad-image", "Sprites/claims.tga", 1, 1, W,
             "(its TGA header claims 16384 x 16384 pixels, which take at least 1073741842 "
             "bytes; the file has 18)"},
            {"bad-image", "Sprites/wide.png", 1, 1, W,
             "(16385 x 1 pixels, larger than the largest texture (16384 x 16384))"},
        });
}

// A check after a change decodes only what changed (the live preview's cache); a file made
// unreadable has changed, though its content and time have not.
TEST(CheckTest, AFileMadeUnreadableIsCheckedAgain) {
    // Root reads a file whatever its mode, so the check has to run as a user whom mode 0 shuts
    // out. What goes wrong inside comes back as text and fails the comparison at the end.
    const std::string said = testing_support::AsNobody([] {
        TempDir dir;
        const fs::path root = dir / "Assets";
        WriteCleanTree(root);
        // Kept for both checks and handed over by pointer, so it must live as long as the options
        // are used.
        CheckCache cache;
        CheckOptions options;
        options.cache = &cache;
        // Fills the cache while the image still opens. A finding at this point would make the
        // second result meaningless, so it is returned in its place.
        if (const auto first = CheckAssetTree(root, options); !first.findings.empty()) {
            return "findings in the clean tree: " + FormatFinding(first.findings.front());
        }
        // Changes neither the content, the size nor the modification time of the image. A cache
        // that went by those alone would give the old answer.
        if (chmod((root / "Sprites/button.png").c_str(), 0) != 0) {
            return std::string("child: chmod failed");
        }
        std::string rules;
        for (const Finding& finding : CheckAssetTree(root, options).findings) {
            rules += fs::path(finding.file).lexically_relative(root).generic_string() + " [" +
                     finding.rule + "] ";
        }
        return rules;
    });
    // The space at the end comes from the loop, which puts one after each finding.
    EXPECT_EQ(said, "Sprites/button.png [bad-image] ");
}

// The tool as an author runs it: exit status, text and JSON output.
std::string Check(const std::string& args) {
    // Adds no quotes, and the command goes through a shell, so a path with a space in it would
    // become two arguments.
    return std::string(VAELMOOR_CHECK_EXE) + " " + args;
}

// Status 0 means that nothing stops the game, 1 that there are errors, or warnings under --strict,
// and 2 that the command itself was wrong.
TEST(CheckToolTest, ExitStatusSaysWhetherTheGameCanRun) {
    TempDir dir;
    WriteCleanTree(dir / "clean");
    WriteCleanTree(dir / "warned");
    // Music that does not exist is a warning, so this tree passes a plain check and fails a strict
    // one.
    testing_support::WriteFile(dir / "warned/Scenes/room.json",
                               R"({"background": "Backgrounds/sky", "music": "Music/none"})");
    WriteBrokenTree(dir / "broken");
    const std::string clean = (dir / "clean").string(), warned = (dir / "warned").string(),
                      broken = (dir / "broken").string();
    // The last rows are commands the tool must refuse: an unknown option, an unknown format, two
    // trees, a tree that does not exist, and --graph-images without --graph.
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {clean, 0},
        {"--strict " + clean, 0},
        {warned, 0},
        {"--strict " + warned, 1},
        {broken, 1},
        {"--format json " + broken, 1},
        {"--bogus " + clean, 2},
        {"--format yaml " + clean, 2},
        {clean + " " + warned, 2},
        {(dir / "nowhere").string(), 2},
        {"--graph-images " + clean + " " + clean, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunCommand(Check(c.args)).status, c.status) << c.args;
    }
}

TEST(CheckToolTest, PrintsCompilerStyleLinesAndASummary) {
    TempDir dir;
    WriteBrokenTree(dir / "Assets");
    // Run from the folder above the tree with a relative name, so that the printed paths begin
    // with "Assets/" and not with the temporary folder.
    const RunResult run = RunCommand("cd " + dir.path().string() + " && " + Check("Assets"));
    std::istringstream lines(run.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) {
        all.push_back(line);
    }
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "9 errors, 24 warnings in 26 files");
    // Takes off the summary, so that the lines left are the findings: 9 + 24 = 33.
    all.pop_back();
    EXPECT_EQ(all.size(), 33u);
    // The path, line, column, severity, message and rule in brackets. The match is against the
    // whole line, so nothing may come before or after.
    const std::regex form(R"(Assets/[^:]+:\d+:\d+: (error|warning): .+ \[[a-z-]+\])");
    for (const std::string& line : all) {
        EXPECT_TRUE(std::regex_match(line, form)) << line;
    }
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "Assets/Scenes/wrong_type.json:6:61: error: /sprites/1/position/x: type "
                        "must be number, but is string; the game stops at start-up [scene-type]"),
              all.end());
    EXPECT_EQ(run.err, "");  // SFML's own complaints about the bad files are kept back
}

TEST(CheckToolTest, JsonFormatCarriesEveryFinding) {
    TempDir dir;
    WriteBrokenTree(dir / "Assets");
    // The list from the library is the measure for the tool's output, in the same order and with
    // the same absolute path for the tree.
    const CheckResult expected = CheckAssetTree(dir / "Assets");
    const RunResult run = RunCommand(Check("--format json " + (dir / "Assets").string()));
    const nlohmann::json findings = nlohmann::json::parse(run.out);
    ASSERT_TRUE(findings.is_array());
    // Ends the test on unequal counts, before the loop indexes the list with the counter of the
    // other.
    ASSERT_EQ(findings.size(), expected.findings.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = expected.findings[i];
        // Compares whole objects, so a key too many in the output fails as well as one too few.
        EXPECT_EQ(findings[i], nlohmann::json({{"file", f.file},
                                               {"line", f.line},
                                               {"column", f.column},
                                               {"severity", SeverityName(f.severity)},
                                               {"message", f.message},
                                               {"rule", f.rule}}));
    }
}

// The packages' own copy of a tree: exactly what the game reads, no link in it; or nothing.
TEST(CheckToolTest, ShipCopiesTheTreeAsThePackagesHoldIt) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteCleanTree(root);
    testing_support::WritePng(dir / "shared.png", 4, 4, sf::Color::Red);
    ASSERT_EQ(chmod((dir / "shared.png").c_str(), 0644), 0);
    fs::create_directories(dir / "drafts");
    testing_support::WriteFile(dir / "drafts/notes.txt", "not a scene");
    // A link to a folder is left out of the copy with a warning, so notes.txt must not turn up in
    // it.
    fs::create_symlink("../../drafts", root / "Scenes/drafts");
    fs::create_symlink("../../shared.png", root / "Sprites/shared.png");
    testing_support::WriteFile(root / "Licenses/font.txt", "licence");

    RunResult run = RunCommand(Check("--ship " + (dir / "out").string() + " " + root.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    // With --ship the findings are read from the error stream. A warning among them does not stop
    // the copy, as the status 0 above shows.
    EXPECT_NE(run.err.find("Scenes/drafts:1:1: warning: "), std::string::npos) << run.err;
    std::set<std::string> expected, copied;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // is_regular_file follows a link to a file, but the walk does not enter a linked folder.
        // So shared.png is expected in the copy and Scenes/drafts/notes.txt is not.
        if (fs::is_regular_file(entry.path())) {  // links to files too
            expected.insert(entry.path().lexically_relative(root).generic_string());
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir / "out")) {
        EXPECT_FALSE(entry.is_symlink()) << entry.path();
        if (entry.is_regular_file()) {
            copied.insert(entry.path().lexically_relative(dir / "out").generic_string());
        }
    }
    EXPECT_EQ(copied, expected);
    // Equal sets alone would not show that the walk saw the linked image and the folder outside
    // the kind folders.
    EXPECT_TRUE(expected.count("Sprites/shared.png") && expected.count("Licenses/font.txt"));
    // Has the size of the link's target: the copy holds the image itself.
    EXPECT_EQ(fs::file_size(dir / "out/Sprites/shared.png"), fs::file_size(dir / "shared.png"));

    fs::create_symlink("/etc/shadow", root / "Licenses/shadow.txt");
    run = RunCommand(Check("--ship " + (dir / "refused").string() + " " + root.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Licenses/shadow.txt:1:1: error: "), std::string::npos) << run.err;
    // A refused tree must leave no folder behind, not even one partly filled.
    EXPECT_FALSE(fs::exists(dir / "refused"));
    // The tree still holds the refused link, which gives status 1. The 2 shows that an existing
    // folder counts as a wrong command and takes precedence.
    EXPECT_EQ(RunCommand(Check("--ship " + (dir / "out").string() + " " + root.string())).status, 2)
        << "a folder that exists";
}

// The file of the issue: 200 KB, 100,000 deep, without "background".
TEST(CheckToolTest, ADeeplyNestedSceneFileIsReportedNotACrash) {
    TempDir dir;
    WriteCleanTree(dir / "Assets");
    testing_support::WriteFile(dir / "Assets/Scenes/room.json", R"({"x": )" + Nested(100000) + "}");
    const RunResult run = RunCommand(Check((dir / "Assets").string()));
    // Status 1 is that of a tree with errors, so the program read the file to its depth and ended
    // in the normal way.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("Assets/Scenes/room.json:1:1: error: missing required key "
                           "\"background\" (/background); the game stops at start-up"),
              std::string::npos)
        << run.out.substr(0, 2000);
}

// An editor's backup beside the file it edits is a second file of its id, which the game reads
// too (a scene's text boxes twice over, or one of two pictures): the packages refuse the tree, so
// the check errs, naming both files.
TEST(CheckToolTest, TwoFilesOfOneIdAreAnErrorNamingBoth) {
    for (const std::string file : {"Scenes/main_menu.json", "Sprites/button.png"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        const fs::path root = dir / "Assets";
        WriteCleanTree(root);
        // The tilde goes behind the extension, which is not part of the identifier, so the copy
        // shares the identifier of its original.
        fs::copy_file(root / file, root / (file + "~"));
        const RunResult run = RunCommand(Check(root.string()));
        EXPECT_EQ(run.status, 1) << run.out;
        std::istringstream lines(run.out);
        int named = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("[duplicate-id]") != std::string::npos) {
                ++named;
                EXPECT_NE(line.find(": error: "), std::string::npos) << line;
                const std::string path = (root / file).string();
                // The path of the file is also the beginning of the path of its backup, so a plain
                // search would find it in a line that names the backup alone. A place counts when
                // the line ends there or the next character is not '~'; otherwise the search goes
                // on one character further.
                const auto names = [&line](const std::string& name) {
                    for (auto at = line.find(name); at != std::string::npos;
                         at = line.find(name, at + 1)) {
                        if (at + name.size() == line.size() || line[at + name.size()] != '~') {
                            return true;
                        }
                    }
                    return false;
                };
                EXPECT_TRUE(names(path)) << line;
                EXPECT_TRUE(names(path + "~")) << line;
            }
        }
        // One line for the pair, not one for each file.
        EXPECT_EQ(named, 1) << run.out;
    }
}

// The packages are never made of a tree with such names: each is named, and nothing copied.
TEST(CheckToolTest, ShipRefusesNamesWindowsOrThePackagesCannotHold) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    const std::vector<Expected> expected = WriteUnholdableNames(root, E);
    // The same tree and names as in the run below. Without --ship they are warnings and the status
    // is 0.
    EXPECT_EQ(RunCommand(Check(root.string())).status, 0) << "warnings for the Linux game";
    const RunResult run =
        RunCommand(Check("--ship " + (dir / "out").string() + " " + root.string()));
    EXPECT_EQ(run.status, 1) << run.err;
    for (const Expected& e : expected) {
        // Looks at the file, the place and the severity; the wording is compared in
        // NamesWindowsOrThePackagesCannotHoldAreReported.
        EXPECT_NE(run.err.find((root / e.file).string() + ":1:1: error: "), std::string::npos)
            << e.file << '\n'
            << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(CheckToolTest, DefaultTreeIsTheAssetsBesideTheProgram) {
    TempDir dir;
    WriteCleanTree(dir / "Assets");
    // A lone brace, so that the output shows which tree was checked. The fault is at column 2,
    // just behind the brace.
    testing_support::WriteFile(dir / "Assets/Scenes/exit.json", "{");
    // Started through a link in the temporary folder and without arguments, so the tool has to
    // look beside the link and not beside the program the link leads to.
    fs::create_symlink(VAELMOOR_CHECK_EXE, dir / "vaelmoor-check");
    const RunResult run = RunCommand((dir / "vaelmoor-check").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Assets/Scenes/exit.json:1:2: error:"), std::string::npos) << run.out;
}

TEST(GraphTest, ListsEveryButtonAsAnEdge) {
    TempDir dir;
    WriteCleanTree(dir / "Assets");
    const std::string dot = SceneGraphDot(CheckAssetTree(dir / "Assets").scenes);
    std::vector<std::string> edges;
    std::istringstream lines(dot);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" -> ") != std::string::npos) {
            edges.push_back(line);
        }
    }
    // Sorted, so the test does not fix the order in which the edges are written.
    std::sort(edges.begin(), edges.end());
    // A button that resumes the game has no target scene and gets a dashed edge to "RESUME". The
    // quotes in the label Menu "home" have to be escaped, or they would end the label.
    EXPECT_EQ(edges, (std::vector<std::string>{
                         R"(    "Scenes/escape" -> "RESUME" [label="Resume", style=dashed];)",
                         R"(    "Scenes/escape" -> "Scenes/exit" [label="quit"];)",
                         R"(    "Scenes/main_menu" -> "Scenes/exit" [label="Leave"];)",
                         R"(    "Scenes/main_menu" -> "Scenes/room" [label="Start"];)",
                         R"(    "Scenes/room" -> "Scenes/main_menu" [label="Menu \"home\""];)",
                     }))
        << dot;
    for (const char* node : {"Scenes/escape", "Scenes/exit", "Scenes/main_menu", "Scenes/room"}) {
        // Stops after the label, so further attributes of the node may follow without failing the
        // test.
        EXPECT_NE(dot.find("    \"" + std::string(node) + "\" [label=\"" + node + "\""),
                  std::string::npos)
            << node;
    }
}

// Every scene its own picture file, whatever names its id shares with others' once "/" is "_".
TEST(GraphTest, EverySceneHasAPictureNameOfItsOwn) {
    const std::map<AssetId, std::string> names = SceneImageNames(
        {"Scenes/a_b", "Scenes/a/b", "Scenes/main_menu", "Scenes/a/b-2", "Scenes/A/B", "Scenes/x"});
    // In the order of the map Scenes/A/B comes first and has the plain name. Scenes/a/b and
    // Scenes/a_b give the same name but for its case, so both get a number: 2 would clash with the
    // name of Scenes/a/b-2, which leaves 3 and 4. Scenes_a_b.png goes to none of them.
    EXPECT_EQ(names, (std::map<AssetId, std::string>{
                         {"Scenes/A/B", "Scenes_A_B.png"},
                         {"Scenes/a/b", "Scenes_a_b-3.png"},  // -2 is an id's own
                         {"Scenes/a/b-2", "Scenes_a_b-2.png"},
                         {"Scenes/a_b", "Scenes_a_b-4.png"},
                         {"Scenes/main_menu", "Scenes_main_menu.png"},
                         {"Scenes/x", "Scenes_x.png"},
                     }));

    // The graph shows each scene's own picture.
    TempDir dir;
    std::map<AssetId, Scene> scenes;
    for (const auto& [id, name] : names) {
        // An id is enough for this graph. The pictures are found by name in the folder, so they
        // are written under the names SceneImageNames gave.
        scenes[id].id = id;
        testing_support::WritePng(dir / "shots" / name, 4, 4, sf::Color::White);
    }
    const std::string dot = SceneGraphDot(scenes, (dir / "shots").string());
    for (const auto& [id, name] : names) {
        EXPECT_NE(dot.find("    \"" + id +
                           "\" [shape=plain, label=<<TABLE BORDER=\"1\" "
                           "CELLBORDER=\"0\"><TR><TD><IMG SRC=\"" +
                           (dir / "shots" / name).string() + "\"/>"),
                  std::string::npos)
            << id << '\n'
            << dot;
    }
}

TEST(GraphTest, ToolDrawsMissingTargetsAndPictures) {
    TempDir dir;
    WriteBrokenTree(dir / "Assets");
    // A picture for one scene alone: the others must be drawn without one.
    testing_support::WritePng(dir / "shots/Scenes_gallery.png", 4, 4, sf::Color::White);
    const RunResult run = RunCommand(Check("--graph --graph-images " + (dir / "shots").string() +
                                           " " + (dir / "Assets").string()));
    EXPECT_EQ(run.status, 0);  // the picture comes whatever the findings
    EXPECT_NE(run.out.find(
                  R"x("Scenes/nowhere" [label="Scenes/nowhere\n(no scene file)", style=dashed)x"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("<IMG SRC=\"" + (dir / "shots/Scenes_gallery.png").string() + "\"/>"),
              std::string::npos)
        << run.out;
    if (RunCommand("command -v dot").status != 0) {
        // Skipping ends the test here, but the expectations above have been checked by then. Just
        // the proof that Graphviz can read the graph depends on the program.
        GTEST_SKIP() << "Graphviz dot is not installed";
    }
    testing_support::WriteFile(dir / "graph.dot", run.out);
    EXPECT_EQ(RunCommand("dot -Tsvg " + (dir / "graph.dot").string()).status, 0);
}

}  // namespace
