// PNG files decoded by the game itself against SFML's own decoder: the same pixels, every form
// the format has, and what SFML fails on failing alike; data that inflates far past its pixels
// refused at the cost of what the header allows.
#include "media/PngDecoder.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/MediaFiles.hpp"
#include "media/ImageHeaders.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

Bytes Be32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
            static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

Bytes Chunk(const std::string& type, const Bytes& data, bool goodCrc = true) {
    const Bytes body = type + data;
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    if (!goodCrc) {
        crc ^= 0xDEADBEEFu;
    }
    return Be32(static_cast<std::uint32_t>(data.size())) + body + Be32(crc);
}

// Deterministic noise.
struct Noise {
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// One PNG, written here so that every form and every fault can be made.
struct PngForm {
    std::string name;
    std::uint32_t width = 16, height = 9;
    unsigned depth = 8, color = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    unsigned paletteSize = 0;  // colour type 3: this many colours; indices stay below
    Bytes transparency;        // the tRNS chunk's data, if any
    std::size_t idatSize = 0;  // split the data into chunks of this many bytes; 0: one
    std::size_t extra = 0;     // zero bytes inflated past the pixels
    bool badCrcs = false;      // every checksum wrong, as the decoder never looks
    bool headerless = false;   // Apple's CgBI: raw deflate
    int filter = -1;           // every row's filter; -1: each row the next of 0..4
    bool ancillary = false;    // a text chunk between the data chunks
};

unsigned Channels(unsigned color) {
    return color == 2 ? 3 : color == 4 ? 2 : color == 6 ? 4 : 1;
}

// The filtered rows of the pixels of one pass of width x height.
Bytes Rows(const PngForm& s, std::uint32_t width, std::uint32_t height, Noise& noise, int& filter) {
    const std::size_t bits = std::size_t{Channels(s.color)} * s.depth;
    const std::size_t rowBytes = (bits * width + 7) / 8;
    const std::size_t step = std::max<std::size_t>(1, bits / 8);
    Bytes out;
    Bytes prior(rowBytes, '\0');
    for (std::uint32_t y = 0; y < height; ++y) {
        Bytes row(rowBytes, '\0');
        for (std::size_t i = 0; i < std::size_t{width} * Channels(s.color); ++i) {
            const std::uint32_t limit =
                s.color == 3 ? s.paletteSize : (s.depth == 16 ? 65536u : 1u << s.depth);
            // Runs of a value now and then, so that transparent keys and filters meet repeats.
            const std::uint32_t value = noise.Next() % 4 == 0 ? 0 : noise.Next() % limit;
            if (s.depth == 16) {
                row[i * 2] = static_cast<char>(value >> 8);
                row[i * 2 + 1] = static_cast<char>(value & 0xFF);
            } else if (s.depth == 8) {
                row[i] = static_cast<char>(value);
            } else {
                const std::size_t bit = i * s.depth;
                row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) |
                                                 value << (8 - s.depth - bit % 8));
            }
        }
        const int f = s.filter >= 0 ? s.filter : filter++ % 5;
        Bytes coded(rowBytes, '\0');
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int x = static_cast<unsigned char>(row[i]);
            const int a = i >= step ? static_cast<unsigned char>(row[i - step]) : 0;
            const int b = static_cast<unsigned char>(prior[i]);
            const int c = i >= step ? static_cast<unsigned char>(prior[i - step]) : 0;
            int predicted = 0;
            if (f == 1) {
                predicted = a;
            } else if (f == 2) {
                predicted = b;
            } else if (f == 3) {
                predicted = (a + b) / 2;
            } else if (f == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            coded[i] = static_cast<char>(x - predicted);
        }
        out += static_cast<char>(f);
        out += coded;
        prior = row;
    }
    return out;
}

Bytes Deflate(const Bytes& raw, bool headerless, int level = 6) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, headerless ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes RawData(const PngForm& s) {
    Noise noise{0x9E3779B9u ^ s.width * 131u ^ s.height * 7u ^ s.color ^ s.depth << 4};
    int filter = 0;
    Bytes raw;
    if (!s.interlaced) {
        raw = Rows(s, s.width, s.height, noise, filter);
    } else {
        const std::uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
        const std::uint32_t dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            const std::uint32_t w = s.width > x0[p] ? (s.width - x0[p] + dx[p] - 1) / dx[p] : 0;
            const std::uint32_t h = s.height > y0[p] ? (s.height - y0[p] + dy[p] - 1) / dy[p] : 0;
            if (w != 0 && h != 0) {
                raw += Rows(s, w, h, noise, filter);
            }
        }
    }
    return raw + Bytes(s.extra, '\0');
}

