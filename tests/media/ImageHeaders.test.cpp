// Image headers read before decoding, over small hand-made headers and over real files.
#include "media/ImageHeaders.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Fixtures.hpp"
#include "tests/support/HostileMedia.hpp"

namespace {

std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
std::string Le32(std::uint32_t value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}
std::string Be16(unsigned value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}
std::string Be32(std::uint32_t value) {
    return Be16(value >> 16) + Be16(value & 0xFFFF);
}
std::string Zeros(std::size_t count) {
    return std::string(count, '\0');
}

ImageHeader Read(const std::string& bytes) {
    std::istringstream in(bytes);
    return ReadImageHeader(in);
}

std::string Png(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           "\x08\x06" + Zeros(3) + Be32(0);
}

// Apple's chunk of its own before the header, as many times as count.
std::string AfterCgbi(const std::string& png, int count) {
    std::string chunks;
    for (int i = 0; i < count; ++i) {
        chunks += Be32(4) + "CgBI" + std::string("\x50\x00\x20\x06", 4) + Be32(0);
    }
    return png.substr(0, 8) + chunks + png.substr(8);
}

// SOI, a JFIF segment of 18 bytes, then a frame header of three components, luma sampled 2 x 2.
std::string Jpeg(char frame, unsigned width, unsigned height) {
    return std::string("\xFF\xD8\xFF\xE0", 4) + Be16(16) + "JFIF" + Zeros(10) + "\xFF" + frame +
           Be16(17) + "\x08" + Be16(height) + Be16(width) + "\x03" +
           std::string("\x01\x22\x00", 3) + std::string("\x02\x11\x01", 3) +
           std::string("\x03\x11\x01", 3);
}

std::string Bmp(std::int32_t width, std::int32_t height, unsigned bits, std::uint32_t compression) {
    return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) +
           Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(height)) +
           Le16(1) + Le16(bits) + Le32(compression) + Zeros(20);
}

std::string Tga(unsigned type, unsigned width, unsigned height, unsigned bits,
                unsigned mapLength = 0) {
    const bool mapped = type == 1 || type == 9;
    return std::string(1, '\0') + static_cast<char>(mapped ? 1 : 0) + static_cast<char>(type) +
           Le16(0) + Le16(mapLength) + static_cast<char>(mapped ? 24 : 0) + Le16(0) + Le16(0) +
           Le16(width) + Le16(height) + static_cast<char>(bits) + '\0';
}

// Three empty sections, then the compression word.
std::string Psd(unsigned channels, std::uint32_t width, std::uint32_t height, unsigned compression,
                std::uint32_t resources = 0) {
    return "8BPS" + Be16(1) + Zeros(6) + Be16(channels) + Be32(height) + Be32(width) + Be16(8) +
           Be16(3) + Be32(0) + Be32(resources) + Zeros(resources) + Be32(0) + Be16(compression);
}

// A logical screen without colour table, a comment extension, an image descriptor.
std::string Gif(unsigned width, unsigned height, unsigned frameWidth, unsigned frameHeight) {
    return "GIF89a" + Le16(width) + Le16(height) + Zeros(3) + "\x21\xFE" + "\x03" + "abc" +
           Zeros(1) + "," + Le16(0) + Le16(0) + Le16(frameWidth) + Le16(frameHeight) + Zeros(1) +
           "\x02";
}

std::string Pic(unsigned width, unsigned height) {
    return std::string("\x53\x80\xF6\x34", 4) + Zeros(84) + "PICT" + Be16(width) + Be16(height) +
           Zeros(8) + std::string("\x01\x08\x02\x80", 4) + std::string("\x00\x08\x02\x70", 4);
}

}  // namespace

