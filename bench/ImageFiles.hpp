#pragma once

// Image files in the forms real game art comes in, which SFML's own encoder does not write:
// palette, grey, low and high bit-depth PNGs, interlaced ones, and progressive JPEGs. For the
// content generator only (libpng and libjpeg); the game reads them through SFML. Each writer throws
// std::runtime_error naming the file it cannot write.

#include <SFML/Graphics/Image.hpp>
#include <filesystem>

enum class PngForm {
    kRgba,       // 8-bit RGBA
    kRgba16,     // 16-bit RGBA, as some painting programs save
    kRgb,        // 8-bit RGB, alpha dropped
    kPalette,    // 8-bit indices into 256 colours, index 0 transparent
    kPalette4,   // 4-bit indices into 16 colours, index 0 transparent
    kPalette2,   // 2-bit indices into 4 colours, index 0 transparent
    kGreyAlpha,  // 8-bit grey and alpha
    kGrey1,      // 1-bit grey, no alpha
};

// image in the given form, quantised to it where it holds fewer colours; Adam7-interlaced when
// asked.
void WritePng(const std::filesystem::path& path, const sf::Image& image, PngForm form,
              bool interlaced);

// image as a JPEG of the given quality, alpha dropped: baseline, as most cameras and painting
// programs save, or progressive.
void WriteJpeg(const std::filesystem::path& path, const sf::Image& image, int quality,
               bool progressive);
