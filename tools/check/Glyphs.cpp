/*
 * Measures fonts through FreeType to predict what SFML will do with them: which characters lack a
 * glyph, how large the glyph texture grows and what bounds a text gets. Missing, PageFor and
 * TextBounds all get their font from Face, which opens a path once and keeps it until the
 * destructor. Sizes and metrics are cached per face, character size and character. A face has one
 * current pixel size that its users share, so code that depends on the size sets it first.
 */
#include "tools/check/Glyphs.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <SFML/Config.hpp>
#include <algorithm>
#include <cmath>

#include "play/TextLayout.hpp"

// When FreeType does not start, library_ stays null and Face returns null for every path. Missing
// then reports nothing, PageFor returns an empty page and TextBounds returns false.
GlyphCoverage::GlyphCoverage() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        library_ = library;
    }
}

GlyphCoverage::~GlyphCoverage() {
    // Faces go before the library: FT_Done_FreeType also destroys the faces still open, which
    // would leave these handles dangling.
    for (auto& [path, face] : faces_) {
        if (face != nullptr) {
            FT_Done_Face(static_cast<FT_Face>(face));
        }
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(static_cast<FT_Library>(library_));
    }
}

void* GlyphCoverage::Face(const std::string& fontPath) {
    if (library_ == nullptr) {
        return nullptr;
    }
    // The null entry is stored before the file is tried, so a font that fails is remembered too
    // and not opened again.
    auto [it, added] = faces_.try_emplace(fontPath, nullptr);
    if (added) {
        FT_Face face = nullptr;
        if (FT_New_Face(static_cast<FT_Library>(library_), fontPath.c_str(), 0, &face) == 0) {
            if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
                it->second = face;
            } else {
                // The file opened but has no Unicode character map; it is closed here and its
                // entry stays null, like a file that is no font.
                FT_Done_Face(face);
            }
        }
    }
    return it->second;
}

std::vector<sf::Uint32> GlyphCoverage::Missing(const std::string& fontPath,
                                               const sf::String& text) {
    std::vector<sf::Uint32> missing;
    const auto face = static_cast<FT_Face>(Face(fontPath));
    if (face == nullptr) {
        return missing;
    }
    for (sf::Uint32 character : text) {
        if (character == '\n' || character == '\r' || character == '\t') {
            continue;
        }
        // FreeType answers index 0 for a character the font has no glyph for.
        if (FT_Get_Char_Index(face, character) == 0 &&
            std::find(missing.begin(), missing.end(), character) == missing.end()) {
            missing.push_back(character);
        }
    }
    return missing;
}

std::pair<unsigned, unsigned> GlyphCoverage::GlyphSize(void* handle, unsigned characterSize,
                                                       sf::Uint32 c) {
    // Character size in the upper 32 bits, character in the lower, so two different pairs cannot
    // share a key: size 24 with "A" gives 24 * 2^32 + 65.
    const std::uint64_t key = (std::uint64_t{characterSize} << 32) | c;
    auto& known = sizes_[handle];
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    // As sf::Font loads a glyph. Loading presets the size of the pixels it would draw.
    const auto face = static_cast<FT_Face>(handle);
    // A glyph that fails to load keeps 0 x 0, which is cached as well and which PageFor skips like
    // a glyph without pixels. A character the font lacks loads glyph 0, so the size of the
    // missing-glyph box is what counts.
    std::pair<unsigned, unsigned> size{0, 0};
    if (FT_Set_Pixel_Sizes(face, 0, characterSize) == 0 &&
        FT_Load_Char(face, c, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) == 0) {
        size = {face->glyph->bitmap.width, face->glyph->bitmap.rows};
    }
    return known[key] = size;
}

