/*
 * Writes scene files as JSON text into a temporary tree, loads them through LoadScene or
 * LoadScenes and checks the resulting Scene or the error. LoadScene fills the scene it is given,
 * so values read before an error stay and a second file with the same id adds to the first. A file
 * that does not open gives false, while bad content throws SceneFileError with the file's path, a
 * JSON pointer to the value and the library's own exception nested inside. The texts map supplies
 * the text for mdFile keys and gains an entry for an id it lacks.
 */
#include "content/SceneLoader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "content/AssetWalk.hpp"

#include "tests/support/TempFiles.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

using Texts = std::unordered_map<std::string, std::string>;

// The two required keys without braces, so that a test can put other members or a comment around
// them.
const std::string kHead = R"("background": "Backgrounds/sky", "music": "Music/theme")";

// The comma is added just when something follows, because the JSON parser rejects a trailing one:
// WithHead("") is the head in braces and nothing more.
std::string WithHead(const std::string& rest) {
    return "{" + kHead + (rest.empty() ? "" : ", " + rest) + "}";
}

// A complete sprite: Sprite("a") has the path "Sprites/a", position 1, 2 and scale 1. extra goes
// in before the closing brace and so must begin with its own comma.
std::string Sprite(const std::string& id, const std::string& extra = "") {
    return R"({"id": ")" + id + R"(", "path": "Sprites/)" + id +
           R"(", "position": {"x": 1, "y": 2}, "scale": 1)" + extra + "}";
}

// The characters of a text as bytes: the tests' texts are ASCII.
std::string Chars(const std::u32string& text) {
    // Narrowing keeps the low byte of each character, which would mangle U+FFFD or an accent, so
    // the tests for those look at the u32string directly.
    return std::string(text.begin(), text.end());
}

// GoogleTest builds a new fixture for each test, so dir and texts start fresh there. The rows of
// one table share them: each Load overwrites the same file, and texts keeps what earlier rows
// added.
class SceneLoaderTest : public ::testing::Test {
protected:
    // Loads json as the file Scenes/test.json of a fresh tree.
    bool Load(Scene& scene, const std::string& json) {
        const fs::path file = dir / "Scenes/test.json";
        WriteFile(file, json);
        // Passes on both outcomes: false for a file that does not open, and the exception for bad
        // content.
        return LoadScene(scene, "Scenes/test", file.string(), texts);
    }

    TempDir dir;
    // Not const, since LoadScene may add to it. In "Text/bad" the byte C3 opens a two-byte UTF-8
    // sequence whose second byte is missing.
    Texts texts{{"Text/intro", "Line one\nLine two"}, {"Text/bad", "caf\xC3"}};
};

}  // namespace

