/*
 * Connects LayOutText to SFML: SizedFont answers its questions about the font, and AppendGlyph
 * turns the glyphs it places into vertices. AppendGlyphQuads joins the two with a callback that
 * appends to the caller's vector. The rectangle LayOutText returns replaces bounds.
 */
#include "app/internal/TextLayout.hpp"

#include "play/TextLayout.hpp"

namespace {

// sf::Font at one size, as the layout asks for it.
struct SizedFont {
    // A reference, so the font must outlive this; AppendGlyphQuads keeps it for one call only.
    const sf::Font& font;
    unsigned size;

    // The false asks for the regular weight, and the outline thickness stays at its default of 0.
    const sf::Glyph& Glyph(char32_t c) const { return font.getGlyph(c, size, false); }
    float Kerning(char32_t a, char32_t b) const { return font.getKerning(a, b, size); }
    float LineSpacing() const { return font.getLineSpacing(size); }
};

// One glyph at the pen position, as sf::Text adds it: its bounds and texture rectangle widened by
// a pixel of padding on every side.
void AppendGlyph(const sf::Glyph& glyph, Vec2f pen, std::vector<sf::Vertex>& out) {
    const float padding = 1.f;
    const float left = glyph.bounds.left - padding;
    const float top = glyph.bounds.top - padding;
    const float right = glyph.bounds.left + glyph.bounds.width + padding;
    const float bottom = glyph.bounds.top + glyph.bounds.height + padding;
    // Texture coordinates are in pixels: a rectangle with left 30 and width 10 is sampled from 29
    // to 41.
    const float u1 = static_cast<float>(glyph.textureRect.left) - padding;
    const float v1 = static_cast<float>(glyph.textureRect.top) - padding;
    const float u2 = static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding;
    const float v2 = static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding;
    const sf::Color white = sf::Color::White;
    out.push_back({{pen.x + left, pen.y + top}, white, {u1, v1}});
    out.push_back({{pen.x + right, pen.y + top}, white, {u2, v1}});
    out.push_back({{pen.x + left, pen.y + bottom}, white, {u1, v2}});
    // Repeats the corners on the diagonal, since the two triangles share no vertices.
    out.push_back({{pen.x + left, pen.y + bottom}, white, {u1, v2}});
    out.push_back({{pen.x + right, pen.y + top}, white, {u2, v1}});
    out.push_back({{pen.x + right, pen.y + bottom}, white, {u2, v2}});
}

}  // namespace

void AppendGlyphQuads(const sf::Font& font, unsigned size, const sf::String& string,
                      std::vector<sf::Vertex>& out, sf::FloatRect& bounds) {
    SizedFont sized{font, size};
    const FloatRect laid =
        LayOutText(sized, size, string,
                   [&out](const sf::Glyph& glyph, Vec2f pen) { AppendGlyph(glyph, pen, out); });
    bounds = {laid.left, laid.top, laid.width, laid.height};
}