// Plays the packing through with sizes alone; no texture is made. The result depends on the order
// of the characters, since each glyph takes the first row that suits it.
GlyphPage GlyphCoverage::PageFor(const std::string& fontPath, unsigned characterSize,
                                 const sf::String& text, unsigned largestSide) {
    GlyphPage page;
    void* const face = Face(fontPath);
    if (face == nullptr || characterSize == 0) {
        return page;
    }
    // sf::Text asks for "x" first, then each character but the blanks, as they come.
    std::vector<sf::Uint32> order{'x'};
    for (sf::Uint32 c : text) {
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r' &&
            std::find(order.begin(), order.end(), c) == order.end()) {
            order.push_back(c);
        }
    }
    // sf::Font's packing: glyphs with 2 pixels of padding all round, in rows 10 % taller than the
    // glyph that opened them; a glyph goes into the first row whose height it fills 70 % to
    // 100 % of and which has room left, else into a new row below, for which the texture
    // doubles while it does not fit.
    struct Row {
        unsigned top, width, height;
    };
    constexpr unsigned kPadding = 2;
    std::vector<Row> rows;
    unsigned side = 128, nextRow = 3;
    for (sf::Uint32 c : order) {
        auto [width, height] = GlyphSize(face, characterSize, c);
        if (width == 0 || height == 0) {
            continue;
        }
        ++page.glyphs;
        width += 2 * kPadding;
        height += 2 * kPadding;
        Row* row = nullptr;
        for (Row& candidate : rows) {
            // With a row 26 high, a padded height of 19 fits (0.73), while 18 does not (0.69) and
            // opens a row of its own. The subtraction cannot wrap: a row only takes what fits, and
            // side never shrinks.
            const float ratio = static_cast<float>(height) / static_cast<float>(candidate.height);
            if (ratio >= 0.7f && ratio <= 1.f && width <= side - candidate.width) {
                row = &candidate;
                break;
            }
        }
        if (row == nullptr) {
            // A glyph of 10 x 20 pixels is 14 x 24 with padding and opens a row of 24 + 2 = 26, so
            // the next row starts at 3 + 26 = 29. The texture doubles even when a row would end
            // exactly on its edge, as the test is >=. Rows already there keep their used width and
            // gain room on the right.
            const unsigned rowHeight = height + height / 10;
            while ((nextRow + rowHeight >= side || width >= side) && side * 2 <= largestSide) {
                side *= 2;
            }
            if (nextRow + rowHeight >= side || width >= side) {
                // The glyph stays counted in glyphs as well. The loop goes on, because a later one
                // may still fit into a row that exists.
                ++page.leftOut;
                continue;
            }
            rows.push_back({nextRow, 0, rowHeight});
            nextRow += rowHeight;
            // Taken after the push_back, which may move the rows in memory.
            row = &rows.back();
        }
        row->width += width;
    }
    page.side = side;
    return page;
}

// The reference returned points into the cache and stays valid as more glyphs are added, since
// unordered_map does not move its elements when it grows. Layout code can therefore hold one glyph
// while asking for the next.
const GlyphCoverage::Metrics& GlyphCoverage::GlyphMetrics(void* handle, unsigned characterSize,
                                                          sf::Uint32 c) {
    const std::uint64_t key = (std::uint64_t{characterSize} << 32) | c;
    auto& known = metrics_[handle];
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    // As sf::Font::loadGlyph: the glyph hinted, rendered, and measured.
    const auto face = static_cast<FT_Face>(handle);
    Metrics metrics;
    FT_Glyph glyph = nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, characterSize) == 0 &&
        FT_Load_Char(face, c, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) == 0 &&
        FT_Get_Glyph(face->glyph, &glyph) == 0) {
        const FT_Glyph_Metrics& outline = face->glyph->metrics;
        metrics.lsbDelta = face->glyph->lsb_delta;
        metrics.rsbDelta = face->glyph->rsb_delta;
        // The last argument makes FreeType free the outline glyph and put the bitmap in its place,
        // so the one FT_Done_Glyph below releases all there is.
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
        const auto bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
#if SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR < 6
        // These metrics are in 1/64 pixel, so 640 is an advance of 10 pixels. The advance is set
        // even for a glyph without pixels, such as a space, whose bounds stay empty.
        metrics.advance = static_cast<float>(outline.horiAdvance) / 64.f;
        if (bitmap->bitmap.width > 0 && bitmap->bitmap.rows > 0) {
            metrics.bounds = {static_cast<float>(outline.horiBearingX) / 64.f,
                              -static_cast<float>(outline.horiBearingY) / 64.f,
                              static_cast<float>(outline.width) / 64.f,
                              static_cast<float>(outline.height) / 64.f};
        }
#else
        (void)outline;
        // After the conversion the advance is in 16.16 fixed point; the shift leaves whole pixels.
        metrics.advance = static_cast<float>(bitmap->root.advance.x >> 16);
        if (bitmap->bitmap.width > 0 && bitmap->bitmap.rows > 0) {
            // FreeType measures top upwards from the baseline while y grows downwards here, hence
            // the minus: a glyph reaching 12 pixels up starts at -12.
            metrics.bounds = {static_cast<float>(bitmap->left), -static_cast<float>(bitmap->top),
                              static_cast<float>(bitmap->bitmap.width),
                              static_cast<float>(bitmap->bitmap.rows)};
        }
#endif
        FT_Done_Glyph(glyph);
    }
    return known[key] = metrics;
}

