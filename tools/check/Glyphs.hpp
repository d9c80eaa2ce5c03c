#pragma once

#include <SFML/System/String.hpp>
#include <map>
#include <string>
#include <vector>

// Which characters a font file can draw, asked of FreeType directly: SFML only shows a missing
// glyph as an empty box, it never says so.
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

private:
    void* library_ = nullptr;             // FT_Library, kept out of this header
    std::map<std::string, void*> faces_;  // FT_Face per font path; null: not a font
};
