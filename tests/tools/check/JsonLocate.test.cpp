/*
 * Pins where a JSON pointer leads in a text, as a line and column counted from 1, for two lookups
 * that must agree: LocateJsonPointer, which scans the text for one pointer, and JsonPositions,
 * which is built from a text and then asked. One table of cases runs through both and fixes the
 * places themselves; a scene text then compares the two over many more pointers, with the scan as
 * the measure. LocateOverflowingNumber is held against what nlohmann::json refuses to parse.
 */
#include "tools/check/JsonLocate.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// With found false, line and column still count: they are those of the deepest value the pointer
// did reach. /s/2 in {"s": [1, 2]} gives column 7, where the array opens. A text with no value at
// all gives the place just after its end, column 3 for two spaces.
struct Case {
    const char* name;
    const char* text;
    const char* pointer;
    int line;
    int column;
    bool found;
};

// Columns are bytes: in the row whose key is é, the value of b is at column 16, as é alone fills
// columns 3 and 4. Of duplicate keys the last counts, as in the library's parsed value, so /a/x in
// the row with two a keys ends at the 5, column 22, although the first a does hold an x.
const Case kCases[] = {
    {"root", "  {\"a\": 1}", "", 1, 3, true},
    {"member", "{\"a\": 1,\n \"b\":   true}", "/b", 2, 9, true},
    {"nested in array", "{\"s\": [\n  {\"x\": 1},\n  {\"p\": {\"x\": \"10\"}}\n]}", "/s/1/p/x", 3,
     15, true},
    {"last duplicate key wins", "{\"a\": 1, \"a\": 22}", "/a", 1, 15, true},
    {"escaped key", "{\"a\\/b\": 0, \"c~d\": 5}", "/c~0d", 1, 20, true},
    {"pointer escape for slash", "{\"a/b\": 7}", "/a~1b", 1, 9, true},
    {"unicode escape in key", "{\"\\u00e9t\\u00e9\": 3}", "/\xC3\xA9t\xC3\xA9", 1, 19, true},
    {"key inside a string is not a key", "{\"t\": \"\\\"x\\\": 1\", \"x\": 2}", "/x", 1, 24, true},
    {"columns count bytes", "{\"\xC3\xA9\": 1, \"b\": 2}", "/b", 1, 16, true},
    {"byte-order mark takes three columns", "\xEF\xBB\xBF{\"a\": 1}", "/a", 1, 10, true},
    {"missing key gives its object", "{\"s\": [{\"id\": 1},\n   {\"id\": 2}]}", "/s/1/path", 2, 4,
     false},
    {"index past the end gives the array", "{\"s\": [1, 2]}", "/s/2", 1, 7, false},
    {"into a scalar gives the scalar", "{\"s\": 5}", "/s/x", 1, 7, false},
    {"object as list walked by key", "{\"s\": {\"k\": {\"id\": 1}}}", "/s/k/id", 1, 20, true},
    {"broken text stops the scan", "{\"a\": [1, 2", "/a/5", 1, 7, false},
    {"broken text keeps what came before", "{\"a\": [1, 2", "/a/1", 1, 11, true},
    {"a later duplicate replaces what was inside the earlier", "{\"a\": {\"x\": 1}, \"a\": 5}",
     "/a/x", 1, 22, false},
    {"a sibling after a broken object", "{\"a\": {\"k\" 1}, \"b\": 2}", "/b", 1, 21, true},
    {"empty text", "  ", "", 1, 3, false},
};

// gtest finds this by its name in Case's own namespace; without it a failing case is shown as the
// raw bytes of the struct. The text is wrapped in a std::string because a const char* would be
// printed with its address; this way it comes out quoted, its line breaks escaped.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.pointer << " in " << testing::PrintToString(std::string(c.text));
}

// The parameterized tests are registered as Cases/JsonLocateTest, so the plain TESTs below can use
// the same suite name without gtest reporting two fixtures for one suite.
class JsonLocateTest : public testing::TestWithParam<Case> {};

TEST_P(JsonLocateTest, FindsLineAndColumnOfTheValue) {
    const Case& c = GetParam();
    const JsonLocation location = LocateJsonPointer(c.text, c.pointer);
    EXPECT_EQ(location.position.line, c.line);
    EXPECT_EQ(location.position.column, c.column);
    EXPECT_EQ(location.found, c.found);
}

// The case's name becomes part of the test's name, where gtest takes only letters, digits and
// underscores and wants no two alike. "byte-order mark" becomes byte_order_mark, so names that
// differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Cases, JsonLocateTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name) {
                                 // The cast keeps a byte above 0x7F from reaching isalnum as a
                                 // negative number, which is undefined.
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// The index answers as the scan does, for every case above.
TEST_P(JsonLocateTest, TheIndexOfATextGivesTheSamePlaces) {
    const Case& c = GetParam();
    const std::string text = c.text;
    // The index is a temporary, gone at the end of this statement, so the location must stand on
    // its own.
    const JsonLocation location = JsonPositions(text).Locate(c.pointer);
    EXPECT_EQ(location.position.line, c.line);
    EXPECT_EQ(location.position.column, c.column);
    EXPECT_EQ(location.found, c.found);
}