TEST(ImageHeaders, ReadsWhatEachFormatClaimsAndTheLeastItNeeds) {
    const struct {
        const char* name;
        std::string bytes;
        std::string format;
        std::uint64_t width, height, leastSize;
    } cases[] = {
        // Deflate codes 258 bytes in two bits at best: 800,000 bytes of RGBA in 776, after the
        // signature, the header and the first data chunk's head.
        {"PNG", Png(20000, 10), "PNG", 20000, 10, 41 + 776},
        // The decoder skips any number of them, each of 16 bytes here.
        {"PNG after Apple's CgBI", AfterCgbi(Png(20000, 10), 1), "PNG", 20000, 10, 57 + 776},
        {"PNG after two CgBI chunks", AfterCgbi(Png(16384, 65536), 2), "PNG", 16384, 65536,
         73 + 4161791},
        // Luma 2048 x 2048 blocks, each chroma plane 1024 x 1024: a bit each, after the frame.
        {"JPEG baseline", Jpeg('\xC0', 16384, 16384), "JPEG", 16384, 16384, 39 + 786432},
        {"JPEG progressive", Jpeg('\xC2', 16, 16), "JPEG", 16, 16, 39 + 1},
        {"JPEG progressive, 2000 scans of 4 blocks", testing_support::JpegOfScans(16, 2000), "JPEG",
         16, 16, 84 + 1},
        {"JPEG lossless: no bound", Jpeg('\xC3', 16, 16), "JPEG", 16, 16, 0},
        // Past the bytes read at first: the reader seeks to the frame.
        {"JPEG after 10 KB of metadata",
         std::string("\xFF\xD8\xFF\xE1", 4) + Be16(10002) + Zeros(10000) +
             Jpeg('\xC2', 16, 16).substr(20),
         "JPEG", 16, 16, 10025 + 1},
        {"JPEG data before a frame", std::string("\xFF\xD8\xFF\xDA", 4) + Be16(8), "", 0, 0, 0},
        // Rows of 49152 bytes (24 bits a pixel, padded to 4).
        {"BMP", Bmp(16384, 16384, 24, 0), "BMP", 16384, 16384, 54 + 49152ull * 16384},
        {"BMP stored top first", Bmp(3, -2, 24, 0), "BMP", 3, 2, 54 + 12 * 2},
        {"BMP run-length: no bound", Bmp(64, 64, 8, 1), "BMP", 64, 64, 0},
        {"BMP unknown header size", "BM" + Zeros(12) + Le32(99) + Zeros(40), "", 0, 0, 0},
        {"TGA", Tga(2, 16384, 16384, 32), "TGA", 16384, 16384, 18 + 16384ull * 16384 * 4},
        // 79 packets of at most 128 pixels, each a count byte and a pixel.
        {"TGA run-length", Tga(10, 100, 100, 24), "TGA", 100, 100, 18 + 79 * 4},
        {"TGA colour-mapped", Tga(1, 10, 10, 8, 256), "TGA", 10, 10, 18 + 256 * 3 + 100},
        {"not a TGA: type 7", Tga(7, 10, 10, 32), "", 0, 0, 0},
        {"not a TGA: 12 bits", Tga(2, 10, 10, 12), "", 0, 0, 0},
        {"PSD raw", Psd(3, 16384, 16384, 0), "PSD", 16384, 16384, 40 + 3ull * 16384 * 16384},
        {"PSD run-length, after resources", Psd(4, 256, 10, 1, 100), "PSD", 256, 10,
         140 + 10 * 4 * 2 + 4 * 20 * 2},
        // A section that reaches past the end: the least encoding.
        {"PSD sections past the end", Psd(1, 1000, 1000, 0, 0).substr(0, 34) + Be32(1u << 30),
         "PSD", 1000, 1000, 34 + 4 + (1u << 30) + 2 + 1000 * 2 + 7813 * 2},
        // A bit per 4096 pixels of the screen, which the decoder fills, after the code size byte.
        {"GIF", Gif(16384, 16384, 16384, 16384), "GIF", 16384, 16384, 31 + 8192},
        {"GIF frame smaller than its screen", Gif(600, 400, 10, 10), "GIF", 600, 400, 31 + 8},
        {"GIF without an image", "GIF89a" + Le16(10) + Le16(10) + Zeros(3) + ";", "GIF", 10, 10,
         UINT64_MAX},
        {"PNM", "P6\n# a comment\n100 50\n255\n", "PNM", 100, 50, 26 + 15000},
        {"PNM grey, 16 bits", "P5 4 4 65535\n", "PNM", 4, 4, 13 + 32},
        {"PNM header cut", "P6\n100 ", "", 0, 0, 0},
        {"HDR", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 10 +X 1000\n", "HDR", 1000, 10,
         49 + 10 * (4 + 4 * 8 * 2)},
        {"HDR narrow: flat", "#?RGBE\n\n-Y 10 +X 4\n", "HDR", 4, 10, 19 + 160},
        {"PIC", Pic(300, 200), "PIC", 300, 200, 112 + 200 * 2},
        {"header cut short", Png(16, 16).substr(0, 20), "", 0, 0, 0},
        {"no image at all", "hello, world\n", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageHeader header = Read(c.bytes);
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.leastSize, c.leastSize);
        EXPECT_EQ(header.fileSize, c.bytes.size());
    }
    EXPECT_EQ(Read(testing_support::JpegOfScans(16, 2000)).scans, 2001u) << "the DC scan too";
    EXPECT_EQ(Read(Jpeg('\xC2', 16, 16)).scans, 0u);
    EXPECT_EQ(Read(Jpeg('\xC0', 16, 16)).scans, 0u) << "baseline: each scan costs its bytes";
}

