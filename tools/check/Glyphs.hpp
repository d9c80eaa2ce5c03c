#pragma once

#include <SFML/System/String.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "glyphs/GlyphRaster.hpp"
#include "scenes/Geometry.hpp"

// The texture SFML keeps a font's glyphs of one character size in, once a text's glyphs are in.
struct GlyphPage {
    unsigned side = 0;        // its width and height in pixels; 0 when the font cannot be read
    std::size_t glyphs = 0;   // the different glyphs with pixels the text needs
    std::size_t leftOut = 0;  // those that found no room even at the largest side
};

// Which characters a font file can draw, and how SFML packs and measures them, asked of FreeType
// through the game's own glyph rules (glyphs/GlyphRaster.hpp): SFML only shows a missing glyph as
// an empty box, it never says so.
class GlyphCoverage {
public:
    GlyphCoverage();
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    // The characters of text, each once, in order of first appearance, for which the font file
    // (its first face, through its Unicode character map, as SFML reads it) has no glyph.
    // Line feeds, carriage returns and tabs are left out: SFML lays them out without a glyph.
    // Empty when the file cannot be opened as a font.
    std::vector<sf::Uint32> Missing(const std::string& fontPath, const sf::String& text);

    // The glyph texture SFML fills for text drawn at characterSize with the font file, as
    // sf::Font packs it: it starts at 128 x 128 and doubles while glyphs do not fit, up to
    // largestSide (the driver's largest texture); past that, a glyph has no room and draws
    // wrong, and the texture stays at largestSide, whose memory it all takes. Glyph sizes are
    // FreeType's, hinted as SFML asks, without drawing them.
    GlyphPage PageFor(const std::string& fontPath, unsigned characterSize, const sf::String& text,
                      unsigned largestSide);

    // What sf::Text::getLocalBounds gives for text in the font file at characterSize, laid out as
    // the game lays it out (play/TextLayout.hpp) with the glyph metrics sf::Font takes from
    // FreeType; false when the file cannot be opened as a font.
    bool TextBounds(const std::string& fontPath, unsigned characterSize, const sf::String& text,
                    FloatRect& bounds);

private:
    // Whether the font file reads as a font: its face in the library, named by its path, read
    // the first time it is asked for.
    bool Read(const std::string& fontPath);

    GlyphLibrary library_;
    std::map<std::string, bool> read_;  // font paths tried, and whether they are fonts
};
