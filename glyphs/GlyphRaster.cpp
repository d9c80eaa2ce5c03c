/*
 * Turns characters into coverage bitmaps and metrics through FreeType. Add stores a face by name,
 * At hands out a Sized that points at it, and Sized::Glyph goes through Render, which looks in the
 * face's cache before it draws. A FreeType face has one current pixel size, shared by every Sized
 * over it, so the methods that load or measure set the size first.
 */
#include "glyphs/GlyphRaster.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <cmath>
#include <unordered_map>
#include <utility>

struct GlyphLibrary::Face {
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from them while it lives
    FT_Face face = nullptr;
    std::unordered_map<std::uint64_t, RasterGlyph> glyphs;  // by size, then character
    std::unordered_map<std::uint64_t, std::pair<unsigned, unsigned>> sizes;  // the same keys

    // Runs before the members go, so bytes still exists while FreeType closes the face.
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

GlyphLibrary::GlyphLibrary(GlyphRules rules) : rules_(rules) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        library_ = library;
    }
}

GlyphLibrary::~GlyphLibrary() {
    // FT_Done_FreeType frees the faces still open in it; left to the member's own destruction,
    // ~Face would then close them a second time.
    faces_.clear();
    if (library_ != nullptr) {
        FT_Done_FreeType(static_cast<FT_Library>(library_));
    }
}

bool GlyphLibrary::Add(const std::string& name, std::vector<std::uint8_t> bytes) {
    // Erased before anything can fail, so a refused file leaves no face behind. References to the
    // old face's glyphs and any Sized over it end here.
    faces_.erase(name);
    if (library_ == nullptr) {
        return false;
    }
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    FT_Face loaded = nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(library_), face->bytes.data(),
                           static_cast<FT_Long>(face->bytes.size()), 0, &loaded) != 0) {
        return false;
    }
    // Owned from here, so the return below closes it too.
    face->face = loaded;
    if (FT_Select_Charmap(loaded, FT_ENCODING_UNICODE) != 0) {
        return false;
    }
    faces_[name] = std::move(face);
    return true;
}

bool GlyphLibrary::Has(const std::string& name) const {
    return faces_.count(name) != 0;
}

bool GlyphLibrary::Maps(const std::string& name, char32_t c) const {
    return FT_Get_Char_Index(faces_.at(name)->face, c) != 0;
}

// Throws std::out_of_range for an unknown name. The Sized keeps a bare pointer, good until the
// name is added again or the library goes.
GlyphLibrary::Sized GlyphLibrary::At(const std::string& name, unsigned size) {
    return Sized(*this, faces_.at(name).get(), size);
}

const RasterGlyph& GlyphLibrary::Render(Face& face, unsigned size, char32_t c) {
    // Size in the high half, character in the low: size 30 and 'A' (0x41) give 0x1E00000041.
    const std::uint64_t key = (std::uint64_t{size} << 32) | c;
    if (const auto found = face.glyphs.find(key); found != face.glyphs.end()) {
        return found->second;
    }
    // As sf::Font::loadGlyph: the glyph hinted, rendered, and measured.
    RasterGlyph glyph;
    FT_Glyph rendered = nullptr;
    // When one of these steps fails the glyph stays empty, and is cached like any other, so it
    // isn't tried again.
    if (FT_Set_Pixel_Sizes(face.face, 0, size) == 0 &&
        FT_Load_Char(face.face, c, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) == 0 &&
        FT_Get_Glyph(face.face->glyph, &rendered) == 0) {
        const FT_Glyph_Metrics& outline = face.face->glyph->metrics;
        glyph.lsbDelta = face.face->glyph->lsb_delta;
        glyph.rsbDelta = face.face->glyph->rsb_delta;
        FT_Glyph_To_Bitmap(&rendered, FT_RENDER_MODE_NORMAL, nullptr, 1);
        const auto bitmap = reinterpret_cast<FT_BitmapGlyph>(rendered);
        const FT_Bitmap& pixels = bitmap->bitmap;
        const bool drawn = pixels.width > 0 && pixels.rows > 0;
        if (rules_ == GlyphRules::kSfml25) {
            glyph.advance = static_cast<float>(outline.horiAdvance) / 64.f;
            if (drawn) {
                // FreeType measures upward from the baseline and bounds downward, hence the minus:
                // a bearing of 640, in 1/64 pixel, gives a top of -10.
                glyph.bounds = {static_cast<float>(outline.horiBearingX) / 64.f,
                                -static_cast<float>(outline.horiBearingY) / 64.f,
                                static_cast<float>(outline.width) / 64.f,
                                static_cast<float>(outline.height) / 64.f};
            }
        } else {
            // A glyph's own advance is 16.16 fixed point, so the shift leaves whole pixels:
            // 0x98000 gives 9.
            glyph.advance = static_cast<float>(bitmap->root.advance.x >> 16);
            if (drawn) {
                glyph.bounds = {static_cast<float>(bitmap->left), -static_cast<float>(bitmap->top),
                                static_cast<float>(pixels.width), static_cast<float>(pixels.rows)};
            }
        }
        if (drawn) {
            // sf::Font copies gray levels as they are and a mono bitmap's bits as 0 or 255.
            glyph.width = pixels.width;
            glyph.rows = pixels.rows;
            glyph.coverage.resize(std::size_t{pixels.width} * pixels.rows);
            for (unsigned y = 0; y < pixels.rows; ++y) {
                // pitch is the step between rows in bytes, and can be more than the width;
                // coverage is packed without the padding.
                const unsigned char* row =
                    pixels.buffer + static_cast<std::ptrdiff_t>(y) * pixels.pitch;
                for (unsigned x = 0; x < pixels.width; ++x) {
                    const bool mono = pixels.pixel_mode == FT_PIXEL_MODE_MONO;
                    glyph.coverage[std::size_t{y} * pixels.width + x] =
                        mono ? static_cast<std::uint8_t>(((row[x / 8] >> (7 - x % 8)) & 1) * 255)
                             : row[x];
                }
            }
        }
        FT_Done_Glyph(rendered);
    }
    glyph.serial = ++serials_;
    // Map nodes don't move on a rehash, so references returned earlier outlive later insertions.
    return face.glyphs[key] = std::move(glyph);
}

