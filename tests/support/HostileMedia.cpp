#include "tests/support/HostileMedia.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

namespace {

std::string Be32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
            static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// One PNG chunk: length, type, data, and the checksum over type and data.
std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return Be32(static_cast<std::uint32_t>(data.size())) + body + Be32(crc);
}

// A zlib stream of mebibytes x 1 MiB of zeros: one deflated mebibyte ended with a full flush (so
// it refers to nothing before it) and repeated, then an empty final block and the checksum.
std::string ZerosDeflated(std::uint32_t mebibytes) {
    const std::string zeros(1u << 20, '\0');
    std::string segment(1u << 16, '\0');
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(segment.data());
    z.avail_out = static_cast<uInt>(segment.size());
    deflate(&z, Z_FULL_FLUSH);
    segment.resize(segment.size() - z.avail_out);
    deflateEnd(&z);
    std::string stream = "\x78\xDA";
    stream.reserve(2 + segment.size() * mebibytes + 6);
    for (std::uint32_t i = 0; i < mebibytes; ++i) {
        stream += segment;
    }
    stream += std::string("\x03\x00", 2);  // an empty final block, fixed codes
    // Adler-32 of n zeros: its low half stays 1, its high half grows by 1 a byte.
    const std::uint64_t n = std::uint64_t{mebibytes} << 20;
    return stream + Be32(static_cast<std::uint32_t>(n % 65521u) << 16 | 1u);
}

// Bits of entropy-coded JPEG data, most significant first, with a 0 byte after every 0xFF.
class JpegBits {
public:
    void Put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<unsigned char>(static_cast<unsigned>(byte_) << 1u |
                                               ((value >> i) & 1u));
            if (++filled_ == 8) {
                bytes_ += static_cast<char>(byte_);
                if (byte_ == 0xFF) {
                    bytes_ += '\0';
                }
                byte_ = 0;
                filled_ = 0;
            }
        }
    }
    // Pads the last byte with ones, as encoders do.
    std::string Take() {
        while (filled_ != 0) {
            Put(1, 1);
        }
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    unsigned char byte_ = 0;
    int filled_ = 0;
};

std::string JpegSegment(char marker, const std::string& body) {
    return std::string("\xFF", 1) + marker + static_cast<char>((body.size() + 2) >> 8) +
           static_cast<char>((body.size() + 2) & 0xFF) + body;
}

}  // namespace

std::string PngInflatingTo(std::uint32_t mebibytes) {
    const std::string header = Be32(1) + Be32(1) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", ZerosDeflated(mebibytes)) + PngChunk("IEND", "");
}

std::string CgbiPngClaiming(std::uint32_t width, std::uint32_t height, std::uint32_t mebibytes) {
    const std::string header = Be32(width) + Be32(height) + std::string("\x08\x00\x00\x00\x00", 5);
    // The zlib stream without its two-byte head and its checksum.
    const std::string zlib = ZerosDeflated(mebibytes);
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           PngChunk("CgBI", std::string("\x50\x00\x20\x06", 4)) + PngChunk("IHDR", header) +
           PngChunk("IDAT", zlib.substr(2, zlib.size() - 6)) + PngChunk("IEND", "");
}

std::string GifScreenOfOnePixel(unsigned side) {
    // A global table of 2 colours; an image of 1 x 1 at (0, 0); LZW codes of 2 + 1 bits: clear
    // (4), colour 0, end (5), packed from the lowest bit.
    return "GIF89a" + Le16(side) + Le16(side) + std::string("\x80\x00\x00", 3) +
           std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + "," + std::string(4, '\0') + Le16(1) +
           Le16(1) + std::string(1, '\0') + std::string("\x02\x02\x44\x01\x00", 5) + ";";
}

std::string JpegOfScans(unsigned side, int scans) {
    const std::uint32_t blocks = (side / 8) * (side / 8);
    const std::string dimension = {static_cast<char>(side >> 8), static_cast<char>(side & 0xFF)};
    // One code each, "0": a DC difference of category 0; an end-of-band run of 2^14 + 14 bits.
    const std::string dc = std::string(1, '\x00') + '\x01' + std::string(15, '\0') + '\x00';
    const std::string ac = std::string(1, '\x10') + '\x01' + std::string(15, '\0') + '\xE0';
    std::string jpeg =
        std::string("\xFF\xD8", 2) +
        JpegSegment('\xDB', std::string(1, '\0') + std::string(64, '\x01')) +
        JpegSegment('\xC2', "\x08" + dimension + dimension + std::string("\x01\x01\x11\x00", 4)) +
        JpegSegment('\xC4', dc) + JpegSegment('\xC4', ac);
    JpegBits bits;
    for (std::uint32_t block = 0; block < blocks; ++block) {
        bits.Put(0, 1);
    }
    jpeg += JpegSegment('\xDA', std::string("\x01\x01\x00\x00\x00\x00", 6)) + bits.Take();
    for (int scan = 0; scan < scans; ++scan) {
        for (std::uint32_t left = blocks; left > 0;) {
            const std::uint32_t run =
                std::max<std::uint32_t>(std::min<std::uint32_t>(left, 32767), 16384);
            bits.Put(0, 1);
            bits.Put(run - 16384, 14);
            left -= std::min(left, run);
        }
        jpeg += JpegSegment('\xDA', std::string("\x01\x01\x00\x01\x3F\x00", 6)) + bits.Take();
    }
    return jpeg + std::string("\xFF\xD9", 2);
}

}  // namespace testing_support
