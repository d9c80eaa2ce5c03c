#include "tools/check/Glyphs.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

GlyphCoverage::GlyphCoverage() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        library_ = library;
    }
}

GlyphCoverage::~GlyphCoverage() {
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
    auto [it, added] = faces_.try_emplace(fontPath, nullptr);
    if (added) {
        FT_Face face = nullptr;
        if (FT_New_Face(static_cast<FT_Library>(library_), fontPath.c_str(), 0, &face) == 0) {
            if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
                it->second = face;
            } else {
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
        if (FT_Get_Char_Index(face, character) == 0 &&
            std::find(missing.begin(), missing.end(), character) == missing.end()) {
            missing.push_back(character);
        }
    }
    return missing;
}

std::pair<unsigned, unsigned> GlyphCoverage::GlyphSize(void* handle, unsigned characterSize,
                                                       sf::Uint32 c) {
    const std::uint64_t key = (std::uint64_t{characterSize} << 32) | c;
    auto& known = sizes_[handle];
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    // As sf::Font loads a glyph. Loading presets the size of the pixels it would draw.
    const auto face = static_cast<FT_Face>(handle);
    std::pair<unsigned, unsigned> size{0, 0};
    if (FT_Set_Pixel_Sizes(face, 0, characterSize) == 0 &&
        FT_Load_Char(face, c, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) == 0) {
        size = {face->glyph->bitmap.width, face->glyph->bitmap.rows};
    }
    return known[key] = size;
}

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
            const float ratio = static_cast<float>(height) / static_cast<float>(candidate.height);
            if (ratio >= 0.7f && ratio <= 1.f && width <= side - candidate.width) {
                row = &candidate;
                break;
            }
        }
        if (row == nullptr) {
            const unsigned rowHeight = height + height / 10;
            while ((nextRow + rowHeight >= side || width >= side) && side * 2 <= largestSide) {
                side *= 2;
            }
            if (nextRow + rowHeight >= side || width >= side) {
                ++page.leftOut;
                continue;
            }
            rows.push_back({nextRow, 0, rowHeight});
            nextRow += rowHeight;
            row = &rows.back();
        }
        row->width += width;
    }
    page.side = side;
    return page;
}
