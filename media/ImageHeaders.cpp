#include "media/ImageHeaders.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <limits>

#include "media/HeaderBytes.hpp"

// The rules below follow what the decoder (stb_image, inside SFML) reads: which formats it tries,
// in which order, and how few bytes can carry a row of pixels in each. A bound is only given where
// the format makes it certain; a file that meets it goes to the decoder as any other does.

namespace {

constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

ImageHeader Recognised(const char* format, std::uint64_t width, std::uint64_t height,
                       std::uint64_t leastSize) {
    ImageHeader header;
    header.format = format;
    header.width = width;
    header.height = height;
    header.leastSize = leastSize;
    return header;
}

// Deflate codes at most 258 bytes in a length and a distance code of a bit each: no file can
// hold a PNG's pixels in fewer than an 1032nd of their bytes, after its signature, header and
// first chunk's head.
// Apple's files put a chunk of their own (CgBI) before the header, and the decoder skips as many
// of them as come: the header is wherever the first other chunk starts.
ImageHeader ReadPng(HeaderBytes& bytes) {
    std::uint64_t at = 8;
    while (bytes.Is(at + 4, "CgBI")) {
        at += 12 + std::uint64_t{bytes.Be32(at)};
    }
    const std::uint64_t width = bytes.Be32(at + 8), height = bytes.Be32(at + 12);
    const unsigned depth = bytes.U8(at + 16), color = bytes.U8(at + 17);
    if (!bytes.Is(at + 4, "IHDR") || !bytes.Whole()) {
        return {};
    }
    const unsigned samples = color == 2 ? 3 : color == 4 ? 2 : color == 6 ? 4 : 1;
    const std::uint64_t bits = SaturatingMul(SaturatingMul(width, height), samples * depth);
    return Recognised("PNG", width, height, at + 25 + 8 + CeilDiv(CeilDiv(bits, 8), 1032));
}

// The most scans that any one of the components (by id) takes part in, over the markers of jpeg
// from `at` on: each scan's head, then its entropy-coded data up to the next marker (a 0xFF byte
// followed by neither a stuffed 0 nor a restart marker).
std::uint64_t CountScans(const std::string& jpeg, std::size_t at, const std::uint8_t* ids,
                         unsigned components) {
    auto byte = [&jpeg](std::size_t i) {
        return i < jpeg.size() ? static_cast<std::uint8_t>(jpeg[i]) : std::uint8_t{0};
    };
    std::uint64_t counts[4] = {};
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        while (at < jpeg.size() && byte(at) == 0xFF) {
            ++at;
        }
        const std::uint8_t marker = byte(at++);
        if (marker == 0xD9) {
            break;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(byte(at)) << 8 | byte(at + 1);
        if (marker != 0xDA) {
            at += length;
            continue;
        }
        for (unsigned i = 0; i < byte(at + 2) && i < 4; ++i) {
            for (unsigned c = 0; c < components; ++c) {
                counts[c] += ids[c] == byte(at + 3 + 2 * i) ? 1u : 0u;
            }
        }
        for (at += length; at + 1 < jpeg.size(); ++at) {
            at = jpeg.find('\xFF', at);
            if (at == std::string::npos || at + 1 >= jpeg.size()) {
                return *std::max_element(counts, counts + 4);
            }
            const std::uint8_t next = byte(at + 1);
            if (next != 0 && next != 0xFF && (next < 0xD0 || next > 0xD7)) {
                break;
            }
        }
    }
    return *std::max_element(counts, counts + 4);
}

// Every 8 x 8 block of every component takes at least one bit of Huffman code (a progressive
// file's first DC scan; a baseline block takes two). Arithmetic-coded files are not decoded.
ImageHeader ReadJpeg(HeaderBytes& bytes) {
    std::uint64_t at = 2;
    for (int segment = 0; segment < 10000 && at + 4 <= bytes.size(); ++segment) {
        if (bytes.U8(at) != 0xFF) {
            return {};
        }
        while (at < bytes.size() && bytes.U8(at) == 0xFF) {
            ++at;  // fill bytes
        }
        const std::uint8_t marker = bytes.U8(at);
        ++at;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue;  // no length
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return {};  // the image ends or its data starts before a frame header
        }
        const std::uint16_t length = bytes.Be16(at);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            at += length;
            continue;
        }
        const std::uint64_t height = bytes.Be16(at + 3), width = bytes.Be16(at + 5);
        const unsigned components = bytes.U8(at + 7);
        if (!bytes.Whole() || width == 0 || height == 0 || components == 0) {
            return {};
        }
        if (marker > 0xC2) {
            return Recognised("JPEG", width, height, 0);
        }
        std::uint64_t scans = 0;
        if (marker == 0xC2) {
            // Its scans follow: read whole, at the cost of reading the file.
            std::uint8_t ids[4] = {};
            for (unsigned c = 0; c < components && c < 4; ++c) {
                ids[c] = bytes.U8(at + 8 + 3 * c);
            }
            const std::string jpeg = bytes.At(0, static_cast<std::size_t>(bytes.size()));
            scans = CountScans(jpeg, static_cast<std::size_t>(at + length), ids,
                               std::min(components, 4u));
        }
        unsigned hMax = 1, vMax = 1;
        for (unsigned c = 0; c < components; ++c) {
            const std::uint8_t sampling = bytes.U8(at + 9 + 3 * c);
            hMax = std::max(hMax, static_cast<unsigned>(sampling) >> 4u);
            vMax = std::max(vMax, static_cast<unsigned>(sampling) & 15u);
        }
        std::uint64_t blocks = 0;
        for (unsigned c = 0; c < components; ++c) {
            const std::uint8_t sampling = bytes.U8(at + 9 + 3 * c);
            const std::uint64_t w = CeilDiv(width * (static_cast<unsigned>(sampling) >> 4u), hMax);
            const std::uint64_t h = CeilDiv(height * (static_cast<unsigned>(sampling) & 15u), vMax);
            blocks += CeilDiv(w, 8) * CeilDiv(h, 8);
        }
        if (!bytes.Whole()) {
            return {};
        }
        ImageHeader header = Recognised("JPEG", width, height, at + length + CeilDiv(blocks, 8));
        header.scans = scans;
        return header;
    }
    return {};
}