TEST(ImageHeaders, RefusesWhatCannotBeATextureOrIsNotInTheFile) {
    const auto header = [](std::uint64_t width, std::uint64_t height, std::uint64_t least,
                           std::uint64_t size, std::uint64_t scans = 0) {
        ImageHeader h;
        h.format = "TGA";
        h.width = width;
        h.height = height;
        h.leastSize = least;
        h.fileSize = size;
        h.scans = scans;
        return h;
    };
    const struct {
        ImageHeader header;
        std::string refusal;  // a piece of it; empty: none
    } cases[] = {
        {header(16384, 16384, 100, 100), ""},
        {header(16385, 10, 0, 100), "16385 x 10 pixels, larger than the largest texture (16384"},
        {header(10, 16385, 0, 100), "larger than the largest texture"},
        // Far shorter than its pixels need: less than half. A file cut a little short is
        // decoded, its missing bytes read as zeros.
        {header(10, 10, 200, 100), ""},
        {header(10, 10, 201, 100),
         "its TGA header claims 10 x 10 pixels, which take at least 201 bytes; the file has 100"},
        {header(16384, 16384, UINT64_MAX - 1, UINT64_MAX / 2), ""},
        {header(64, 64, 0, 100, kMaxJpegScans), ""},
        {header(64, 64, 0, 100, kMaxJpegScans + 1),
         "header claims 64 x 64 pixels in 897 scans of one component, where 896 refine every bit"},
        {header(10, 10, UINT64_MAX, 100), "its TGA header claims 10 x 10 pixels, and no image"},
        {ImageHeader{"", 100000, 100000, UINT64_MAX, 1}, ""},  // not recognised: the decoder's
    };
    for (const auto& c : cases) {
        const std::string refusal = ImageRefusal(c.header, 16384);
        if (c.refusal.empty()) {
            EXPECT_EQ(refusal, "") << c.header.width << " x " << c.header.height;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
}

// The bounds are lower bounds: files the decoder's own encoder writes pass, down to the smallest
// and the most compressible.
TEST(ImageHeaders, RealFilesPassTheirOwnHeaders) {
    testing_support::TempDir dir;
    const struct {
        unsigned width, height;
    } sizes[] = {{1, 1}, {3, 2}, {64, 48}, {640, 1}, {1, 480}};
    for (const char* extension : {"png", "bmp", "tga", "jpg"}) {
        for (const auto& size : sizes) {
            const std::string path = (dir / ("image." + std::string(extension))).string();
            sf::Image image;
            image.create(size.width, size.height, sf::Color(10, 200, 30));
            ASSERT_TRUE(image.saveToFile(path));
            std::ifstream file(path, std::ios::binary);
            const ImageHeader header = ReadImageHeader(file);
            SCOPED_TRACE(std::string(extension) + " " + std::to_string(size.width) + " x " +
                         std::to_string(size.height));
            EXPECT_FALSE(header.format.empty());
            EXPECT_EQ(header.width, size.width);
            EXPECT_EQ(header.height, size.height);
            EXPECT_LE(header.leastSize, header.fileSize);
            const unsigned side = std::max(size.width, size.height);
            EXPECT_EQ(ImageFileRefusal(path, side), "");
            EXPECT_NE(ImageFileRefusal(path, side - 1), "") << "a smaller largest texture";
        }
    }
    // Made by other encoders, and SFML's decoder shows them: a BMP without its last row's
    // padding byte; a progressive JPEG of a usual number of scans.
    {
        const std::string path = (dir / "short.bmp").string();
        sf::Image image;
        image.create(101, 50, sf::Color::Red);
        ASSERT_TRUE(image.saveToFile(path));
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
        EXPECT_EQ(ImageFileRefusal(path, 16384), "");
        ASSERT_TRUE(image.loadFromFile(path));
        EXPECT_EQ(image.getSize(), sf::Vector2u(101, 50));
        testing_support::WriteFile(dir / "scans.jpg", testing_support::JpegOfScans(64, 40));
        EXPECT_EQ(ImageFileRefusal((dir / "scans.jpg").string(), 16384), "");
    }
    EXPECT_EQ(ImageFileRefusal((dir / "nowhere.png").string(), 16), "");
}