const RasterGlyph& GlyphLibrary::Sized::Glyph(char32_t c) {
    return library_.Render(*static_cast<Face*>(face_), size_, c);
}

float GlyphLibrary::Sized::Kerning(char32_t first, char32_t second) {
    if (first == 0 || second == 0) {
        return 0.f;
    }
    const FT_Face face = static_cast<Face*>(face_)->face;
    if (FT_Set_Pixel_Sizes(face, 0, size_) != 0) {
        return 0.f;
    }
    const FT_UInt index1 = FT_Get_Char_Index(face, first);
    const FT_UInt index2 = FT_Get_Char_Index(face, second);
    FT_Vector kerning{0, 0};
    if (library_.rules_ == GlyphRules::kSfml25) {
        FT_Get_Kerning(face, index1, index2, FT_KERNING_DEFAULT, &kerning);
        return FT_IS_SCALABLE(face) ? static_cast<float>(kerning.x) / 64.f
                                    : static_cast<float>(kerning.x);
    }
    const float rsb = static_cast<float>(Glyph(first).rsbDelta);
    const float lsb = static_cast<float>(Glyph(second).lsbDelta);
    if (FT_HAS_KERNING(face)) {
        FT_Get_Kerning(face, index1, index2, FT_KERNING_UNFITTED, &kerning);
    }
    if (!FT_IS_SCALABLE(face)) {
        return static_cast<float>(kerning.x);
    }
    // All in 1/64 pixel; 32 is half a pixel, so floor rounds to the nearest: lsb 0, rsb 10 and
    // kerning -50 give floor(-28 / 64) = -1.
    return std::floor((lsb - rsb + static_cast<float>(kerning.x) + 32) / 64.f);
}

float GlyphLibrary::Sized::LineSpacing() {
    const FT_Face face = static_cast<Face*>(face_)->face;
    return FT_Set_Pixel_Sizes(face, 0, size_) == 0
               ? static_cast<float>(face->size->metrics.height) / 64.f
               : 0.f;
}

std::pair<unsigned, unsigned> GlyphLibrary::Sized::PixelSize(char32_t c) {
    Face& face = *static_cast<Face*>(face_);
    const std::uint64_t key = (std::uint64_t{size_} << 32) | c;
    if (const auto found = face.sizes.find(key); found != face.sizes.end()) {
        return found->second;
    }
    // Stays 0 by 0 when loading fails, and that answer is cached too.
    std::pair<unsigned, unsigned> size{0, 0};
    if (FT_Set_Pixel_Sizes(face.face, 0, size_) == 0 &&
        FT_Load_Char(face.face, c, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) == 0) {
        size = {face.face->glyph->bitmap.width, face.face->glyph->bitmap.rows};
    }
    return face.sizes[key] = size;
}