// Uncompressed rows, each padded to four bytes. Run-length encoded files are not decoded.
ImageHeader ReadBmp(HeaderBytes& bytes) {
    const std::uint32_t headerSize = bytes.Le32(14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {
        width = bytes.Le16(18);
        height = bytes.Le16(20);
        bits = bytes.Le16(24);
    } else if (headerSize == 40 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        width = static_cast<std::int32_t>(bytes.Le32(18));
        height = static_cast<std::int32_t>(bytes.Le32(22));
        bits = bytes.Le16(28);
        compression = bytes.Le32(30);
    } else {
        return {};
    }
    height = height < 0 ? -height : height;  // negative: rows stored top first
    if (!bytes.Whole() || width <= 0 || height == 0) {
        return {};
    }
    const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    std::uint64_t least = 0;
    if ((compression == 0 || compression == 3) && bits != 0 && bits <= 32) {
        const std::uint64_t rowBytes = CeilDiv(w * bits, 32) * 4;
        least = SaturatingAdd(14 + headerSize, SaturatingMul(rowBytes, h));
    }
    return Recognised("BMP", w, h, least);
}

// Channel planes one after the other, raw or run-length encoded (at most 128 bytes from a
// two-byte run); the decoder reads the first four planes. The sections before the pixels have
// lengths of their own: when one reaches past the end, the least encoding is assumed, since the
// decoder then reads zeros for everything.
ImageHeader ReadPsd(HeaderBytes& bytes) {
    const std::uint64_t channels = bytes.Be16(12);
    const std::uint64_t height = bytes.Be32(14), width = bytes.Be32(18);
    const std::uint64_t depth = bytes.Be16(22);
    if (!bytes.Whole() || bytes.Be16(4) != 1 || channels == 0 || width == 0 || height == 0 ||
        (depth != 8 && depth != 16)) {
        return {};
    }
    std::uint64_t at = 26;
    for (int section = 0; section < 3; ++section) {
        at = SaturatingAdd(at + 4, bytes.Be32(at));
    }
    const std::uint64_t pixels = SaturatingMul(width, height);
    const std::uint64_t planes = std::min<std::uint64_t>(channels, 4);
    const std::uint64_t rle = SaturatingAdd(SaturatingMul(height, channels * 2),
                                            SaturatingMul(planes, CeilDiv(pixels, 128) * 2));
    const std::uint16_t compression = bytes.Be16(at);
    const std::uint64_t raw = SaturatingMul(SaturatingMul(planes, pixels), depth / 8);
    const std::uint64_t data = bytes.Whole() && compression == 0 ? raw : rle;
    return Recognised("PSD", width, height, SaturatingAdd(at + 2, data));
}

// LZW codes: every code stands for at most 4096 pixels, and takes at least one bit. The decoder
// makes the whole logical screen and fills it, then decodes the first image into it: the bound
// is the screen's, for the image may be a single pixel of it.
ImageHeader ReadGif(HeaderBytes& bytes) {
    const std::uint64_t width = bytes.Le16(6), height = bytes.Le16(8);
    const std::uint8_t flags = bytes.U8(10);
    std::uint64_t at = 13 + ((flags & 0x80) != 0 ? 3u << ((flags & 7u) + 1u) : 0u);
    if (!bytes.Whole() || width == 0 || height == 0) {
        return {};
    }
    while (at < bytes.size()) {
        const std::uint8_t block = bytes.U8(at);
        if (block == 0x21) {  // an extension: a label, then sub-blocks up to an empty one
            at += 2;
            for (std::uint8_t length = bytes.U8(at); length != 0 && bytes.Whole();
                 length = bytes.U8(at)) {
                at += 1u + length;
            }
            at += 1;
        } else if (block == 0x2C) {
            const std::uint8_t frameFlags = bytes.U8(at + 9);
            at += 10 + ((frameFlags & 0x80) != 0 ? 3u << ((frameFlags & 7u) + 1u) : 0u);
            const std::uint64_t data = at + 1;  // after the code size
            return Recognised("GIF", width, height, data + CeilDiv(width * height, 4096 * 8));
        } else {
            break;
        }
    }
    // No image in the file: the decoder fails, but only after making the logical screen.
    return Recognised("GIF", width, height, kUnbounded);
}

// Binary portable pixmaps: a text header, then raw samples.
ImageHeader ReadPnm(HeaderBytes& bytes) {
    const std::string text = bytes.At(0, 4096);
    const std::uint64_t channels = text[1] == '5' ? 1 : 3;
    std::size_t at = 2;
    std::uint64_t values[3] = {0, 0, 0};
    for (std::uint64_t& value : values) {
        while (at < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[at])) != 0 || text[at] == '#')) {
            if (text[at] == '#') {
                at = text.find('\n', at);
                at = at == std::string::npos ? text.size() : at;
            } else {
                ++at;
            }
        }
        const std::size_t digits = at;
        for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
            value =
                SaturatingAdd(SaturatingMul(value, 10), static_cast<std::uint64_t>(text[at] - '0'));
        }
        if (at == digits || at == text.size()) {
            return {};
        }
    }
    if (values[0] == 0 || values[1] == 0 || values[2] == 0) {
        return {};
    }
    const std::uint64_t sampleBytes = values[2] > 255 ? 2 : 1;
    const std::uint64_t data =
        SaturatingMul(SaturatingMul(values[0], values[1]), channels * sampleBytes);
    return Recognised("PNM", values[0], values[1], SaturatingAdd(at + 1, data));
}

