#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "play/DrawList.hpp"
#include "glyphs/GlyphRaster.hpp"

// A frame as the page draws it, in JSON: the draw list's images by id and its sprites as they
// are, each text as the quads of its glyphs on the window, laid out by play/TextLayout.hpp and
// placed as sf::Text places them (its origin the middle of its local bounds, at its anchor), each
// quad with the 1 pixel of transparent margin around the glyph's pixels that SFML samples too.
//   {"background": id, "textures": [id, ...],
//    "sprites": [[texture, left, top, width, height, x, y, scale], ...],
//    "glyphs": [[glyph, x, y, width, height], ...],
//    "newGlyphs": [[glyph, width, height, address], ...]}
// newGlyphs are the glyphs this frame shows first, each an RGBA image (white, the coverage as
// alpha, margin included) at address in the module's memory, there until the next call.
class FrameJson {
public:
    std::string Write(const DrawList& list, GlyphLibrary& glyphs);

private:
    std::set<std::size_t> sent_;
    std::vector<std::vector<std::uint8_t>> images_;
};
