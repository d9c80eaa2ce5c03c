// The checker's model of the texture SFML keeps glyphs in, against SFML's own on the bundled font.
#include "tools/check/Glyphs.hpp"

#include <gtest/gtest.h>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tests/support/Fixtures.hpp"

// SFML lays out each text with a newly loaded font, so its texture holds the glyphs of that case
// alone, and the model must arrive at the same side.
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
        // Decoded once and given to both sides; the bytes C3 A9 become one character here, not
        // two.
        const sf::String text = sf::String::fromUtf8(c.text.begin(), c.text.end());
        sf::Text drawn(text, sfml, c.size);
        drawn.getLocalBounds();  // lays the text out, loading its glyphs
        const GlyphPage page = coverage.PageFor(font, c.size, text, sf::Texture::getMaximumSize());
        // The texture exists per character size, so it is asked for at the size just laid out.
        EXPECT_EQ(page.side, sfml.getTexture(c.size).getSize().x);
        // Each case is meant to fit within the largest texture, with no glyph left out.
        EXPECT_EQ(page.leftOut, 0u);
    }
}