// Radiance RGBE: text lines up to an empty one, a resolution line, then scanlines: flat (four bytes
// a pixel), or run-length encoded per channel where the width allows (a two-byte run holds at
// most 127 pixels) after a four-byte mark.
ImageHeader ReadHdr(HeaderBytes& bytes) {
    const std::string text = bytes.At(0, 4096);
    std::size_t blank = text.find("\n\n");
    if (blank == std::string::npos) {
        return {};
    }
    const std::size_t line = blank + 2;
    const std::size_t end = text.find('\n', line);
    if (end == std::string::npos) {
        return {};
    }
    unsigned long long height = 0, width = 0;
    char yAxis[3] = {}, xAxis[3] = {};
    const std::string resolution = text.substr(line, end - line);
    if (std::sscanf(resolution.c_str(), "%2s %llu %2s %llu", yAxis, &height, xAxis, &width) != 4 ||
        std::string(yAxis) != "-Y" || std::string(xAxis) != "+X" || width == 0 || height == 0) {
        return {};
    }
    const std::uint64_t perRow =
        width >= 8 && width < 32768 ? 4 + 4 * CeilDiv(width, 127) * 2 : SaturatingMul(width, 4);
    return Recognised("HDR", width, height, SaturatingAdd(end + 1, SaturatingMul(perRow, height)));
}

// Softimage PIC: a chain of packet descriptions, then every row holds at least a byte of each.
ImageHeader ReadPic(HeaderBytes& bytes) {
    const std::uint64_t width = bytes.Be16(92), height = bytes.Be16(94);
    std::uint64_t at = 104, packets = 0;
    for (bool chained = true; chained && packets < 10; ++packets, at += 4) {
        chained = bytes.U8(at) != 0;
    }
    if (!bytes.Whole() || width == 0 || height == 0) {
        return {};
    }
    return Recognised("PIC", width, height, at + height * packets);
}

