// Reading a scene from its text: what kind of fault a file that is not a scene has, and where.
// Reading files, and what a good file gives, is tested with the file loader (tests/assets).
#include "scenes/SceneReader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <unordered_map>

namespace {

using Texts = std::unordered_map<std::string, std::string>;

// Background and music are always filled in, so a fault in the result comes from rest alone. An
// empty rest adds no comma, because a comma before the closing brace would itself be a syntax
// error. With rest as "buttons": "b", the text ends in "music": "", "buttons": "b"}.
std::string SceneText(const std::string& rest) {
    return R"({"background": "Backgrounds/sky", "music": "")" + (rest.empty() ? "" : ", " + rest) +
           "}";
}

// Left open after a comma: the case that uses it must add at least one more member and close the
// object.
const std::string kSprite = R"({"id": "a", "path": "Sprites/a", "position": {"x": 1, "y": 2}, )";

}  // namespace

// An empty pointer stands for the document as a whole, and wanted is empty for syntax and range
// faults, which have no expected type to name. A missing parent is reported at the first value
// needed from it: a sprite without a position gives /sprites/0/position/x. The crop's 3000000000
// is valid JSON but lies past 2147483647, the largest signed 32-bit value, so it is a range fault
// and not a wrong type.
TEST(SceneReader, FaultTable) {
    const struct {
        const char* name;
        std::string text;
        SceneFault fault;
        std::string pointer;
        std::string wanted;
    } cases[] = {
        {"not JSON", "{\"background\": nope}", SceneFault::kSyntax, "", ""},
        {"empty", "", SceneFault::kSyntax, "", ""},
        {"a comment", "{/* no */}", SceneFault::kSyntax, "", ""},
        {"a required key missing", R"({"music": ""})", SceneFault::kMissingKey, "/background",
         "string"},
        {"a key present as null", R"({"background": null, "music": ""})", SceneFault::kWrongType,
         "/background", "string"},
        {"a number for a string", R"({"background": 5, "music": ""})", SceneFault::kWrongType,
         "/background", "string"},
        {"a string for a number", SceneText(R"("sprites": [)" + kSprite + R"("scale": "big"}])"),
         SceneFault::kWrongType, "/sprites/0/scale", "number"},
        {"a missing number", SceneText(R"("sprites": [{"id": "a", "path": "p", "scale": 1}])"),
         SceneFault::kMissingKey, "/sprites/0/position/x", "number"},
        {"the scene as an array", "[1, 2]", SceneFault::kWrongType, "", "object"},
        {"a sprite as a string", SceneText(R"("sprites": ["a"])"), SceneFault::kWrongType,
         "/sprites/0", "object"},
        {"a list as a string", SceneText(R"("buttons": "b")"), SceneFault::kWrongType, "/buttons",
         "object"},
        {"a position as an array",
         SceneText(R"("sprites": [)" + std::string(R"({"id": "a", )") +
                   R"("path": "p", "position": [1, 2], "scale": 1}])"),
         SceneFault::kWrongType, "/sprites/0/position", "object"},
        {"a crop past 32 bits",
         SceneText(R"("sprites": [)" + kSprite +
                   R"("scale": 1, "crop": {"x1": 3000000000, "y1": 0, "x2": 1, "y2": 1}}])"),
         SceneFault::kOutOfRange, "/sprites/0/crop/x1", ""},
        {"a font size past the limit",
         SceneText(R"("textboxes": [{"spriteId": "a", "text": "t", "fontSize": 16385}])"),
         SceneFault::kOutOfRange, "/textboxes/0/fontSize", ""},
        {"a button without its target",
         SceneText(R"("buttons": [{"spriteId": "a", "onHover": "b", "soundId": "c"}])"),
         SceneFault::kMissingKey, "/buttons/0/targetScene", "string"},
        {"a text box with neither text nor file", SceneText(R"("textboxes": [{"spriteId": "a"}])"),
         SceneFault::kMissingKey, "/textboxes/0/mdFile", "string"},
    };
    // Scene and texts are made anew for each case, so nothing a failed read leaves in them reaches
    // the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Texts texts;
        try {
            ReadScene(scene, "Scenes/t", c.text, "Assets/Scenes/t.json", texts);
            // Reached only when ReadScene returns. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "read without a fault";
        } catch (const SceneFileError& error) {
            EXPECT_EQ(error.fault(), c.fault);
            EXPECT_EQ(error.pointer(), c.pointer);
            EXPECT_EQ(error.wanted(), c.wanted);
            EXPECT_EQ(error.path(), "Assets/Scenes/t.json");
            // The message the game prints: path, pointer, then the reason.
            const std::string prefix =
                "Assets/Scenes/t.json: " + (c.pointer.empty() ? "" : c.pointer + ": ");
            // For the first missing key this is: Assets/Scenes/t.json: /background: missing
            // required key "background". With an empty pointer the middle part and its colon drop
            // out.
            EXPECT_EQ(std::string(error.what()), prefix + error.reason());
            // The game says what the checker says of a missing key, not the library's words
            // for the null its subscript puts in its place.
            if (c.fault == SceneFault::kMissingKey) {
                // The key is whatever follows the pointer's last slash, so /sprites/0/position/x
                // gives x.
                EXPECT_EQ(error.reason(), "missing required key \"" +
                                              c.pointer.substr(c.pointer.rfind('/') + 1) + "\"");
            }
            // Searching backwards from position 0 can match only at the very start, so npos means
            // the description does not begin with the library's prefix.
            EXPECT_EQ(error.Description().rfind("[json.exception", 0), std::string::npos);
        }
    }
}

// Line and column are those the JSON library's own message gives, so that an editor and the
// message agree.
TEST(SceneReader, ASyntaxErrorSaysWhereTheReaderStopped) {
    const struct {
        std::string text;
        int line, column;
    } cases[] = {
        {"{\n  \"background\": nope\n}", 2, 18},
        {"", 1, 1},
        {"{\n", 2, 1},
        {"\xEF\xBB\xBF{\"a\" 1}", 1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Scene scene;
        Texts texts;
        try {
            ReadScene(scene, "Scenes/t", c.text, "t.json", texts);
            ADD_FAILURE() << "read without a fault";
        } catch (const SceneFileError& error) {
            EXPECT_EQ(error.fault(), SceneFault::kSyntax);
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.column(), c.column);
            char said[64];
            std::snprintf(said, sizeof said, "at line %d, column %d", c.line, c.column);
            // Looks for the position inside the reason, so the numbers from line() and column()
            // and those in the printed message cannot drift apart.
            EXPECT_NE(error.reason().find(said), std::string::npos) << error.reason();
        }
    }
}

// The words after the scene include an open brace that would not parse, so the read succeeds only
// if it stops at the end of the first value. The id comes from the second argument, as the text
// has none.
TEST(SceneReader, ReadsTheFirstValueOnlyAndSkipsAByteOrderMark) {
    Scene scene;
    Texts texts;
    ReadScene(scene, "Scenes/t", "\xEF\xBB\xBF" + SceneText("") + " trailing words {", "t.json",
              texts);
    EXPECT_EQ(scene.id, "Scenes/t");
    EXPECT_EQ(scene.backgroundId, "Backgrounds/sky");
}
