/*
 * Walks a pen over a string, appends two textured triangles for each character that is not
 * whitespace, and tracks the box the text covers. AppendGlyphQuads moves the pen and hands each
 * glyph to AppendGlyph, which only writes vertices. New vertices go after what the caller's vector
 * already holds, while bounds is replaced.
 */
#include "app/TextLayout.hpp"

#include <algorithm>

namespace {

// One glyph at the pen position, as sf::Text adds it: its bounds and texture rectangle widened by
// a pixel of padding on every side.
void AppendGlyph(const sf::Glyph& glyph, sf::Vector2f pen, std::vector<sf::Vertex>& out) {
    // Widens position and texture alike, so the image keeps its scale: a glyph with left 2 and
    // width 10 spans 1 to 13.
    const float padding = 1.f;
    const float left = glyph.bounds.left - padding;
    const float top = glyph.bounds.top - padding;
    const float right = glyph.bounds.left + glyph.bounds.width + padding;
    const float bottom = glyph.bounds.top + glyph.bounds.height + padding;
    const float u1 = static_cast<float>(glyph.textureRect.left) - padding;
    const float v1 = static_cast<float>(glyph.textureRect.top) - padding;
    const float u2 = static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding;
    const float v2 = static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding;
    const sf::Color white = sf::Color::White;
    out.push_back({{pen.x + left, pen.y + top}, white, {u1, v1}});
    out.push_back({{pen.x + right, pen.y + top}, white, {u2, v1}});
    out.push_back({{pen.x + left, pen.y + bottom}, white, {u1, v2}});
    // The second triangle repeats the two corners of the shared diagonal, as separate triangles
    // need all six vertices.
    out.push_back({{pen.x + left, pen.y + bottom}, white, {u1, v2}});
    out.push_back({{pen.x + right, pen.y + top}, white, {u2, v1}});
    out.push_back({{pen.x + right, pen.y + bottom}, white, {u2, v2}});
}

}  // namespace

void AppendGlyphQuads(const sf::Font& font, unsigned size, const sf::String& string,
                      std::vector<sf::Vertex>& out, sf::FloatRect& bounds) {
    // Reset before the early return, so an empty string reports a zero box.
    bounds = sf::FloatRect();
    if (string.isEmpty()) {
        return;
    }
    // A letter spacing and line spacing factor of 1, as sf::Text has them by default.
    float whitespaceWidth = font.getGlyph(U' ', size, false).advance;
    // The factor of 1 makes this 0, so it changes no advance below.
    const float letterSpacing = (whitespaceWidth / 3.f) * (1.f - 1.f);
    whitespaceWidth += letterSpacing;
    const float lineSpacing = font.getLineSpacing(size) * 1.f;
    float x = 0.f;
    // The pen's y is the baseline, one character size below the text's top.
    float y = static_cast<float>(size);
    float minX = static_cast<float>(size);
    float minY = static_cast<float>(size);
    float maxX = 0.f;
    float maxY = 0.f;
    sf::Uint32 previous = 0;
    for (const sf::Uint32 character : string) {
        // Skipped before previous is set, so the characters on either side are still kerned as
        // neighbours.
        if (character == U'\r') {
            continue;
        }
        x += font.getKerning(previous, character, size);
        previous = character;
        if (character == U' ' || character == U'\n' || character == U'\t') {
            // Whitespace adds no vertices but stretches the box, before and after the pen moves: a
            // lone space 5 wide at size 20 gives left 0, top 20, width 5, height 0.
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            if (character == U' ') {
                x += whitespaceWidth;
            } else if (character == U'\t') {
                x += whitespaceWidth * 4;
            } else {
                y += lineSpacing;
                x = 0;
            }
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            continue;
        }
        const sf::Glyph& glyph = font.getGlyph(character, size, false);
        AppendGlyph(glyph, {x, y}, out);
        const float right = glyph.bounds.left + glyph.bounds.width;
        const float bottom = glyph.bounds.top + glyph.bounds.height;
        // Measured without the padding. With y at 20, a glyph with top -15 and height 15 reaches
        // from 5 to 20.
        minX = std::min(minX, x + glyph.bounds.left);
        maxX = std::max(maxX, x + right);
        minY = std::min(minY, y + glyph.bounds.top);
        maxY = std::max(maxY, y + bottom);
        x += glyph.advance + letterSpacing;
    }
    bounds = {minX, minY, maxX - minX, maxY - minY};
}