// The decoder's own test for a TGA file, which has no signature: it is tried after every format
// that has one, and none of those signatures passes this test.
ImageHeader ReadTga(HeaderBytes& bytes) {
    const std::uint64_t idLength = bytes.U8(0);
    const std::uint8_t mapType = bytes.U8(1), type = bytes.U8(2);
    const std::uint64_t mapLength = bytes.Le16(5);
    const std::uint8_t mapBits = bytes.U8(7);
    const std::uint64_t width = bytes.Le16(12), height = bytes.Le16(14);
    const std::uint8_t bits = bytes.U8(16);
    auto oneOf = [](unsigned value, std::initializer_list<unsigned> allowed) {
        return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
    };
    if (!bytes.Whole() || mapType > 1 || width == 0 || height == 0 ||
        !oneOf(bits, {8, 15, 16, 24, 32})) {
        return {};
    }
    if (mapType == 1 ? !oneOf(type, {1, 9}) || !oneOf(mapBits, {8, 15, 16, 24, 32}) ||
                           (bits != 8 && bits != 16)
                     : !oneOf(type, {2, 3, 10, 11})) {
        return {};
    }
    const std::uint64_t pixelBytes = (bits + 7u) / 8u;
    const std::uint64_t palette = mapType == 1 ? mapLength * ((mapBits + 7u) / 8u) : 0;
    const std::uint64_t pixels = width * height;
    // A run-length packet holds at most 128 pixels, in a count byte and one pixel.
    const std::uint64_t data =
        type >= 9 ? CeilDiv(pixels, 128) * (1 + pixelBytes) : pixels * pixelBytes;
    return Recognised("TGA", width, height, 18 + idLength + palette + data);
}

}  // namespace

ImageHeader ReadImageHeader(std::istream& in) {
    HeaderBytes bytes(in);
    ImageHeader header;
    // In the decoder's order of trying.
    if (bytes.Is(0, "\xFF\xD8")) {
        header = ReadJpeg(bytes);
    } else if (bytes.Is(0, "\x89PNG\r\n\x1A\n")) {
        header = ReadPng(bytes);
    } else if (bytes.Is(0, "BM")) {
        header = ReadBmp(bytes);
    } else if (bytes.Is(0, "GIF87a") || bytes.Is(0, "GIF89a")) {
        header = ReadGif(bytes);
    } else if (bytes.Is(0, "8BPS")) {
        header = ReadPsd(bytes);
    } else if (bytes.Is(0, "\x53\x80\xF6\x34") && bytes.Is(88, "PICT")) {
        header = ReadPic(bytes);
    } else if (bytes.Is(0, "P5") || bytes.Is(0, "P6")) {
        header = ReadPnm(bytes);
    } else if (bytes.Is(0, "#?RADIANCE\n") || bytes.Is(0, "#?RGBE\n")) {
        header = ReadHdr(bytes);
    } else {
        header = ReadTga(bytes);
    }
    header.fileSize = bytes.size();
    header.pngSignature = bytes.Is(0, "\x89PNG\r\n\x1A\n");
    return header;
}

std::string ImageRefusal(const ImageHeader& header, unsigned maxTextureSize) {
    if (header.format.empty()) {
        return {};
    }
    const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height);
    if (header.width > maxTextureSize || header.height > maxTextureSize) {
        return size + " pixels, larger than the largest texture (" +
               std::to_string(maxTextureSize) + " x " + std::to_string(maxTextureSize) + ")";
    }
    if (header.scans > kMaxJpegScans) {
        return "its progressive JPEG header claims " + size + " pixels in " +
               std::to_string(header.scans) + " scans of one component, where " +
               std::to_string(kMaxJpegScans) + " refine every bit of every coefficient";
    }
    // Half: a file cut a little short decodes, its missing bytes read as zeros.
    if (header.leastSize > SaturatingMul(header.fileSize, 2)) {
        const std::string claim = "its " + header.format + " header claims " + size + " pixels";
        if (header.leastSize == kUnbounded) {
            return claim + ", and no image follows";
        }
        return claim + ", which take at least " + std::to_string(header.leastSize) +
               " bytes; the file has " + std::to_string(header.fileSize);
    }
    return {};
}

std::string ImageFileRefusal(const std::string& path, unsigned maxTextureSize) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    return ImageRefusal(ReadImageHeader(file), maxTextureSize);
}
