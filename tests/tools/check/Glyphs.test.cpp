// The checker's model of the texture SFML keeps glyphs in, against SFML's own on the bundled font.
#include "tools/check/Glyphs.hpp"

#include <gtest/gtest.h>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tests/support/Fixtures.hpp"

TEST(GlyphPage, GrowsAsSfmlsOwnTextureGrows) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const struct {
        unsigned size;
        std::string text;
    } cases[] = {
        {30, "Hello"},
        {30, letters + "\xC3\xA9\xC3\xA0!?.,;:"},
        {100, "The quick brown fox jumps over the lazy dog"},
        {160, letters},
        {400, letters.substr(0, 30)},
        {1024, "Ab\ng"},
    };
    const std::string font = testing_support::BundledFont().string();
    GlyphCoverage coverage;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.text);
        sf::Font sfml;
        ASSERT_TRUE(sfml.loadFromFile(font));
        const sf::String text = sf::String::fromUtf8(c.text.begin(), c.text.end());
        sf::Text drawn(text, sfml, c.size);
        drawn.getLocalBounds();  // lays the text out, loading its glyphs
        const GlyphPage page = coverage.PageFor(font, c.size, text, sf::Texture::getMaximumSize());
        EXPECT_EQ(page.side, sfml.getTexture(c.size).getSize().x);
        EXPECT_EQ(page.leftOut, 0u);
    }
}

// The checker measures text boxes with FreeType alone, to judge whether they fit: its figures must
// be sf::Text's, to the pixel, or it warns of overflow the game does not draw.
TEST(TextBounds, AreThoseSfmlsTextHas) {
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const struct {
        unsigned size;
        std::string text;
    } cases[] = {
        {30, "Play"},
        {30, "AVATAR WAVE To"},  // kerning pairs
        {24, "Two lines\nand a third\n"},
        {17, " leading and trailing \t"},
        {64, "\xCE\x9A\xCE\xB1\xCE\xBB\xCF\x8E\xCF\x82 \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C"},
        {11, "carriage\r\nreturn"},
        {30, "\xE2\x98\x83"},  // no glyph in Roboto: its notdef
        {30, "   "},
    };
    GlyphCoverage coverage;
    for (const std::string& font : {testing_support::BundledFont().string(), dejaVu}) {
        sf::Font sfml;
        ASSERT_TRUE(sfml.loadFromFile(font));
        for (const auto& c : cases) {
            SCOPED_TRACE(font + " " + std::to_string(c.size) + " " + c.text);
            const sf::String text = sf::String::fromUtf8(c.text.begin(), c.text.end());
            const sf::FloatRect expected = sf::Text(text, sfml, c.size).getLocalBounds();
            FloatRect measured;
            ASSERT_TRUE(coverage.TextBounds(font, c.size, text, measured));
            EXPECT_FLOAT_EQ(measured.left, expected.left);
            EXPECT_FLOAT_EQ(measured.top, expected.top);
            EXPECT_FLOAT_EQ(measured.width, expected.width);
            EXPECT_FLOAT_EQ(measured.height, expected.height);
        }
    }
    FloatRect none;
    EXPECT_FALSE(coverage.TextBounds("/nonexistent.ttf", 30, "x", none));
}
