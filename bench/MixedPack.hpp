#pragma once

#include <filesystem>

// The mixed pack: content shaped like a real game's, packaged art and music, rather than the load
// pack's uniform large pictures. Its shape is measured on a real-content tree of ten games' data
// packages (bench/real-content.sh): 3,789 sprites in sub-folders, mostly small (median 77 px a
// side) but with the sheets and tile sets that hold a third of the pixels (36 over a megapixel);
// 72 backgrounds of 640 x 480 to 1920 x 1280, half of them baseline JPEGs; 210 MP in all. PNGs
// mostly 8-bit RGBA, a quarter palette, some 16-bit, RGB, grey and alpha, 1- to 4-bit and
// interlaced, flat around their figures as packaged art is (0.2 to 0.6 bytes a pixel, not noise
// all over). 145 sounds, most of them OGG of up to 4 s; 51 tracks, 10 fonts, texts in ten
// languages and 200 scenes naming them. From fixed seeds. tiny makes a pack of the same forms, a
// few of each.
// Throws std::runtime_error naming a file it cannot write.
void MakeMixedPack(const std::filesystem::path& assets, const std::filesystem::path& font,
                   bool tiny);