Bytes Png(const PngForm& s, const Bytes& data) {
    Bytes png = "\x89PNG\r\n\x1A\n";
    if (s.headerless) {
        png += Chunk("CgBI", Bytes("\x50\x00\x20\x06", 4), !s.badCrcs);
    }
    png += Chunk("IHDR",
                 Be32(s.width) + Be32(s.height) + static_cast<char>(s.depth) +
                     static_cast<char>(s.color) + Bytes(2, '\0') +
                     static_cast<char>(s.interlaced ? 1 : 0),
                 !s.badCrcs);
    if (s.paletteSize > 0) {
        Bytes palette;
        Noise noise{s.paletteSize * 2654435761u};
        for (unsigned i = 0; i < s.paletteSize * 3; ++i) {
            palette += static_cast<char>(noise.Next());
        }
        png += Chunk("PLTE", palette, !s.badCrcs);
    }
    if (!s.transparency.empty()) {
        png += Chunk("tRNS", s.transparency, !s.badCrcs);
    }
    const std::size_t size = s.idatSize == 0 ? std::max<std::size_t>(1, data.size()) : s.idatSize;
    for (std::size_t at = 0; at < data.size(); at += size) {
        png += Chunk("IDAT", data.substr(at, size), !s.badCrcs);
        if (s.ancillary && at == 0) {
            png += Chunk("tEXt", Bytes("Comment\0made here", 17), !s.badCrcs);
        }
    }
    return png + Chunk("IEND", "", !s.badCrcs);
}

Bytes Png(const PngForm& s) {
    return Png(s, Deflate(RawData(s), s.headerless));
}

// Deflate data written bit by bit, for codes zlib's encoder never makes.
class DeflateBits {
public:
    void Put(std::uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            byte_ |= ((value >> i) & 1u) << filled_;
            if (++filled_ == 8) {
                bytes_ += static_cast<char>(byte_);
                byte_ = 0;
                filled_ = 0;
            }
        }
    }
    // A Huffman code, its first bit first.
    void Code(std::pair<std::uint32_t, unsigned> code) {
        for (unsigned i = code.second; i-- > 0;) {
            Put(code.first >> i, 1);
        }
    }
    void Literal(unsigned symbol) {  // in the fixed code
        if (symbol < 144) {
            Code({0x30 + symbol, 8});
        } else if (symbol < 256) {
            Code({0x190 + symbol - 144, 9});
        } else if (symbol < 280) {
            Code({symbol - 256, 7});
        } else {
            Code({0xC0 + symbol - 280, 8});
        }
    }
    Bytes Take() {
        if (filled_ != 0) {
            Put(0, 8 - filled_);
        }
        return std::move(bytes_);
    }

private:
    Bytes bytes_;
    unsigned byte_ = 0, filled_ = 0;
};

// The canonical codes of the format for the given lengths.
std::vector<std::pair<std::uint32_t, unsigned>> Canonical(const std::vector<unsigned>& lengths) {
    unsigned counts[16] = {}, next[16] = {};
    for (unsigned length : lengths) {
        counts[length] += length != 0 ? 1 : 0;
    }
    for (unsigned length = 1, code = 0; length < 16; ++length) {
        code = (code + counts[length - 1]) << 1;
        next[length] = code;
    }
    std::vector<std::pair<std::uint32_t, unsigned>> codes;
    for (unsigned length : lengths) {
        codes.emplace_back(length != 0 ? next[length]++ : 0, length);
    }
    return codes;
}

