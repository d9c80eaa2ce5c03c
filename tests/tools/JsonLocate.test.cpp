/*
 * Checks that LocateJsonPointer finds the line and column where a pointer's value starts. Rows of
 * a table run as separately named tests, and one further test covers very deep nesting. Where a
 * pointer leads nowhere, the expected place is the last value reached on the way, with found
 * false.
 */
#include "tools/check/JsonLocate.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* text;
    const char* pointer;
    int line;
    int column;
    bool found;
};

// Lines and columns count from 1. In the member row, the second line has a blank, "b" in columns 2
// to 4, a colon and three blanks, so true starts at column 9.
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
};

// GoogleTest finds this through the namespace of Case; without it a failing row would be shown as
// raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.pointer << " in " << testing::PrintToString(std::string(c.text));
}

class JsonLocateTest : public testing::TestWithParam<Case> {};

TEST_P(JsonLocateTest, FindsLineAndColumnOfTheValue) {
    const Case& c = GetParam();
    const JsonLocation location = LocateJsonPointer(c.text, c.pointer);
    EXPECT_EQ(location.position.line, c.line);
    EXPECT_EQ(location.position.column, c.column);
    EXPECT_EQ(location.found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonLocateTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name) {
                                 // Test names may hold only letters, digits and underscores, and
                                 // must differ after this change. The cast matters because isalnum
                                 // is undefined for negative values.
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST(JsonLocateTest, DeepNestingDoesNotExhaustTheStack) {
    // A scan that called itself for each bracket would need 200000 nested calls to get past this
    // array to x.
    const std::string text =
        "{\"deep\": " + std::string(200000, '[') + std::string(200000, ']') + ", \"x\": 1}";
    const JsonLocation location = LocateJsonPointer(text, "/x");
    EXPECT_TRUE(location.found);
    // The text ends in 1}, so the value is the last character but one.
    EXPECT_EQ(location.position.column, static_cast<int>(text.size()) - 1);
}

}  // namespace
