/*
 * Writes a draw list as JSON for a reader that draws it: sprite rows, one quad per visible glyph,
 * and a picture for each glyph this object has not sent before. Write lays out each text, places
 * its glyphs around the anchor and passes new ones to GlyphImage. sent_ lasts across calls, so the
 * reader must keep the pictures it got; images_ owns the newest ones only until the next Write.
 */
#include "web/FrameJson.hpp"

#include <nlohmann/json.hpp>

#include "play/TextLayout.hpp"

namespace {

constexpr unsigned kMargin = 1;  // sf::Text's quads reach one pixel past a glyph's bounds

// White pixels with the glyph's coverage as alpha, inside a transparent border: a 5 by 7 glyph
// becomes 7 by 9, or 252 bytes.
std::vector<std::uint8_t> GlyphImage(const RasterGlyph& glyph) {
    const unsigned width = glyph.width + 2 * kMargin;
    const unsigned height = glyph.rows + 2 * kMargin;
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4, 255);
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 0;
    }
    for (unsigned y = 0; y < glyph.rows; ++y) {
        for (unsigned x = 0; x < glyph.width; ++x) {
            // For that 5 wide glyph, the first coverage byte lands at (1 * 7 + 0 + 1) * 4 + 3 =
            // 35.
            rgba[((std::size_t{y} + kMargin) * width + x + kMargin) * 4 + 3] =
                glyph.coverage[std::size_t{y} * glyph.width + x];
        }
    }
    return rgba;
}

}  // namespace

std::string FrameJson::Write(const DrawList& list, GlyphLibrary& glyphs) {
    images_.clear();
    nlohmann::json frame;
    frame["background"] = list.background;
    frame["textures"] = list.textures;
    auto& sprites = frame["sprites"] = nlohmann::json::array();
    for (const DrawSprite& sprite : list.sprites) {
        sprites.push_back({sprite.texture, sprite.rect.left, sprite.rect.top, sprite.rect.width,
                           sprite.rect.height, sprite.position.x, sprite.position.y, sprite.scale});
    }
    // References into the JSON object stay valid when further keys are added.
    auto& quads = frame["glyphs"] = nlohmann::json::array();
    auto& fresh = frame["newGlyphs"] = nlohmann::json::array();
    for (const DrawText& text : list.texts) {
        if (!glyphs.Has(text.fontId)) {
            continue;  // no face: the game draws nothing either
        }
        GlyphLibrary::Sized font = glyphs.At(text.fontId, text.size);
        struct Placed {
            const RasterGlyph* glyph;
            Vec2f pen;
        };
        // Glyphs are held back because the origin depends on the finished layout's bounds.
        std::vector<Placed> placed;
        const FloatRect local =
            LayOutText(font, text.size, text.text, [&](const RasterGlyph& glyph, Vec2f pen) {
                placed.push_back({&glyph, pen});
            });
        const Vec2f origin = TextOrigin(local);
        // The text's transform as sf::Transformable computes it: its place less its origin.
        const float dx = -origin.x + text.anchor.x;
        const float dy = -origin.y + text.anchor.y;
        for (const Placed& each : placed) {
            const RasterGlyph& glyph = *each.glyph;
            // Blank glyphs need no quad; layout has already moved the pen past them.
            if (glyph.width == 0 || glyph.rows == 0) {
                continue;
            }
            // Grows the quad by the border GlyphImage adds, so picture and quad line up.
            const float margin = static_cast<float>(kMargin);
            const float left = each.pen.x + (glyph.bounds.left - margin);
            const float top = each.pen.y + (glyph.bounds.top - margin);
            const float right = each.pen.x + (glyph.bounds.left + glyph.bounds.width + margin);
            const float bottom = each.pen.y + (glyph.bounds.top + glyph.bounds.height + margin);
            const float x0 = left + dx, y0 = top + dy, x1 = right + dx, y1 = bottom + dy;
            quads.push_back({glyph.serial, x0, y0, x1 - x0, y1 - y0});
            // insert reports true just for a serial's first appearance; repeats send a quad alone.
            if (sent_.insert(glyph.serial).second) {
                images_.push_back(GlyphImage(glyph));
                // The address points into images_, so the pixels must be read before Write runs
                // again.
                fresh.push_back({glyph.serial, glyph.width + 2 * kMargin, glyph.rows + 2 * kMargin,
                                 reinterpret_cast<std::uintptr_t>(images_.back().data())});
            }
        }
    }
    return frame.dump();
}