// A zlib stream of one final block of data as literals, in a literal/length code of the given
// lengths (257 to 288 of them, 256 among them) and one distance code of a bit, then repeats
// times the last byte 258 times more (symbol 285).
Bytes DynamicZlib(const std::vector<unsigned>& literalLengths, const Bytes& data,
                  std::uint32_t repeats = 0) {
    DeflateBits bits;
    bits.Put(1, 1);
    bits.Put(2, 2);
    bits.Put(static_cast<std::uint32_t>(literalLengths.size() - 257), 5);
    bits.Put(0, 5);
    // The code of the code lengths: 0, 1, 8 and 9, two bits each; 18 of 19 lengths given.
    const unsigned order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    std::vector<unsigned> lengthLengths(19, 0);
    lengthLengths[0] = lengthLengths[1] = lengthLengths[8] = lengthLengths[9] = 2;
    bits.Put(18 - 4, 4);
    for (unsigned symbol : order) {
        bits.Put(lengthLengths[symbol], 3);
    }
    const auto lengthCodes = Canonical(lengthLengths);
    for (unsigned length : literalLengths) {
        bits.Code(lengthCodes[length]);
    }
    bits.Code(lengthCodes[1]);  // the distance code
    const auto codes = Canonical(literalLengths);
    for (char byte : data) {
        bits.Code(codes[static_cast<unsigned char>(byte)]);
    }
    for (std::uint32_t i = 0; i < repeats; ++i) {
        bits.Code(codes[285]);
        bits.Code({0, 1});
    }
    bits.Code(codes[256]);
    const auto adler = static_cast<std::uint32_t>(
        adler32(1, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    return "\x78\x9C" + bits.Take() + Be32(adler);
}

// A zlib stream of data as literals in a final fixed-code block, then the given symbols.
Bytes FixedZlibThen(const Bytes& data, std::initializer_list<unsigned> then) {
    DeflateBits bits;
    bits.Put(1, 1);
    bits.Put(1, 2);
    for (char byte : data) {
        bits.Literal(static_cast<unsigned char>(byte));
    }
    for (unsigned symbol : then) {
        bits.Literal(symbol);
    }
    return "\x78\x9C" + bits.Take() + Be32(0);
}

// SFML's own decoding of the file, and what it said.
struct Sfml {
    bool ok = false;
    sf::Image image;
    std::string said;
};

Sfml DecodedBySfml(const std::string& path) {
    Sfml result;
    std::ostringstream said;
    std::streambuf* const previous = sf::err().rdbuf(said.rdbuf());
    result.ok = result.image.loadFromFile(path);
    sf::err().rdbuf(previous);
    result.said = said.str();
    return result;
}

void ExpectSamePixels(const DecodedImage& ours, const Sfml& sfml) {
    ASSERT_TRUE(sfml.ok) << sfml.said;
    ASSERT_FALSE(ours.failure) << ours.failure->detail;
    ASSERT_EQ(ours.size, sfml.image.getSize());
    const std::size_t bytes = std::size_t{ours.size.x} * ours.size.y * 4;
    const std::uint8_t* mine = ours.Pixels();
    const std::uint8_t* theirs = sfml.image.getPixelsPtr();
    for (std::size_t i = 0; i < bytes; ++i) {
        if (mine[i] != theirs[i]) {
            FAIL() << "first difference at pixel " << i / 4 << " channel " << i % 4 << ": "
                   << int{mine[i]} << " against SFML's " << int{theirs[i]};
        }
    }
}

// The check a shell runs before its own decoder (CheckPng) judges the file as the decode does.
void ExpectCheckedAsDecoded(const Bytes& png) {
    const PngDecode decoded = DecodePng(png);
    const PngDecode checked = CheckPng(png);
    EXPECT_EQ(checked.outcome, decoded.outcome);
    EXPECT_EQ(checked.reason, decoded.reason);
    EXPECT_EQ(checked.pixels, nullptr);
}

class PngDecoderTest : public ::testing::Test {
protected:
    std::string Write(const Bytes& bytes) {
        const std::string path = (dir_ / ("image" + std::to_string(count_++) + ".png")).string();
        testing_support::WriteFile(path, bytes);
        return path;
    }

    testing_support::TempDir dir_;
    int count_ = 0;
};

std::vector<PngForm> EveryForm() {
    std::vector<PngForm> shapes;
    const struct {
        unsigned color;
        std::vector<unsigned> depths;
    } forms[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& form : forms) {
        for (unsigned depth : form.depths) {
            for (bool interlaced : {false, true}) {
                // Sizes that leave Adam7 passes empty, rows of part bytes, and more.
                for (const auto& [w, h] : {std::pair{1u, 1u}, {3u, 5u}, {37u, 23u}}) {
                    PngForm s;
                    s.name = "colour " + std::to_string(form.color) + ", " + std::to_string(depth) +
                             " bits, " + std::to_string(w) + " x " + std::to_string(h) +
                             (interlaced ? ", interlaced" : "");
                    s.color = form.color;
                    s.depth = depth;
                    s.width = w;
                    s.height = h;
                    s.interlaced = interlaced;
                    if (form.color == 3) {
                        s.paletteSize = std::min(1u << depth, 200u);
                    }
                    shapes.push_back(s);
                }
            }
        }
    }
    return shapes;
}

}  // namespace

TEST_F(PngDecoderTest, EveryFormDecodesToSfmlsPixels) {
    std::vector<PngForm> shapes = EveryForm();
    auto add = [&shapes](const std::string& name, auto change) {
        PngForm s;
        s.name = name;
        s.width = 29;
        s.height = 17;
        change(s);
        shapes.push_back(s);
    };
    for (int filter = 0; filter < 5; ++filter) {
        add("RGBA, every row filter " + std::to_string(filter),
            [filter](PngForm& s) { s.filter = filter; });
        add("RGB 16 bits, every row filter " + std::to_string(filter), [filter](PngForm& s) {
            s.color = 2;
            s.depth = 16;
            s.filter = filter;
        });
    }
    // A transparent colour: grey at each depth (its key scaled as the samples are, and one out
    // of range), RGB at 8 and 16 bits (the key's high byte ignored at 8).
    for (unsigned depth : {1u, 2u, 4u, 8u, 16u}) {
        add("grey, " + std::to_string(depth) + " bits, a transparent grey", [depth](PngForm& s) {
            s.color = 0;
            s.depth = depth;
            s.transparency = Bytes(1, '\0') + static_cast<char>(depth == 16 ? 0 : 1);
        });
    }
    add("grey, 2 bits, a transparent grey out of range", [](PngForm& s) {
        s.color = 0;
        s.depth = 2;
        s.transparency = Bytes("\x00\x07", 2);
    });
    add("RGB, a transparent colour with a high byte", [](PngForm& s) {
        s.color = 2;
        s.transparency = Bytes("\x01\x00\x00\x00\x00\x00", 6);
    });
    add("RGB, 16 bits, a transparent colour", [](PngForm& s) {
        s.color = 2;
        s.depth = 16;
        s.transparency = Bytes(6, '\0');
    });
    add("palette, alpha for some colours", [](PngForm& s) {
        s.color = 3;
        s.paletteSize = 100;
        s.transparency = Bytes("\x00\x40\x80\xC0\xFF\x10", 6);
    });
    add("palette of 4 bits, one colour of alpha", [](PngForm& s) {
        s.color = 3;
        s.depth = 4;
        s.paletteSize = 16;
        s.transparency = Bytes(1, '\0');
    });
    add("data in chunks of 7 bytes", [](PngForm& s) { s.idatSize = 7; });
    add("data in chunks of 1 byte, interlaced", [](PngForm& s) {
        s.idatSize = 1;
        s.interlaced = true;
    });
    add("every checksum wrong", [](PngForm& s) { s.badCrcs = true; });
    add("a text chunk among the data chunks", [](PngForm& s) {
        s.ancillary = true;
        s.idatSize = 50;
    });
    add("Apple's CgBI, raw deflate", [](PngForm& s) { s.headerless = true; });
    // Some encoders pad the data; the decoder drops what follows the pixels.
    add("a row's worth of zeros after the pixels", [](PngForm& s) { s.extra = 29 * 4 + 1; });
    add("64 KiB of zeros after the pixels, interlaced", [](PngForm& s) {
        s.extra = 64 << 10;
        s.interlaced = true;
    });
    add("large, interlaced", [](PngForm& s) {
        s.width = 1031;
        s.height = 517;
        s.interlaced = true;
    });
    for (const PngForm& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const Bytes png = Png(shape);
        EXPECT_EQ(DecodePng(png).outcome, PngDecode::Outcome::kDecoded) << "not left to SFML";
        ExpectCheckedAsDecoded(png);
        // What is decoded here is judged first by its header: the same size, read by the reader.
        std::istringstream in(png);
        const ImageHeader header = ReadImageHeader(in);
        EXPECT_EQ(header.format, "PNG");
        EXPECT_EQ(header.width, shape.width);
        EXPECT_EQ(header.height, shape.height);
        const std::string path = Write(png);
        const DecodedImage ours = DecodeImageFile(path, 16384);
        const Sfml sfml = DecodedBySfml(path);
        if (shape.headerless && !sfml.ok) {
            // SFML 2.6's decoder reads past the end of a raw deflate stream, which has no
            // checksum after it, and fails on about a third of them; 2.5's decodes them all, as
            // the game does.
            EXPECT_FALSE(ours.failure);
            continue;
        }
        ExpectSamePixels(ours, sfml);
    }
}

// Files SFML fails on fail alike, with SFML's own words: left to it where it fails as cheaply.
TEST_F(PngDecoderTest, WhatSfmlRefusesFailsInItsOwnWords) {
    PngForm good;
    good.width = 20;
    good.height = 10;
    const Bytes png = Png(good);
    const Bytes header = png.substr(0, 33);
    const std::size_t iend = png.size() - 12;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut in half", png.substr(0, png.size() / 2)},
        {"no end chunk", png.substr(0, iend)},
        {"no data chunk", header + Chunk("IEND", "")},
        {"an unknown critical chunk", header + Chunk("ABCD", "x") + png.substr(33)},
        {"a second header", header + png.substr(8)},
        {"palette without a PLTE",
         [] {
             PngForm s;
             s.color = 3;
             s.paletteSize = 0;
             s.depth = 8;
             return Png(s, Deflate(Bytes(10 * 17, '\0'), false));
         }()},
        {"tRNS after the data",
         png.substr(0, iend) + Chunk("tRNS", Bytes(2, '\0')) + Chunk("IEND", "")},
        {"a bad zlib header",
         header + Chunk("IDAT", "\x78\x00" + Bytes(50, '\0')) + Chunk("IEND", "")},
        {"fewer rows than the header claims",
         [] {
             PngForm s;
             s.width = 20;
             s.height = 10;
             Bytes raw = RawData(s);
             raw.resize(raw.size() / 2);
             return Png(s, Deflate(raw, false));
         }()},
        {"a filter the format has not",
         [] {
             PngForm s;
             s.width = 20;
             s.height = 10;
             Bytes raw = RawData(s);
             raw[0] = 5;
             return Png(s, Deflate(raw, false));
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCheckedAsDecoded(c.bytes);
        const std::string path = Write(c.bytes);
        const Sfml sfml = DecodedBySfml(path);
        ASSERT_FALSE(sfml.ok);
        const DecodedImage ours = DecodeImageFile(path, 16384);
        ASSERT_TRUE(ours.failure);
        EXPECT_EQ(ours.failure->kind, LoadFailure::Kind::kUnreadable);
        EXPECT_EQ(FailureLine(AssetKind::kImage, path, *ours.failure), sfml.said);
    }
}

// Refused in words of their own, before SFML's decoder is handed what could cost it without end.
TEST_F(PngDecoderTest, DataPastItsPixelsOrBrokenIsRefusedAtTheCostOfTheHeader) {
    PngForm one;
    one.width = 1;
    one.height = 1;
    // 5 bytes of pixels, then 64 MiB of zeros in a file of 280 KB.
    Bytes zeros = RawData(one);
    zeros.resize(64u << 20, '\0');
    const Bytes bomb = Png(one, Deflate(zeros, false, Z_BEST_SPEED));
    PngForm wide;
    wide.width = 1000;
    wide.height = 100;
    const Bytes raw = RawData(wide);
    Bytes cut = Deflate(raw, false);
    cut.resize(cut.size() / 2);
    // A stored block whose length and its complement disagree, after the first rows.
    Bytes corrupt;
    {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
        Bytes out(deflateBound(&z, 20000), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
        z.avail_in = 20000;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FULL_FLUSH);  // ends on a byte boundary
        out.resize(z.total_out);
        deflateEnd(&z);
        corrupt = out + Bytes("\x00\x05\x00\x05\x00", 5) + Bytes(raw.size(), '\0');
    }
    PngForm badDepth;
    badDepth.color = 2;
    badDepth.depth = 4;
    const struct {
        const char* name;
        Bytes bytes;
        std::string says;
    } cases[] = {
        {"1 x 1 inflating to 256 MiB", bomb,
         "its PNG header claims 1 x 1 pixels, whose image data takes 5 bytes; the file's "
         "inflates to more than 16777221"},
        {"Apple's CgBI, inflating to 64 MiB",
         [&zeros] {
             PngForm apple;
             apple.width = 1;
             apple.height = 1;
             apple.headerless = true;
             return Png(apple, Deflate(zeros, true, Z_BEST_SPEED));
         }(),
         "its PNG header claims 1 x 1 pixels, whose image data takes 5 bytes"},
        {"16 MiB past its pixels and a byte more",
         Png(wide, Deflate(raw + Bytes((16u << 20) + 1, '\0'), false)),
         "its PNG header claims 1000 x 100 pixels, whose image data takes 400100 bytes; the "
         "file's inflates to more than 17177316"},
        // Read as the decoder reads it, up to where it passes what the header allows.
        {"an incomplete code, inflating to 64 MiB",
         [] {
             PngForm apple;
             apple.width = 1;
             apple.height = 1;
             std::vector<unsigned> lengths(286, 9);
             std::fill(lengths.begin() + 257, lengths.begin() + 285, 0u);
             return Png(apple, DynamicZlib(lengths, RawData(apple), (64u << 20) / 258));
         }(),
         "its PNG header claims 1 x 1 pixels, whose image data takes 5 bytes; the file's "
         "inflates to more than 16777221"},
        {"data cut short within its chunk", Png(wide, cut), "its PNG image data ends before"},
        {"data corrupt", Png(wide, corrupt),
         "its PNG image data is corrupt (invalid stored block lengths)"},
        {"RGB at 4 bits", Png(badDepth, Deflate(Bytes(16 * 9 + 9, '\0'), false)),
         "its PNG header gives colour type 2 at 4 bits, which the format does not have"},
        {"a chunk longer than the format allows",
         Png(wide).substr(0, 33) + Be32(0x90000000u) + "tEXt" + Png(wide).substr(33),
         "its PNG chunk lengths are out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCheckedAsDecoded(c.bytes);
        const std::string path = Write(c.bytes);
        const auto start = std::chrono::steady_clock::now();
        const DecodedImage ours = DecodeImageFile(path, 16384);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(ours.failure);
        EXPECT_EQ(ours.failure->kind, LoadFailure::Kind::kRefused);
        EXPECT_NE(ours.failure->detail.find(c.says), std::string::npos) << ours.failure->detail;
        EXPECT_LT(took.count(), 0.5) << "seconds";
    }
}

// Files SFML's decoder shows though zlib refuses their data: codes it takes and zlib does not,
// a fault after every pixel, data far past the pixels. Shown with the pixels they hold, as SFML
// shows the same pixels deflated plainly (SFML 2.5 shows these files themselves so; 2.6 refuses
// the two with a fault after every pixel); handed to it only where all of the data inflates to
// what the header allows.
TEST_F(PngDecoderTest, WhatSfmlShowsDespiteZlibIsShown) {
    PngForm s;
    s.width = 20;
    s.height = 10;
    const Bytes raw = RawData(s);
    std::vector<unsigned> incomplete(257, 9);  // 257 codes of 9 bits, of 512
    std::vector<unsigned> all(288, 8);         // 224 of 8 bits and 64 of 9: complete
    std::fill(all.begin() + 224, all.end(), 9u);
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"an incomplete literal/length code", DynamicZlib(incomplete, raw)},
        {"288 literal/length codes declared", DynamicZlib(all, raw)},
        // Symbols the format has not: length 286, then length 3 at distance code 30.
        {"after every pixel, a length symbol of 286", FixedZlibThen(raw, {286, 256})},
        {"after every pixel, a distance code of 30",
         [&raw] {
             DeflateBits bits;
             bits.Put(1, 1);
             bits.Put(1, 2);
             for (char byte : raw) {
                 bits.Literal(static_cast<unsigned char>(byte));
             }
             bits.Literal(257);
             bits.Code({30, 5});
             bits.Literal(256);
             return "\x78\x9C" + bits.Take() + Be32(0);
         }()},
        {"1 MiB of zeros after the pixels", Deflate(raw + Bytes(1u << 20, '\0'), false)},
    };
    const Sfml plain = DecodedBySfml(Write(Png(s, Deflate(raw, false))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCheckedAsDecoded(Png(s, c.data));
        const std::string path = Write(Png(s, c.data));
        const auto start = std::chrono::steady_clock::now();
        const DecodedImage ours = DecodeImageFile(path, 16384);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        ExpectSamePixels(ours, plain);
        EXPECT_LT(took.count(), 0.5) << "seconds";
    }
}