// And for every value of a scene file, and pointers past them, deeper than the index and not.
TEST(JsonLocateTest, TheIndexOfASceneAgreesWithTheScanEverywhere) {
    const std::string text = R"({
  "background": "Backgrounds/sky", "music": "",
  "sprites": [
    {"id": "a", "path": "Sprites/x", "position": {"x": 1, "y": 2}, "scale": 1,
     "crop": {"x1": 0, "y1": 0, "x2": [1, {"deep": [2]}], "y2": 4}},
    {"id": "a/b~c", "id": "again", "position": {"x": 3, "y": 4}}
  ],
  "buttons": [{"spriteId": "a", "targetScene": "Scenes/x"}],
  "textboxes": {"one": {"spriteId": "a", "text": "\u00e9"}}
})";
    const JsonPositions index(text);
    std::vector<std::string> pointers = {"", "/background", "/music", "/nothing", "/sprites"};
    for (const char* sprite : {"/sprites/0", "/sprites/1", "/sprites/2"}) {
        pointers.push_back(sprite);
        // Many of these are missing on purpose. /a~1b~0c spells the key a/b~c, which the second
        // sprite has as an id's value and not as a key, and /sprites/2 is past the end, so
        // everything below it must fall back alike in both lookups.
        for (const char* key : {"/id", "/path", "/position", "/position/x", "/position/y", "/scale",
                                "/crop", "/crop/x1", "/crop/x2", "/crop/x2/1", "/crop/x2/1/deep",
                                "/crop/x2/1/deep/0", "/crop/nothing", "/a~1b~0c"}) {
            pointers.push_back(sprite + std::string(key));
        }
    }
    for (const char* other : {"/buttons/0/spriteId", "/buttons/0/targetScene", "/buttons/1",
                              "/textboxes/one/text", "/textboxes/0", "/music/x"}) {
        pointers.push_back(other);
    }
    for (const std::string& pointer : pointers) {
        const JsonLocation scanned = LocateJsonPointer(text, pointer);
        const JsonLocation indexed = index.Locate(pointer);
        EXPECT_EQ(indexed.position.line, scanned.position.line) << pointer;
        EXPECT_EQ(indexed.position.column, scanned.position.column) << pointer;
        EXPECT_EQ(indexed.found, scanned.found) << pointer;
    }
}

TEST(JsonLocateTest, DeepNestingDoesNotExhaustTheStack) {
    const std::string text =
        "{\"deep\": " + std::string(200000, '[') + std::string(200000, ']') + ", \"x\": 1}";
    const JsonLocation location = LocateJsonPointer(text, "/x");
    EXPECT_TRUE(location.found);
    // The text is one line ending in 1}, so the value is its last character but one: column size -
    // 1, counted from 1.
    EXPECT_EQ(location.position.column, static_cast<int>(text.size()) - 1);
}

// The JSON library refuses a number beyond a double's range without saying where: the scan finds
// the one it refused.
TEST(JsonLocateTest, FindsTheNumberTooLargeThatTheLibraryRefuses) {
    // In the row of 210 digits neither part is too large alone: about 1e210 times 1e99 is 1e309,
    // past the largest double, near 1.8e308. A number too small, such as 1e-400, is read as zero
    // and not refused.
    const struct {
        const char* name;
        std::string text;
        int line;
        int column;
        bool found;
    } cases[] = {
        {"exponent", R"({"x": 1e400})", 1, 7, true},
        {"negative, on a later line", "{\"a\": [1,\n  2, -1.5e999]}", 2, 6, true},
        {"an integer of 400 digits", "[" + std::string("1") + std::string(400, '0') + "]", 1, 2,
         true},
        {"the first of two", "[1e300, 2e400, 3e400]", 1, 9, true},
        {"210 digits and a small exponent", "[" + std::string(210, '9') + "e99]", 1, 2, true},
        {"not inside strings", R"({"1e400": "2e400", "y": 9e999})", 1, 25, true},
        {"the largest double and a tiny one are numbers", "[1.7976931348623157e308, 1e-400]", 0, 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonLocation location = LocateOverflowingNumber(c.text);
        EXPECT_EQ(location.found, c.found);
        // Where nothing overflows there is no place to compare; the 0, 0 in that row only fills
        // the columns.
        if (c.found) {
            EXPECT_EQ(location.position.line, c.line);
            EXPECT_EQ(location.position.column, c.column);
        }
        bool refused = false;
        try {
            EXPECT_FALSE(nlohmann::json::parse(c.text).is_null());
        } catch (const nlohmann::json::out_of_range& error) {
            // 406 is the library's id for a number out of range. A syntax error is another
            // exception type and is not caught here, so a row with broken JSON fails instead of
            // passing as refused.
            refused = error.id == 406;
        }
        EXPECT_EQ(refused, c.found) << "as the library reads it";
    }
}

}  // namespace
