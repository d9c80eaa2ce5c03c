/*
 * Turns an in-memory SFML picture into a PNG or JPEG file, reducing it first to what the chosen
 * format can hold. The PNG path settles colour type, depth and palette, packs every row into one
 * buffer, and only then opens the file and gives libpng rows already in file layout. The JPEG path
 * strips alpha into an RGB buffer and feeds it to libjpeg one scanline at a time. Both create the
 * target's folders through the same helper, which throws when the file cannot be opened.
 */
#include "bench/ImageFiles.hpp"

#include <png.h>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

// After <cstdio>: libjpeg's header needs FILE and size_t declared.
#include <jpeglib.h>

namespace fs = std::filesystem;

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const fs::path& path) {
    fs::create_directories(path.parent_path());
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return file;
}

// The weights add up to 1000, so white stays 255; integer division rounds down, giving pure red
// 299 * 255 / 1000 = 76.
std::uint8_t Luminance(const std::uint8_t* p) {
    return static_cast<std::uint8_t>((299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u);
}

// The palette of a form with `colours` entries: 0 transparent, then a colour cube (or, for four
// entries, three shades of the picture's own middle pixel).
std::vector<png_color> PaletteOf(unsigned colours, const sf::Image& image) {
    std::vector<png_color> palette(colours);
    palette[0] = {0, 0, 0};
    if (colours == 256) {
        // Six levels per channel, 51 apart, make 216 colours in entries 1 to 216. Entry 44 has c =
        // 43, so red 43 / 36 = 1, green 7 % 6 = 1 and blue 43 % 6 = 1: (51, 51, 51).
        for (unsigned i = 1; i < 217; ++i) {
            const unsigned c = i - 1;
            palette[i] = {static_cast<png_byte>(c / 36 * 51), static_cast<png_byte>(c / 6 % 6 * 51),
                          static_cast<png_byte>(c % 6 * 51)};
        }
        // The 39 entries left over become an even grey ramp from 0 (entry 217) to 255 (entry 255).
        for (unsigned i = 217; i < 256; ++i) {
            const auto grey = static_cast<png_byte>((i - 217) * 255 / 38);
            palette[i] = {grey, grey, grey};
        }
    } else if (colours == 16) {
        // The cube has 18 colours but only 15 entries are free, so its last three, white among
        // them, are left out. The last entry has c = 14: (254, 127, 0).
        for (unsigned i = 1; i < 16; ++i) {
            const unsigned c = i - 1;  // 15 of a 3 x 3 x 2 cube
            palette[i] = {static_cast<png_byte>(c / 6 * 127),
                          static_cast<png_byte>(c / 2 % 3 * 127),
                          static_cast<png_byte>(c % 2 * 255)};
        }
    } else {
        const sf::Color middle = image.getPixel(image.getSize().x / 2, image.getSize().y / 2);
        // The shades rise to the middle pixel itself: with four entries, a red of 90 gives 30, 60
        // and 90.
        for (unsigned i = 1; i < colours; ++i) {
            palette[i] = {static_cast<png_byte>(middle.r * i / (colours - 1)),
                          static_cast<png_byte>(middle.g * i / (colours - 1)),
                          static_cast<png_byte>(middle.b * i / (colours - 1))};
        }
    }
    return palette;
}

// The nearest entry of the palette, 0 for what is mostly transparent.
unsigned IndexOf(const std::uint8_t* p, const std::vector<png_color>& palette) {
    if (p[3] < 128) {
        return 0;
    }
    // The search starts at 1 so that an opaque dark pixel cannot land on entry 0, which is black
    // but transparent.
    unsigned best = 1;
    int bestDistance = 1 << 30;
    for (unsigned i = 1; i < palette.size(); ++i) {
        const int dr = p[0] - palette[i].red, dg = p[1] - palette[i].green,
                  db = p[2] - palette[i].blue;
        const int distance = dr * dr + dg * dg + db * db;
        // A strict comparison keeps the lowest index on a tie: black is both entry 1 and entry 217
        // of the large palette, and 1 wins.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

void WritePng(const fs::path& path, const sf::Image& image, PngForm form, bool interlaced) {
    const unsigned width = image.getSize().x, height = image.getSize().y;
    const std::uint8_t* pixels = image.getPixelsPtr();
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA, depth = 8;
    unsigned channels = 4;
    unsigned colours = 0;
    // colours stays 0 for the forms without a palette, and the packing and the PLTE step below
    // both rely on that.
    switch (form) {
        case PngForm::kRgba:
            break;
        case PngForm::kRgba16:
            depth = 16;
            break;
        case PngForm::kRgb:
            colourType = PNG_COLOR_TYPE_RGB;
            channels = 3;
            break;
        case PngForm::kPalette:
            colourType = PNG_COLOR_TYPE_PALETTE;
            colours = 256;
            channels = 1;
            break;
        case PngForm::kPalette4:
            colourType = PNG_COLOR_TYPE_PALETTE;
            colours = 16;
            depth = 4;
            channels = 1;
            break;
        case PngForm::kPalette2:
            colourType = PNG_COLOR_TYPE_PALETTE;
            colours = 4;
            depth = 2;
            channels = 1;
            break;
        case PngForm::kGreyAlpha:
            colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            break;
        case PngForm::kGrey1:
            colourType = PNG_COLOR_TYPE_GRAY;
            depth = 1;
            channels = 1;
            break;
    }
    const std::vector<png_color> palette =
        colours > 0 ? PaletteOf(colours, image) : std::vector<png_color>();
    // Rows packed as the file holds them: sub-byte depths several pixels to a byte, first pixel
    // in the highest bits.
    const std::size_t rowBytes =
        (std::size_t{width} * channels * static_cast<unsigned>(depth) + 7) / 8;
    // The zero fill matters: sub-byte pixels are ORed in, and unused bits at a row's end stay 0. A
    // row of 5 pixels at 4 bits takes (20 + 7) / 8 = 3 bytes.
    std::vector<png_byte> rows(rowBytes * height, 0);
    for (unsigned y = 0; y < height; ++y) {
        png_byte* row = &rows[rowBytes * y];
        for (unsigned x = 0; x < width; ++x) {
            const std::uint8_t* p = pixels + (std::size_t{y} * width + x) * 4;
            if (depth == 16) {
                for (unsigned c = 0; c < channels; ++c) {  // big-endian, each byte the 8-bit value
                    // Writing the byte twice multiplies it by 257, which maps 0 to 0 and 255 to
                    // 65535 exactly.
                    row[(std::size_t{x} * channels + c) * 2] = p[c];
                    row[(std::size_t{x} * channels + c) * 2 + 1] = p[c];
                }
                continue;
            }
            if (depth == 8 && colours == 0) {
                for (unsigned c = 0; c < channels; ++c) {
                    // In the two-channel form the second sample is alpha, the fourth byte of the
                    // source pixel.
                    row[std::size_t{x} * channels + c] =
                        channels == 2 ? (c == 0 ? Luminance(p) : p[3]) : p[c];
                }
                continue;
            }
            const unsigned value =
                colours > 0 ? IndexOf(p, palette) : (Luminance(p) >= 128 ? 1 : 0);
            if (depth == 8) {
                row[x] = static_cast<png_byte>(value);
            } else {
                const unsigned perByte = 8 / static_cast<unsigned>(depth);
                // At 2 bits, pixel 5 goes into byte 1 with shift 8 - 2 * (1 + 1) = 4, the second
                // pair from the top.
                const unsigned shift = 8 - static_cast<unsigned>(depth) * (x % perByte + 1);
                row[x / perByte] = static_cast<png_byte>(row[x / perByte] | value << shift);
            }
        }
    }

    const File file = OpenForWriting(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no handlers of its own given, libpng reports an error by jumping back here, where
    // setjmp then returns non-zero.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 6);
    // Rows filtered as packaged art's mostly are (four rows in five of the real-content tree's
    // PNGs: none, Sub or Up). libpng's own choice, Paeth and Average for grainy rows, costs the
    // decoder a fifth more a pixel.
    png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, width, height, depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colours > 0) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_byte transparent = 0;
        // One alpha value covers entry 0 alone; PNG treats palette entries beyond the tRNS list as
        // opaque.
        png_set_tRNS(png, info, &transparent, 1, nullptr);
    }
    std::vector<png_bytep> rowPointers(height);
    for (unsigned y = 0; y < height; ++y) {
        rowPointers[y] = &rows[rowBytes * y];
    }
    // libpng keeps these pointers rather than copying the pixels, so rows and rowPointers must
    // outlive png_write_png.
    png_set_rows(png, info, rowPointers.data());
    // No transform is asked for because the rows already have the file's bit packing and byte
    // order.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
}

void WriteJpeg(const fs::path& path, const sf::Image& image, int quality, bool progressive) {
    const unsigned width = image.getSize().x, height = image.getSize().y;
    std::vector<JSAMPLE> rgb(std::size_t{width} * height * 3);
    const std::uint8_t* pixels = image.getPixelsPtr();
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Alpha is dropped, not blended, so transparent pixels show whatever colour they
            // store.
            rgb[i * 3 + c] = pixels[i * 4 + c];
        }
    }
    const File file = OpenForWriting(path);
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);  // a fault exits the generator, naming itself
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file.get());
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; quality and progression come
    // after, or this call would reset them.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&jpeg);
    }
    jpeg_start_compress(&jpeg, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the row.
    while (jpeg.next_scanline < height) {
        JSAMPROW row = &rgb[std::size_t{jpeg.next_scanline} * width * 3];
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    // Finishing writes out the buffered data, so it has to happen before file closes at the end of
    // the function.
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
}
