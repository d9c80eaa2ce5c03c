#pragma once

#include <algorithm>

#include "scenes/Geometry.hpp"

// How a text box's string is laid out: the loop of sf::Text's geometry (kerning, spaces, tabs and
// line breaks, carriage returns skipped; regular style, letter and line spacing factors of 1),
// over any source of glyph metrics. The game's renderer runs it over its sf::Font, the checker
// over the font file read with FreeType, so that what the checker measures is what the game
// draws.
//
// font provides, for the one character size laid out:
//   Glyph(c):        an object with a float advance and a rectangle bounds (left, top, width,
//                    height) relative to the pen on the baseline, as sf::Glyph has them;
//   Kerning(a, b):   the offset between two characters (a is 0 for the first);
//   LineSpacing():   the distance between two baselines.
// onGlyph(glyph, pen) is called for each character drawn with a glyph, pen being where the
// baseline starts it. Returns what sf::Text::getLocalBounds gives for the string.
template <typename Font, typename String, typename OnGlyph>
FloatRect LayOutText(Font& font, unsigned size, const String& string, OnGlyph&& onGlyph) {
    if (string.begin() == string.end()) {
        return {};
    }
    float whitespaceWidth = font.Glyph(U' ').advance;
    const float letterSpacing = (whitespaceWidth / 3.f) * (1.f - 1.f);
    whitespaceWidth += letterSpacing;
    const float lineSpacing = font.LineSpacing() * 1.f;
    float x = 0.f;
    float y = static_cast<float>(size);
    float minX = static_cast<float>(size);
    float minY = static_cast<float>(size);
    float maxX = 0.f;
    float maxY = 0.f;
    char32_t previous = 0;
    for (const auto code : string) {
        const auto character = static_cast<char32_t>(code);
        if (character == U'\r') {
            continue;
        }
        x += font.Kerning(previous, character);
        previous = character;
        if (character == U' ' || character == U'\n' || character == U'\t') {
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
        const auto& glyph = font.Glyph(character);
        onGlyph(glyph, Vec2f{x, y});
        const float right = glyph.bounds.left + glyph.bounds.width;
        const float bottom = glyph.bounds.top + glyph.bounds.height;
        minX = std::min(minX, x + glyph.bounds.left);
        maxX = std::max(maxX, x + right);
        minY = std::min(minY, y + glyph.bounds.top);
        maxY = std::max(maxY, y + bottom);
        x += glyph.advance + letterSpacing;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Where a text laid out with these local bounds covers the window when centred at anchor: the
// game sets its origin to the middle of its bounds' size and its position to the anchor.
inline Vec2f TextOrigin(const FloatRect& local) {
    return {local.width * 0.5f, local.height * 0.5f};
}

inline FloatRect PlacedText(const FloatRect& local, Vec2f anchor) {
    const Vec2f origin = TextOrigin(local);
    return {anchor.x - origin.x + local.left, anchor.y - origin.y + local.top, local.width,
            local.height};
}
