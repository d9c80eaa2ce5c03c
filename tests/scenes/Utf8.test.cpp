#include "scenes/Utf8.hpp"

#include <gtest/gtest.h>

TEST(DecodeUtf8, DecodesWellFormedTextAndReplacesEachBadByte) {
    const struct {
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"", U""},
        {"plain", U"plain"},
        {"caf\xC3\xA9", U"caf\u00E9"},                          // two-byte: one character
        {"\xE2\x82\xAC\xF0\x9F\x8C\x99", U"\u20AC\U0001F319"},  // three and four bytes
        {"a\x80z", U"a\uFFFDz"},                                // stray continuation byte
        {"\xC3", U"\uFFFD"},                                    // cut off at the end
        {"\xE2\x82z", U"\uFFFD\uFFFDz"},                        // cut off before a new character
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                          // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},                // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},      // past U+10FFFF
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.chars) << c.bytes;
    }
}

TEST(IsUtf8, IsTrueOnlyWhenEveryByteBelongsToAWellFormedSequence) {
    const struct {
        std::string text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"Ωμέγα été", true},
        {"\xF0\x9F\x8C\x99", true},  // U+1F319, four bytes
        {"a\x80", false},            // a stray continuation byte
        {"\xC0\xAF", false},         // an overlong "/"
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xE2\x82", false},         // cut off
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
    }
}
