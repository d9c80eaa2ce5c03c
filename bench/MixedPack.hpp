#pragma once

#include <filesystem>

// The mixed pack: content shaped like a real game's, packaged art and music, rather than the load
// pack's uniform large pictures. Thousands of small sprites in sub-folders (median 57 px a side,
// nine in ten under 170), a few sprite sheets up to 4.4 MP, 150 backgrounds up to 1920 x 1080;
// PNGs mostly 8-bit RGBA, a fifth palette, the rest RGB, grey and alpha, 1- and 2-bit, a few
// interlaced; progressive JPEGs; 89 sounds, 51 tracks, 10 fonts, texts in ten languages and 200
// scenes naming them. From fixed seeds. tiny makes a pack of the same forms, a few of each.
// Throws std::runtime_error naming a file it cannot write.
void MakeMixedPack(const std::filesystem::path& assets, const std::filesystem::path& font,
                   bool tiny);