bool GlyphCoverage::TextBounds(const std::string& fontPath, unsigned characterSize,
                               const sf::String& text, FloatRect& bounds) {
    void* const handle = Face(fontPath);
    if (handle == nullptr) {
        return false;
    }
    // Gives LayOutText the font it asks for glyphs, kerning and line spacing, bound to one face
    // and one character size.
    struct SizedFace {
        GlyphCoverage& coverage;
        void* handle;
        unsigned size;

        const Metrics& Glyph(char32_t c) { return coverage.GlyphMetrics(handle, size, c); }
        float Kerning(char32_t first, char32_t second) {
            if (first == 0 || second == 0) {
                return 0.f;
            }
            const auto face = static_cast<FT_Face>(handle);
            // Set again on each call, because a glyph served from the cache does not touch the
            // face, which may still be at another size.
            if (FT_Set_Pixel_Sizes(face, 0, size) != 0) {
                return 0.f;
            }
            const FT_UInt index1 = FT_Get_Char_Index(face, first);
            const FT_UInt index2 = FT_Get_Char_Index(face, second);
            FT_Vector kerning{0, 0};
#if SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR < 6
            FT_Get_Kerning(face, index1, index2, FT_KERNING_DEFAULT, &kerning);
            return FT_IS_SCALABLE(face) ? static_cast<float>(kerning.x) / 64.f
                                        : static_cast<float>(kerning.x);
#else
            // The hinter's shifts count even when the font has no kerning table; kerning.x is then
            // 0.
            const float rsb = static_cast<float>(Glyph(first).rsbDelta);
            const float lsb = static_cast<float>(Glyph(second).lsbDelta);
            if (FT_HAS_KERNING(face)) {
                FT_Get_Kerning(face, index1, index2, FT_KERNING_UNFITTED, &kerning);
            }
            if (!FT_IS_SCALABLE(face)) {
                return static_cast<float>(kerning.x);
            }
            // Adding 32, half of 64, before the floor rounds to the nearest whole pixel. With
            // equal deltas, a kerning of -70 gives floor(-0.59) = -1 and one of -20 gives
            // floor(0.19) = 0.
            return std::floor((lsb - rsb + static_cast<float>(kerning.x) + 32) / 64.f);
#endif
        }
        float LineSpacing() {
            const auto face = static_cast<FT_Face>(handle);
            return FT_Set_Pixel_Sizes(face, 0, size) == 0
                       ? static_cast<float>(face->size->metrics.height) / 64.f
                       : 0.f;
        }
    };
    SizedFace sized{*this, handle, characterSize};
    // Only the bounds are wanted, so the callback for each placed glyph does nothing.
    bounds = LayOutText(sized, characterSize, text, [](const Metrics&, Vec2f) {});
    return true;
}
