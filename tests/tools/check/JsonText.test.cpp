/*
 * Reads each text into an nlohmann value and expects JsonText to give the same bytes back, so a
 * new text must have no spaces between its tokens, its keys in sorted order, as nlohmann::json
 * keeps them, and its numbers as dump() spells them, 1e+39 and not 1e39.
 */
#include "tools/check/JsonText.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Texts in dump()'s own compact form read and written back, 100,000 levels deep among them.
TEST(JsonTextTest, WritesWhatDumpWritesAtAnyDepth) {
    const std::size_t deep = 100000;
    std::string deepObjects;
    for (std::size_t i = 0; i < deep; ++i) {
        deepObjects += R"({"a":)";
    }
    // One closing brace for each level opened above, around a single 0: two levels would read
    // {"a":{"a":0}}.
    deepObjects += "0" + std::string(deep, '}');
    const std::string texts[] = {
        "null",
        "{}",
        "[]",
        R"("a \"b\"\n\u001b")",
        R"([true,false,-3,18446744073709551615,2.5,1e+39,"é"])",
        R"({"a":[1,{"b":[]}],"b~/":null,"sprites":{"0":{"id":"x"}}})",
        std::string(deep, '[') + std::string(deep, ']'),
        deepObjects,
    };
    for (const std::string& text : texts) {
        nlohmann::json value;
        std::istringstream in(text);
        in >> value;
        EXPECT_EQ(JsonText(value), text) << text.substr(0, 80);
    }
}

}  // namespace
