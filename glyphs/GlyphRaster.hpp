#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scenes/Geometry.hpp"

// A font's glyphs as sf::Font makes them from FreeType: loaded with FT_LOAD_TARGET_NORMAL |
// FT_LOAD_FORCE_AUTOHINT, rendered in FT_RENDER_MODE_NORMAL, measured as the SFML version named
// measures them. No SFML and no browser here, FreeType only: every program that must draw or
// measure text as the game does (the browser shell, the checker) asks it, so the rules are kept
// once.

// Which SFML's metrics to follow: 2.5 takes a glyph's advance and bounds from the hinted outline,
// 2.6 from the rendered bitmap, and kerns with the auto-hinter's side bearings.
enum class GlyphRules { kSfml25, kSfml26 };

// One glyph at one character size: what sf::Glyph holds, and its coverage pixels.
struct RasterGlyph {
    float advance = 0.f;
    FloatRect bounds;                    // relative to the pen on the baseline
    long lsbDelta = 0, rsbDelta = 0;     // the auto-hinter's, in 1/64 pixel
    unsigned width = 0, rows = 0;        // of the bitmap
    std::vector<std::uint8_t> coverage;  // rows * width, top row first
    std::size_t serial = 0;              // unique among every glyph the library made, from 1
};

// Faces read from bytes in memory, by name, each glyph rendered once per size.
class GlyphLibrary {
public:
    explicit GlyphLibrary(GlyphRules rules);
    ~GlyphLibrary();
    GlyphLibrary(const GlyphLibrary&) = delete;
    GlyphLibrary& operator=(const GlyphLibrary&) = delete;

    // Reads a font file's bytes as the face name, over any face of that name before (as a later
    // file loads into the same sf::Font). false when FreeType cannot read them or they have no
    // Unicode map: the name then has no face, and draws nothing.
    bool Add(const std::string& name, std::vector<std::uint8_t> bytes);
    bool Has(const std::string& name) const;
    // Whether the face name (one it Has) maps c to a glyph of its own, not its notdef.
    bool Maps(const std::string& name, char32_t c) const;

    // The face name at one character size, in the shape play/TextLayout.hpp lays out over.
    class Sized {
    public:
        const RasterGlyph& Glyph(char32_t c);
        float Kerning(char32_t first, char32_t second);
        float LineSpacing();
        // The width and rows of the bitmap Glyph(c) has, from loading the glyph alone (FreeType
        // presets them), without rendering it: what packing glyphs needs.
        std::pair<unsigned, unsigned> PixelSize(char32_t c);

    private:
        friend class GlyphLibrary;
        Sized(GlyphLibrary& library, void* face, unsigned size)
            : library_(library), face_(face), size_(size) {}
        GlyphLibrary& library_;
        void* face_;
        unsigned size_;
    };
    // Only for a name Has.
    Sized At(const std::string& name, unsigned size);

private:
    struct Face;
    const RasterGlyph& Render(Face& face, unsigned size, char32_t c);

    GlyphRules rules_;
    void* library_ = nullptr;  // FT_Library, kept out of this header
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::size_t serials_ = 0;
};