TEST_F(SceneLoaderTest, ReadsWhatAWellFormedFileSays) {
    // Each row pairs a file's text with the check to run on the scene it gives. A new rule needs
    // just a new row.
    const struct {
        const char* name;
        std::string json;
        std::function<void(const Scene&)> check;
    } cases[] = {
        {"only the required keys", WithHead(""),
         [](const Scene& s) {
             EXPECT_EQ(s.id, "Scenes/test");
             EXPECT_EQ(s.backgroundId, "Backgrounds/sky");
             EXPECT_EQ(s.musicId, "Music/theme");
             EXPECT_TRUE(s.sprites.empty() && s.buttons.empty() && s.textboxes.empty());
         }},
        {"empty music, null and empty lists",
         R"({"background": "", "music": "", "sprites": null, "buttons": [], "textboxes": null})",
         [](const Scene& s) {
             // null stands for an empty list here, although a null string such as music is an
             // error.
             EXPECT_EQ(s.musicId, "");
             EXPECT_TRUE(s.sprites.empty() && s.buttons.empty() && s.textboxes.empty());
         }},
        {"sprite with fractional position and scale",
         WithHead(R"("sprites": [{"id": "a", "path": "Sprites/a",
                   "position": {"x": 100.5, "y": -50}, "scale": 2.25, "extra": 1}])"),
         [](const Scene& s) {
             // ASSERT stops before the indexing below, which would be undefined on an empty list.
             // The unknown key "extra" is accepted.
             ASSERT_EQ(s.sprites.size(), 1u);
             EXPECT_EQ(s.sprites[0].id, "a");
             EXPECT_EQ(s.sprites[0].textureId, "Sprites/a");
             // 100.5, -50 and 2.25 have exact binary values, so comparing floats with == is sound
             // here.
             EXPECT_EQ(s.sprites[0].position, (Vec2f{100.5f, -50.f}));
             EXPECT_EQ(s.sprites[0].scale, 2.25f);
         }},
        {"crops: real, -1, zero, fractions truncated toward zero, booleans",
         WithHead(
             R"("sprites": [)" +
             Sprite("a", R"(, "crop": {"x1": 10, "y1": 20, "x2": 30, "y2": 40})") + "," +
             Sprite("b", R"(, "crop": {"x1": 5, "y1": 5, "x2": -1, "y2": 9})") + "," +
             Sprite("c", R"(, "crop": {"x1": 0, "y1": 0, "x2": 0, "y2": 0})") + "," +
             Sprite("d", R"(, "crop": {"x1": 10.9, "y1": -3.7, "x2": true, "y2": 2147483647.5})") +
             "]"),
         [](const Scene& s) {
             ASSERT_EQ(s.sprites.size(), 4u);
             EXPECT_EQ(s.sprites[0].crop, (IntRect{10, 20, 30, 40}));
             // One -1 among the corners, here x2, drops the whole crop, even though the other
             // three are real values.
             EXPECT_EQ(s.sprites[1].crop, IntRect());
             // All-zero corners equal a default IntRect as well, so after loading this sprite
             // looks the same as one without a crop.
             EXPECT_EQ(s.sprites[2].crop, IntRect());
             // Truncation turns -3.7 into -3 where rounding down would give -4, and true into 1.
             // The -3 is kept, so a negative corner as such does not drop the crop. 2147483647.5
             // passes because its whole part still fits in 32 bits.
             EXPECT_EQ(s.sprites[3].crop, (IntRect{10, -3, 1, 2147483647}));
         }},
        {"booleans read as numbers",
         WithHead(R"("sprites": [{"id": "a", "path": "p", "position": {"x": true, "y": false},
                   "scale": true}], "textboxes": [{"spriteId": "a", "text": "t", "fontSize": true}])"),
         [](const Scene& s) {
             // at(0) throws on an empty list, so a lost sprite fails the test instead of reading
             // past the end.
             EXPECT_EQ(s.sprites.at(0).position, (Vec2f{1.f, 0.f}));
             EXPECT_EQ(s.sprites.at(0).scale, 1.f);
             EXPECT_EQ(s.textboxes.at(0).size, 1u);
         }},
        {"a list written as an object is walked in key order",
         WithHead(R"("sprites": {"second": )" + Sprite("b") + R"(, "first": )" + Sprite("a") + "}"),
         [](const Scene& s) {
             // The library keeps object members sorted by key, so "first" comes before "second"
             // whatever their order in the file.
             ASSERT_EQ(s.sprites.size(), 2u);
             EXPECT_EQ(s.sprites[0].id, "a");
             EXPECT_EQ(s.sprites[1].id, "b");
         }},
        {"buttons with and without the optional keys",
         WithHead(R"("buttons": [{"spriteId": "p", "targetScene": "Scenes/a"},
                   {"spriteId": "q", "targetScene": "RESUME", "onHover": "q_h", "soundId": "Sounds/c"}])"),
         [](const Scene& s) {
             ASSERT_EQ(s.buttons.size(), 2u);
             EXPECT_EQ(s.buttons[0].spriteId, "p");
             EXPECT_EQ(s.buttons[0].targetScene, "Scenes/a");
             // A missing onHover or soundId becomes an empty string, not an error.
             EXPECT_EQ(s.buttons[0].hoverSpriteId, "");
             EXPECT_EQ(s.buttons[0].soundId, "");
             EXPECT_EQ(s.buttons[1].hoverSpriteId, "q_h");
             EXPECT_EQ(s.buttons[1].soundId, "Sounds/c");
         }},
        {"text box defaults, text over mdFile, fractional size",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "Play"},
                   {"spriteId": "b", "text": "Both", "mdFile": 5, "fontId": "Fonts/Other", "fontSize": 24.9}])"),
         [](const Scene& s) {
             ASSERT_EQ(s.textboxes.size(), 2u);
             EXPECT_EQ(s.textboxes[0].spriteId, "a");
             // Font and size fall back to these defaults when the keys are missing.
             EXPECT_EQ(s.textboxes[0].fontId, "Fonts/Roboto-Regular");
             EXPECT_EQ(s.textboxes[0].size, 30u);
             EXPECT_EQ(Chars(s.textboxes[0].text), "Play");
             EXPECT_EQ(Chars(s.textboxes[1].text), "Both");
             // With "text" present mdFile is not read at all: its value 5 would otherwise fail as
             // a non-string.
             EXPECT_EQ(s.textboxes[1].textId, "") << "the inline text wins";
             EXPECT_EQ(s.textboxes[1].fontId, "Fonts/Other");
             EXPECT_EQ(s.textboxes[1].size, 24u);
         }},
        {"the largest font size, fraction truncated",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": 16384.9}])"),
         [](const Scene& s) { EXPECT_EQ(s.textboxes.at(0).size, 16384u); }},
        {"a size past the old limit of 1024, which SFML draws",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": 2048}])"),
         [](const Scene& s) { EXPECT_EQ(s.textboxes.at(0).size, 2048u); }},
        {"a negative fraction truncates to 0",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": -0.5}])"),
         [](const Scene& s) { EXPECT_EQ(s.textboxes.at(0).size, 0u); }},
        {"mdFile text, with its line breaks",
         WithHead(R"("textboxes": [{"spriteId": "a", "mdFile": "Text/intro"}])"),
         [](const Scene& s) {
             EXPECT_EQ(Chars(s.textboxes.at(0).text), "Line one\nLine two");
             // textId records where the text came from; it stays empty for inline text.
             EXPECT_EQ(s.textboxes.at(0).textId, "Text/intro");
         }},
        {"UTF-8 decoded: one character per accent",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "Caf\u00e9 \u00e0 la lande"}])"),
         [](const Scene& s) {
             const std::u32string& str = s.textboxes.at(0).text;
             // 15 characters against 17 bytes in UTF-8, since é and à take two bytes each.
             // Undecoded text would give 17.
             EXPECT_EQ(str.size(), 15u);
             EXPECT_EQ(str[3], U'\u00E9');
         }},
        {"invalid UTF-8 from a text file is replaced, not a crash",
         WithHead(R"("textboxes": [{"spriteId": "a", "mdFile": "Text/bad"}])"),
         [](const Scene& s) {
             const std::u32string& str = s.textboxes.at(0).text;
             // Three letters and one replacement character for the cut sequence. The bad bytes
             // come through texts because the JSON parser itself refuses invalid UTF-8.
             ASSERT_EQ(str.size(), 4u);
             EXPECT_EQ(str[3], U'\uFFFD');
         }},
        {"a byte-order mark and trailing text are ignored",
         "\xEF\xBB\xBF" + WithHead("") + " trailing words {",
         [](const Scene& s) { EXPECT_EQ(s.musicId, "Music/theme"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, since loading adds to the lists and sprites from the row
        // before would be counted again.
        Scene scene;
        ASSERT_TRUE(Load(scene, c.json));
        c.check(scene);
    }
}

TEST_F(SceneLoaderTest, AMissingMdFileTextIsEmptyAndAddedToTexts) {
    Scene scene;
    ASSERT_TRUE(
        Load(scene, WithHead(R"("textboxes": [{"spriteId": "a", "mdFile": "Text/none"}])")));
    EXPECT_EQ(Chars(scene.textboxes.at(0).text), "");
    // Counted before the next line, because texts[...] would insert the entry itself and hide that
    // it was missing.
    ASSERT_EQ(texts.count("Text/none"), 1u);
    EXPECT_EQ(texts["Text/none"], "");
}

TEST_F(SceneLoaderTest, RejectsWhatIsNotASceneAndNamesTheFile) {
    // Number limits apply after truncation: 16384.9 and -0.5 load as 16384 and 0 in the table
    // further up, while 16385 and -1 fail here. -2147483649 is one below the smallest 32-bit
    // integer. A crop needs its four members even when x2 is -1. A reason that starts with ": /"
    // also fixes the pointer printed after the path.
    const struct {
        const char* name;
        std::string json;
        const char* reason;  // part of the message after the path
    } cases[] = {
        {"empty file", "", "parse error"},
        {"comment", "{ // note\n" + kHead + "}", "parse error"},
        {"top level array", "[1, 2]", "type_error"},
        {"missing background", R"({"music": ""})",
         ": /background: missing required key \"background\""},
        {"missing music", R"({"background": ""})", ": /music: missing required key \"music\""},
        {"null music", R"({"background": "", "music": null})", "type must be string"},
        {"number as string", R"({"background": 5, "music": ""})",
         "type must be string, but is number"},
        {"position as array",
         WithHead(R"("sprites": [{"id": "a", "path": "p", "position": [1, 2], "scale": 1}])"),
         "type_error"},
        {"string as number",
         WithHead(
             R"("sprites": [{"id": "a", "path": "p", "position": {"x": "1", "y": 2}, "scale": 1}])"),
         "type must be number, but is string"},
        {"list as string", WithHead(R"("sprites": "hero")"), "type_error"},
        {"button without targetScene",
         WithHead(R"("buttons": [{"spriteId": "a", "onHover": "b"}])"),
         ": /buttons/0/targetScene: missing required key \"targetScene\""},
        {"text box without text or mdFile", WithHead(R"("textboxes": [{"spriteId": "a"}])"),
         ": /textboxes/0/mdFile: missing required key \"mdFile\""},
        {"null onHover",
         WithHead(R"("buttons": [{"spriteId": "a", "targetScene": "x", "onHover": null}])"),
         "type must be string"},
        {"crop 1e20",
         WithHead(R"("sprites": [)" +
                  Sprite("a", R"(, "crop": {"x1": 1e20, "y1": 0, "x2": 1, "y2": 1})") + "]"),
         "value 1e+20 of \"x1\" is out of range (a 32-bit integer)"},
        {"crop below int32",
         WithHead(R"("sprites": [)" +
                  Sprite("a", R"(, "crop": {"x1": 0, "y1": -2147483649, "x2": 1, "y2": 1})") + "]"),
         "of \"y1\" is out of range"},
        {"crop above int32",
         WithHead(R"("sprites": [)" +
                  Sprite("a", R"(, "crop": {"x1": 0, "y1": 0, "x2": 4294967295, "y2": 1})") + "]"),
         "of \"x2\" is out of range"},
        {"crop member missing",
         WithHead(R"("sprites": [)" + Sprite("a", R"(, "crop": {"x1": 0, "y1": 0, "x2": -1})") +
                  "]"),
         ": /sprites/0/crop/y2: missing required key \"y2\""},
        {"position beyond float",
         WithHead(
             R"("sprites": [{"id": "a", "path": "p", "position": {"x": 1e300, "y": 0}, "scale": 1}])"),
         "of \"x\" is out of range (a 32-bit float)"},
        {"negative font size",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": -1}])"),
         "value -1 of \"fontSize\" is out of range"},
        {"font size just past the largest",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": 16385}])"),
         "value 16385 of \"fontSize\""},
        {"huge font size",
         WithHead(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": 100000}])"),
         "of \"fontSize\" is out of range (0 to 16384)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        try {
            Load(scene, c.json);
            // Reached when Load returns, whether with true or false. Unlike FAIL it does not leave
            // the test, so the remaining rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneFileError& error) {
            const std::string message = error.what();
            const std::string path = (dir / "Scenes/test.json").string();
            EXPECT_EQ(error.path(), path);
            // rfind with start 0 can match just at the beginning, so this tests that the message
            // starts with the path.
            EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST_F(SceneLoaderTest, PointsAtTheOffendingValue) {
    // Pointers count list entries from 0 and write a "/" inside a key as "~1", so the key "a/b"
    // appears as a~1b. A missing key is named as if it were there. Members are read one at a time
    // and the first bad one is reported: x1 = 1e20 is named although y1, x2 and y2 are missing
    // too.
    const struct {
        std::string json;
        const char* pointer;
    } cases[] = {
        {R"({"music": ""})", "/background"},
        {"[]", ""},
        {WithHead(R"("sprites": [)" + Sprite("a") +
                  R"(, {"id": "b", "path": "p", "position": {"x": "1"}}])"),
         "/sprites/1/position/x"},
        {WithHead(R"("sprites": {"a/b": {"id": 1}})"), "/sprites/a~1b/id"},
        {WithHead(R"("sprites": "hero")"), "/sprites"},
        {WithHead(R"("sprites": [)" + Sprite("a", R"(, "crop": {"x1": 1e20})") + "]"),
         "/sprites/0/crop/x1"},
        {WithHead(R"("buttons": [{"spriteId": "a"}])"), "/buttons/0/targetScene"},
        {WithHead(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": -2}])"),
         "/textboxes/0/fontSize"},
    };
    for (const auto& c : cases) {
        Scene scene;
        try {
            Load(scene, c.json);
            ADD_FAILURE() << "loaded " << c.json;
        } catch (const SceneFileError& error) {
            EXPECT_EQ(error.pointer(), c.pointer) << error.what();
            // An empty pointer means the whole document, and there is then no pointer text in the
            // message to look for.
            if (*c.pointer != '\0') {
                EXPECT_NE(std::string(error.what()).find(std::string(": ") + c.pointer + ": "),
                          std::string::npos)
                    << error.what();
            }
        }
    }
}

TEST_F(SceneLoaderTest, KeepsTheLibraryErrorNestedAndWhatWasReadBeforeIt) {
    Scene scene;
    try {
        // The second sprite has an id but no path, so the error comes after the head and sprite
        // "a" have been read.
        Load(scene, WithHead(R"("sprites": [)" + Sprite("a") + R"(, {"id": "b"}])"));
        FAIL() << "loaded";
    } catch (const SceneFileError& error) {
        try {
            // Throws the inner exception if there is one and otherwise just returns, which leads
            // to the FAIL below.
            std::rethrow_if_nested(error);
            FAIL() << "nothing nested";
        } catch (const nlohmann::json::type_error& inner) {
            // 302 is the library's number for a value of the wrong type. A missing key is thus
            // reported as that, not as its key-not-found error, 403.
            EXPECT_EQ(inner.id, 302);
        }
    }
    EXPECT_EQ(scene.backgroundId, "Backgrounds/sky");
    // Sprite "b" failed halfway and must not be in the list, not even in part.
    ASSERT_EQ(scene.sprites.size(), 1u);
    EXPECT_EQ(scene.sprites[0].id, "a");
}

TEST_F(SceneLoaderTest, AFileThatDoesNotOpenLeavesTheSceneAsItWas) {
    Scene scene;
    scene.backgroundId = "untouched";
    // Opening a folder as a file can appear to succeed on some systems, so it is tested apart from
    // the missing path.
    fs::create_directories(dir / "Scenes/folder");
    EXPECT_FALSE(LoadScene(scene, "Scenes/folder", (dir / "Scenes/folder").string(), texts));
    EXPECT_FALSE(LoadScene(scene, "Scenes/none", (dir / "Scenes/none.json").string(), texts));
    EXPECT_EQ(scene.backgroundId, "untouched");
    // The id stays empty too, so LoadScene must not set it before the file is open.
    EXPECT_EQ(scene.id, "");
}

TEST_F(SceneLoaderTest, TwoFilesWithOneIdFillOneScene) {
    // Without their extensions menu.json and menu.bak both get the id Scenes/menu.
    WriteFile(dir / "Scenes/menu.json",
              R"({"background": "Backgrounds/a", "music": "", "sprites": [)" + Sprite("a") + "]}");
    WriteFile(dir / "Scenes/menu.bak",
              R"({"background": "Backgrounds/b", "music": "m", "sprites": [)" + Sprite("b") + "]}");
    WriteFile(dir / "Scenes/intro/part1.json", WithHead(""));
    std::unordered_map<std::string, Scene> scenes;
    LoadScenes(scenes, dir.path(), "Scenes/", texts);

    // The system decides which of the two files comes first, so the test asks the walk and derives
    // what it expects from the answer.
    std::vector<std::string> menuOrder;
    WalkAssetFolder(dir.path(), "Scenes/", [&](const AssetId& id, const std::string& path) {
        if (id == "Scenes/menu") {
            menuOrder.push_back(fs::path(path).extension().string());
        }
    });
    ASSERT_EQ(menuOrder.size(), 2u);
    const Scene& menu = scenes.at("Scenes/menu");
    const bool jsonFirst = menuOrder[0] == ".json";
    ASSERT_EQ(menu.sprites.size(), 2u);
    // Lists grow in walk order while single values are overwritten by the later file: with
    // menu.json first the sprites are a, b and the background is Backgrounds/b.
    EXPECT_EQ(menu.sprites[0].id, jsonFirst ? "a" : "b");
    EXPECT_EQ(menu.backgroundId, jsonFirst ? "Backgrounds/b" : "Backgrounds/a");
    EXPECT_EQ(scenes.at("Scenes/intro/part1").id, "Scenes/intro/part1");
    // The sub-folder itself leaves an empty scene, with an empty id.
    EXPECT_EQ(scenes.at("Scenes/intro").id, "");
    // Load is not called in this test, so its file is not in the tree and no scene may appear for
    // it.
    EXPECT_EQ(scenes.count("Scenes/test"), 0u);
}
