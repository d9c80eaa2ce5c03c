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

std::vector<sf::Uint32> GlyphCoverage::Missing(const std::string& fontPath,
                                               const sf::String& text) {
    std::vector<sf::Uint32> missing;
    if (library_ == nullptr) {
        return missing;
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
    const auto face = static_cast<FT_Face>(it->second);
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
