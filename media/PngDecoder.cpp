#include "media/PngDecoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

// The rules of the walk below are those of stb_image 2.16 (SFML 2.5.1) and 2.28 (SFML 2.6.2),
// which agree on everything a file can reach here but a few refusals, which both refuse.

namespace {

using Outcome = PngDecode::Outcome;

constexpr std::uint32_t ChunkType(const char (&name)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// What grey samples of fewer than 8 bits are multiplied by, by bit depth.
constexpr std::uint8_t kDepthScale[9] = {0, 0xFF, 0x55, 0, 0x11, 0, 0, 0, 0x01};

// Reads as the decoder does: zeros past the end of the file.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}

    std::uint8_t U8() {
        return at_ < bytes_.size()
                   ? static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(at_++)])
                   : 0;
    }
    std::uint32_t Be16() { return static_cast<std::uint32_t>(U8()) << 8 | U8(); }
    std::uint32_t Be32() { return Be16() << 16 | Be16(); }
    void Skip(std::uint64_t count) { at_ = std::min<std::uint64_t>(bytes_.size(), at_ + count); }
    std::uint64_t at() const { return at_; }
    bool Holds(std::uint64_t count) const { return bytes_.size() - at_ >= count; }

private:
    const std::string& bytes_;
    std::uint64_t at_ = 0;
};

// What the decoder learns from the chunks before it inflates the image data.
struct Chunks {
    enum class Verdict { kInflate, kDecoderFails, kRefused };
    Verdict verdict = Verdict::kDecoderFails;
    std::string reason;  // kRefused
    std::uint32_t width = 0, height = 0;
    unsigned depth = 0, color = 0, channels = 0;  // channels: samples a pixel, 1 for palette
    bool interlaced = false, headerless = false;  // headerless: Apple's CgBI, raw deflate
    bool palette = false;
    bool transparent = false;  // a tRNS colour for grey or RGB
    std::array<std::uint8_t, 3> key{};
    std::array<std::uint32_t, 3> key16{};
    std::array<std::uint8_t, 256 * 4> colours{};
    std::vector<std::pair<std::uint64_t, std::uint32_t>> data;  // offset and length of each IDAT
    std::uint64_t dataSize = 0;
};

// Colour types and depths the format allows. The decoder takes some others and makes of them
// what its memory layout happens to give.
bool ValidDepth(unsigned color, unsigned depth) {
    switch (color) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

Chunks ReadChunks(const std::string& bytes) {
    Chunks c;
    using Verdict = Chunks::Verdict;
    auto fails = [&c]() -> Chunks& {
        c.verdict = Verdict::kDecoderFails;
        return c;
    };
    auto refused = [&c](std::string reason) -> Chunks& {
        c.verdict = Verdict::kRefused;
        c.reason = std::move(reason);
        return c;
    };
    Reader in(bytes);
    in.Skip(8);  // the signature, checked by the caller
    bool first = true;
    unsigned paletteChannels = 0;  // 3, or 4 once a tRNS gave the palette alpha
    std::uint32_t paletteSize = 0;
    for (;;) {
        const std::uint32_t length = in.Be32();
        const std::uint32_t type = in.Be32();
        const bool tooLong = length > 0x7FFFFFFFu;
        if (type == ChunkType("CgBI")) {
            if (tooLong) {
                return refused("its PNG chunk lengths are out of range");
            }
            c.headerless = true;
            in.Skip(length);
        } else if (type == ChunkType("IHDR")) {
            if (!first || length != 13) {
                return fails();
            }
            first = false;
            c.width = in.Be32();
            c.height = in.Be32();
            c.depth = in.U8();
            c.color = in.U8();
            const unsigned compression = in.U8(), filter = in.U8(), interlace = in.U8();
            if (c.width > (1u << 24) || c.height > (1u << 24) ||
                (c.depth != 1 && c.depth != 2 && c.depth != 4 && c.depth != 8 && c.depth != 16) ||
                c.color > 6 || (c.color == 3 && c.depth == 16) ||
                (c.color != 3 && (c.color & 1u) != 0) || compression != 0 || filter != 0 ||
                interlace > 1 || c.width == 0 || c.height == 0) {
                return fails();
            }
            c.interlaced = interlace == 1;
            c.palette = c.color == 3;
            paletteChannels = c.palette ? 3 : 0;
            c.channels =
                c.palette ? 1u : ((c.color & 2u) != 0 ? 3u : 1u) + ((c.color & 4u) != 0 ? 1u : 0u);
            if ((1u << 30) / c.width / (c.palette ? 4u : c.channels) < c.height) {
                return fails();
            }
            if (!ValidDepth(c.color, c.depth)) {
                return refused("its PNG header gives colour type " + std::to_string(c.color) +
                               " at " + std::to_string(c.depth) +
                               " bits, which the format does not have");
            }
        } else if (type == ChunkType("PLTE")) {
            if (first || length > 256 * 3 || length % 3 != 0) {
                return fails();
            }
            paletteSize = length / 3;
            for (std::uint32_t i = 0; i < paletteSize; ++i) {
                c.colours[i * 4 + 0] = in.U8();
                c.colours[i * 4 + 1] = in.U8();
                c.colours[i * 4 + 2] = in.U8();
                c.colours[i * 4 + 3] = 255;
            }
        } else if (type == ChunkType("tRNS")) {
            if (first || !c.data.empty()) {
                return fails();  // "tRNS after IDAT"
            }
            if (paletteChannels != 0) {
                if (paletteSize == 0 || length > paletteSize) {
                    return fails();
                }
                paletteChannels = 4;
                for (std::uint32_t i = 0; i < length; ++i) {
                    c.colours[i * 4 + 3] = in.U8();
                }
            } else {
                if ((c.channels & 1u) == 0 || length != c.channels * 2) {
                    return fails();
                }
                c.transparent = true;
                for (unsigned k = 0; k < c.channels; ++k) {
                    const std::uint32_t value = in.Be16();
                    c.key16[k] = value;
                    if (c.depth <= 8) {
                        c.key[k] = static_cast<std::uint8_t>((value & 255u) * kDepthScale[c.depth]);
                    }
                }
            }
        } else if (type == ChunkType("IDAT")) {
            if (first || (paletteChannels != 0 && paletteSize == 0)) {
                return fails();
            }
            // SFML 2.6's decoder refuses such a chunk; 2.5's reads it and inflates it whole.
            if (length > (1u << 30)) {
                return refused("its PNG chunk lengths are out of range");
            }
            if (c.dataSize + length > 0x7FFFFFFFu || !in.Holds(length)) {
                return fails();
            }
            // The decoder counts an empty chunk as none.
            if (c.dataSize + length > 0) {
                c.data.emplace_back(in.at(), length);
            }
            c.dataSize += length;
            in.Skip(length);
        } else if (type == ChunkType("IEND")) {
            if (first || c.data.empty()) {
                return fails();
            }
            c.verdict = Verdict::kInflate;
            return c;
        } else {
            if (first || (type & (1u << 29)) == 0) {
                return fails();  // a chunk it does not know, and must
            }
            if (tooLong) {
                return refused("its PNG chunk lengths are out of range");
            }
            in.Skip(length);
        }
        in.Skip(4);  // the checksum, never looked at
    }
}

// The image data, inflated on demand from the IDAT chunks in turn.
class Inflater {
public:
    enum class Status { kOk, kEnded, kCorrupt, kCutShort, kNoMemory };

    Inflater(const std::string& bytes, const Chunks& chunks) : bytes_(bytes), chunks_(chunks) {}
    ~Inflater() {
        if (open_) {
            inflateEnd(&z_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Reads the zlib header as the decoder does; false where the decoder fails on it.
    bool Start() {
        std::uint64_t skip = 0;
        if (!chunks_.headerless) {
            if (chunks_.dataSize < 2) {
                return false;
            }
            const unsigned cmf = Byte(0), flg = Byte(1);
            if ((cmf * 256 + flg) % 31 != 0 || (flg & 32u) != 0 || (cmf & 15u) != 8) {
                return false;
            }
            skip = 2;
        }
        if (inflateInit2(&z_, -15) != Z_OK) {
            throw std::bad_alloc();
        }
        open_ = true;
        piece_ = 0;
        offset_ = skip;
        while (piece_ < chunks_.data.size() && offset_ >= chunks_.data[piece_].second) {
            offset_ -= chunks_.data[piece_].second;
            ++piece_;
        }
        return true;
    }

    // Inflates exactly count bytes into out, or says why not.
    Status Read(std::uint8_t* out, std::size_t count) {
        z_.next_out = out;
        z_.avail_out = static_cast<uInt>(count);
        while (z_.avail_out > 0) {
            if (z_.avail_in == 0 && piece_ < chunks_.data.size()) {
                const auto& [at, length] = chunks_.data[piece_];
                z_.next_in =
                    reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.data() + at + offset_));
                z_.avail_in = static_cast<uInt>(length - offset_);
                offset_ = 0;
                ++piece_;
            }
            const uInt before = z_.avail_in;
            const uInt room = z_.avail_out;
            const int result = inflate(&z_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                return z_.avail_out == 0 ? Status::kOk : Status::kEnded;
            }
            if (result == Z_MEM_ERROR) {
                return Status::kNoMemory;
            }
            if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_STREAM_ERROR) {
                error_ = z_.msg != nullptr ? z_.msg : "corrupt";
                // zlib may read the code after the last byte asked for: a fault there is the
                // next read's, which zlib answers alike.
                return z_.avail_out == 0 ? Status::kOk : Status::kCorrupt;
            }
            if (z_.avail_in == 0 && piece_ >= chunks_.data.size() && z_.avail_out > 0 &&
                (before == z_.avail_in && room == z_.avail_out)) {
                return Status::kCutShort;
            }
        }
        return Status::kOk;
    }

    // Inflates what is left, up to limit bytes: kEnded when the stream ends within them, kOk
    // when it goes on past them.
    Status Drain(std::uint64_t limit, std::uint64_t& drained) {
        std::array<std::uint8_t, 1 << 16> sink;
        drained = 0;
        for (;;) {
            const std::size_t step =
                static_cast<std::size_t>(std::min<std::uint64_t>(sink.size(), limit + 1 - drained));
            const Status status = Read(sink.data(), step);
            drained += step - z_.avail_out;
            if (status != Status::kOk) {
                return status;
            }
            if (drained > limit) {
                return Status::kOk;
            }
        }
    }

    const std::string& error() const { return error_; }

private:
    unsigned Byte(std::uint64_t index) const {
        for (const auto& [at, length] : chunks_.data) {
            if (index < length) {
                return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(at + index)]);
            }
            index -= length;
        }
        return 0;
    }

    const std::string& bytes_;
    const Chunks& chunks_;
    z_stream z_{};
    bool open_ = false;
    std::size_t piece_ = 0;
    std::uint64_t offset_ = 0;
    std::string error_;
};

// Counts what a raw deflate stream inflates to, taking the codes zlib refuses and the decoder
// takes: incomplete ones, and headers declaring 288 literal/length or 32 distance codes. Those
// are only read alike while the data uses none of what zlib objects to: a bit pattern outside
// an incomplete code, a length or distance symbol the format has not, a distance before the
// start. Any of those, or anything else zlib refuses, counts as corrupt here as well.
class DeflateCount {
public:
    enum class Result { kEnded, kPastLimit, kCorrupt };

    explicit DeflateCount(std::string data) : data_(std::move(data)) {}

    // kEnded with count bytes when the final block ends within limit bytes.
    Result Run(std::uint64_t limit, std::uint64_t& count) {
        count = 0;
        for (bool last = false; !last;) {
            std::uint32_t header = 0;
            if (!Bits(3, header)) {
                return Result::kCorrupt;
            }
            last = (header & 1u) != 0;
            bool ok = true;
            switch (header >> 1) {
                case 0:
                    ok = Stored(count);
                    break;
                case 1:
                    ok = Fixed() && Codes(limit, count);
                    break;
                case 2:
                    ok = Dynamic() && Codes(limit, count);
                    break;
                default:
                    ok = false;
            }
            if (count > limit) {
                return Result::kPastLimit;
            }
            if (!ok) {
                return Result::kCorrupt;
            }
        }
        return Result::kEnded;
    }

private:
    struct Code {
        std::array<std::uint16_t, 16> counts{};
        std::array<std::uint16_t, 288> symbols{};
    };

    bool Bits(unsigned n, std::uint32_t& value) {
        value = 0;
        for (unsigned i = 0; i < n; ++i, ++bit_) {
            if (bit_ / 8 >= data_.size()) {
                return false;
            }
            value |= ((static_cast<unsigned char>(data_[static_cast<std::size_t>(bit_ / 8)]) >>
                       (bit_ % 8)) &
                      1u)
                     << i;
        }
        return true;
    }

    // False for an over-subscribed code; an incomplete one is kept.
    static bool Build(Code& code, const std::uint8_t* lengths, unsigned n) {
        code.counts.fill(0);
        for (unsigned s = 0; s < n; ++s) {
            ++code.counts[lengths[s]];
        }
        int left = 1;
        for (unsigned length = 1; length < 16; ++length) {
            left = left * 2 - code.counts[length];
            if (left < 0) {
                return false;
            }
        }
        std::array<std::uint16_t, 16> at{};
        for (unsigned length = 1; length < 15; ++length) {
            at[length + 1] = static_cast<std::uint16_t>(at[length] + code.counts[length]);
        }
        for (unsigned s = 0; s < n; ++s) {
            if (lengths[s] != 0) {
                code.symbols[at[lengths[s]]++] = static_cast<std::uint16_t>(s);
            }
        }
        return true;
    }

    // The next symbol of code, canonical codes read a bit at a time; -1 for a pattern outside it.
    int Decode(const Code& code) {
        int first = 0, index = 0, value = 0;
        for (unsigned length = 1; length < 16; ++length) {
            std::uint32_t bit = 0;
            if (!Bits(1, bit)) {
                return -1;
            }
            value |= static_cast<int>(bit);
            const int count = code.counts[length];
            if (value - first < count) {
                return code.symbols[static_cast<std::size_t>(index + value - first)];
            }
            index += count;
            first = (first + count) << 1;
            value <<= 1;
        }
        return -1;
    }

    bool Stored(std::uint64_t& count) {
        bit_ = (bit_ + 7) / 8 * 8;
        std::uint32_t length = 0, complement = 0;
        if (!Bits(16, length) || !Bits(16, complement) || (length ^ 0xFFFFu) != complement ||
            data_.size() - bit_ / 8 < length) {
            return false;
        }
        bit_ += std::uint64_t{length} * 8;
        count += length;
        return true;
    }

    bool Fixed() {
        std::array<std::uint8_t, 320> lengths{};
        std::fill_n(lengths.begin(), 144, 8);
        std::fill_n(lengths.begin() + 144, 112, 9);
        std::fill_n(lengths.begin() + 256, 24, 7);
        std::fill_n(lengths.begin() + 280, 8, 8);
        std::fill_n(lengths.begin() + 288, 30, 5);
        return Build(literals_, lengths.data(), 288) && Build(distances_, lengths.data() + 288, 30);
    }

    bool Dynamic() {
        constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                             11, 4,  12, 3, 13, 2, 14, 1, 15};
        std::uint32_t literals = 0, distances = 0, lengthCodes = 0;
        if (!Bits(5, literals) || !Bits(5, distances) || !Bits(4, lengthCodes)) {
            return false;
        }
        literals += 257;
        distances += 1;
        std::array<std::uint8_t, 19> codeLengths{};
        for (std::uint32_t i = 0; i < lengthCodes + 4; ++i) {
            std::uint32_t length = 0;
            if (!Bits(3, length)) {
                return false;
            }
            codeLengths[kOrder[i]] = static_cast<std::uint8_t>(length);
        }
        Code lengthCode;
        if (!Build(lengthCode, codeLengths.data(), 19)) {
            return false;
        }
        std::array<std::uint8_t, 288 + 32> lengths{};
        for (std::uint32_t at = 0; at < literals + distances;) {
            const int symbol = Decode(lengthCode);
            if (symbol < 0) {
                return false;
            }
            if (symbol < 16) {
                lengths[at++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint32_t repeat = 0;
            std::uint8_t value = 0;
            if (symbol == 16) {
                if (at == 0 || !Bits(2, repeat)) {
                    return false;
                }
                value = lengths[at - 1];
                repeat += 3;
            } else if (!Bits(symbol == 17 ? 3 : 7, repeat)) {
                return false;
            } else {
                repeat += symbol == 17 ? 3 : 11;
            }
            if (at + repeat > literals + distances) {
                return false;
            }
            std::fill_n(lengths.begin() + at, repeat, value);
            at += repeat;
        }
        return Build(literals_, lengths.data(), literals) &&
               Build(distances_, lengths.data() + literals, distances);
    }

    bool Codes(std::uint64_t limit, std::uint64_t& count) {
        constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                   15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                   67, 83, 99, 115, 131, 163, 195, 227, 258};
        constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        constexpr std::uint16_t kDistanceBase[30] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        for (;;) {
            const int symbol = Decode(literals_);
            if (symbol < 0 || symbol > 285) {
                return false;
            }
            if (symbol < 256) {
                ++count;
            } else if (symbol == 256) {
                return true;
            } else {
                std::uint32_t extra = 0, distanceExtra = 0;
                const int index = symbol - 257;
                if (!Bits(kLengthExtra[index], extra)) {
                    return false;
                }
                const int distance = Decode(distances_);
                if (distance < 0 || distance > 29 ||
                    !Bits(distance < 4 ? 0u : static_cast<unsigned>(distance / 2 - 1),
                          distanceExtra) ||
                    kDistanceBase[distance] + distanceExtra > count) {
                    return false;
                }
                count += kLengthBase[index] + extra;
            }
            if (count > limit) {
                return true;
            }
        }
    }

    std::string data_;
    std::uint64_t bit_ = 0;
    Code literals_, distances_;
};

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The filters the format has are 0 to this one.
constexpr std::uint8_t kLastFilter = 4;

// Undoes the row's filter in place; prior is the row above, zeros for a pass's first row.
// False for a filter the format does not have.
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t size,
              std::size_t step) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = step; i < size; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + row[i - step]);
            }
            return true;
        case 2:
            for (std::size_t i = 0; i < size; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
            }
            return true;
        case 3:
            for (std::size_t i = 0; i < step && i < size; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + (prior[i] >> 1));
            }
            for (std::size_t i = step; i < size; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + ((prior[i] + row[i - step]) >> 1));
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < step && i < size; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
            }
            for (std::size_t i = step; i < size; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] +
                                                   Paeth(row[i - step], prior[i], prior[i - step]));
            }
            return true;
        default:
            return false;
    }
}

// Sample s of an unfiltered row of samples of fewer than 8 bits.
unsigned LowSample(const std::uint8_t* row, std::size_t s, unsigned depth) {
    const std::size_t bit = s * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// Writes the RGBA of count pixels of an unfiltered row to out, every stride bytes, as the decoder
// converts them: 16-bit samples keep their high byte, grey below 8 bits is scaled to 0..255,
// a tRNS colour becomes transparent, palette indices become their colours.
void ToRgba(const Chunks& c, const std::uint8_t* row, std::size_t count, std::uint8_t* out,
            std::size_t stride) {
    // The common forms first, each in a loop of its own.
    if (c.palette) {
        for (std::size_t i = 0; i < count; ++i, out += stride) {
            const unsigned index = c.depth == 8 ? row[i] : LowSample(row, i, c.depth);
            std::memcpy(out, &c.colours[std::size_t{index} * 4], 4);
        }
        return;
    }
    if (c.depth == 8 && !c.transparent) {
        switch (c.color) {
            case 6:
                if (stride == 4) {
                    std::memcpy(out, row, count * 4);
                    return;
                }
                for (std::size_t i = 0; i < count; ++i, out += stride, row += 4) {
                    std::memcpy(out, row, 4);
                }
                return;
            case 2:
                for (std::size_t i = 0; i < count; ++i, out += stride, row += 3) {
                    out[0] = row[0];
                    out[1] = row[1];
                    out[2] = row[2];
                    out[3] = 255;
                }
                return;
            case 4:
                for (std::size_t i = 0; i < count; ++i, out += stride, row += 2) {
                    out[0] = out[1] = out[2] = row[0];
                    out[3] = row[1];
                }
                return;
            default:  // 0
                for (std::size_t i = 0; i < count; ++i, out += stride) {
                    out[0] = out[1] = out[2] = row[i];
                    out[3] = 255;
                }
                return;
        }
    }
    const unsigned n = c.channels;
    const bool wide = c.depth == 16;
    // Sample k of pixel i in 8 bits, and as stored, for the tRNS test of 16-bit samples.
    auto sample = [&](std::size_t i, unsigned k) -> unsigned {
        if (wide) {
            return row[(i * n + k) * 2];
        }
        if (c.depth == 8) {
            return row[i * n + k];
        }
        return static_cast<std::uint8_t>(LowSample(row, i * n + k, c.depth) * kDepthScale[c.depth]);
    };
    auto stored16 = [&](std::size_t i, unsigned k) -> std::uint32_t {
        return static_cast<std::uint32_t>(row[(i * n + k) * 2]) << 8 | row[(i * n + k) * 2 + 1];
    };
    for (std::size_t i = 0; i < count; ++i, out += stride) {
        switch (c.color) {
            case 0: {
                const unsigned grey = sample(i, 0);
                bool clear = false;
                if (c.transparent) {
                    clear = wide ? stored16(i, 0) == c.key16[0] : grey == c.key[0];
                }
                out[0] = out[1] = out[2] = static_cast<std::uint8_t>(grey);
                out[3] = clear ? 0 : 255;
                break;
            }
            case 2: {
                bool clear = false;
                if (c.transparent) {
                    clear = true;
                    for (unsigned k = 0; k < 3; ++k) {
                        clear = clear &&
                                (wide ? stored16(i, k) == c.key16[k] : sample(i, k) == c.key[k]);
                    }
                }
                out[0] = static_cast<std::uint8_t>(sample(i, 0));
                out[1] = static_cast<std::uint8_t>(sample(i, 1));
                out[2] = static_cast<std::uint8_t>(sample(i, 2));
                out[3] = clear ? 0 : 255;
                break;
            }
            case 4:
                out[0] = out[1] = out[2] = static_cast<std::uint8_t>(sample(i, 0));
                out[3] = static_cast<std::uint8_t>(sample(i, 1));
                break;
            default:  // 6
                for (unsigned k = 0; k < 4; ++k) {
                    out[k] = static_cast<std::uint8_t>(sample(i, k));
                }
                break;
        }
    }
}

// The deflate stream of the image data, after the zlib header where there is one.
std::string DeflateData(const std::string& bytes, const Chunks& chunks) {
    std::string data;
    data.reserve(static_cast<std::size_t>(chunks.dataSize));
    for (const auto& [at, length] : chunks.data) {
        data.append(bytes, static_cast<std::size_t>(at), length);
    }
    return data.substr(chunks.headerless ? 0 : std::min<std::size_t>(2, data.size()));
}

std::string Size(const Chunks& c) {
    return std::to_string(c.width) + " x " + std::to_string(c.height);
}

}  // namespace

std::uint64_t PngSlack(std::uint64_t need) {
    return std::max<std::uint64_t>(std::uint64_t{16} << 20, need / 8);
}

namespace {

// keepPixels false: every judgement of the decode, without the pixels (or their memory).
PngDecode Decode(const std::string& bytes, bool keepPixels) {
    PngDecode result;
    const Chunks chunks = ReadChunks(bytes);
    if (chunks.verdict != Chunks::Verdict::kInflate) {
        result.outcome =
            chunks.verdict == Chunks::Verdict::kRefused ? Outcome::kRefused : Outcome::kLeaveToSfml;
        result.reason = chunks.reason;
        return result;
    }
    // The passes of the image: the whole of it, or Adam7's seven.
    struct Pass {
        std::uint32_t x0, y0, dx, dy, width, height;
    };
    std::vector<Pass> passes;
    if (chunks.interlaced) {
        constexpr std::uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
        constexpr std::uint32_t dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            const std::uint32_t w = (chunks.width - x0[p] + dx[p] - 1) / dx[p];
            const std::uint32_t h = (chunks.height - y0[p] + dy[p] - 1) / dy[p];
            if (w != 0 && h != 0) {
                passes.push_back({x0[p], y0[p], dx[p], dy[p], w, h});
            }
        }
    } else {
        passes.push_back({0, 0, 1, 1, chunks.width, chunks.height});
    }
    const std::uint64_t bitsPerPixel = std::uint64_t{chunks.channels} * chunks.depth;
    auto rowBytes = [&](std::uint32_t width) {
        return static_cast<std::size_t>((bitsPerPixel * width + 7) / 8);
    };
    std::uint64_t need = 0;
    for (const Pass& pass : passes) {
        need += (rowBytes(pass.width) + 1) * std::uint64_t{pass.height};
    }
    const std::uint64_t slack = PngSlack(need);

    auto refuse = [&result](std::string reason) {
        result.outcome = Outcome::kRefused;
        result.reason = std::move(reason);
        result.pixels.reset();
        return std::move(result);
    };
    auto tooMuch = [&] {
        return refuse("its PNG header claims " + Size(chunks) + " pixels, whose image data takes " +
                      std::to_string(need) + " bytes; the file's inflates to more than " +
                      std::to_string(need + slack));
    };
    try {
        Inflater inflater(bytes, chunks);
        if (!inflater.Start()) {
            result.outcome = Outcome::kLeaveToSfml;  // a zlib header the decoder refuses
            return result;
        }
        using Status = Inflater::Status;
        // After a fault in the pixels the decoder refuses the file, once it has inflated all of
        // its data: left to it when that costs no more than here. So is data whose codes zlib
        // refuses and the decoder takes, when all of it inflates to no more either.
        auto afterFault = [&](Status status, std::uint64_t read) {
            std::uint64_t drained = 0;
            if (status == Status::kOk) {
                status = inflater.Drain(need + slack - read, drained);
            }
            if (status == Status::kCorrupt) {
                std::uint64_t counted = 0;
                switch (DeflateCount(DeflateData(bytes, chunks)).Run(need + slack, counted)) {
                    case DeflateCount::Result::kEnded:
                        status = Status::kEnded;
                        break;
                    case DeflateCount::Result::kPastLimit:
                        status = Status::kOk;
                        break;
                    case DeflateCount::Result::kCorrupt:
                        break;
                }
            }
            if (status == Status::kEnded) {
                result.outcome = Outcome::kLeaveToSfml;
                result.pixels.reset();
                return std::move(result);
            }
            if (status == Status::kOk) {
                return tooMuch();
            }
            if (status == Status::kNoMemory) {
                result.outcome = Outcome::kNoMemory;
                result.pixels.reset();
                return std::move(result);
            }
            if (status == Status::kCorrupt) {
                return refuse("its PNG image data is corrupt (" + inflater.error() + ")");
            }
            return refuse("its PNG image data ends before its " + Size(chunks) + " pixels do");
        };
        result.width = chunks.width;
        result.height = chunks.height;
        if (keepPixels) {
            // Every byte is written below: no need to clear them first.
            result.pixels.reset(new std::uint8_t[std::size_t{chunks.width} * chunks.height * 4]);
        }
        // Rows are inflated some at a time: zlib's fast path wants room for a whole match.
        const std::size_t widest = rowBytes(chunks.width) + 1;
        const std::size_t batch = std::max<std::size_t>(1, (std::size_t{256} << 10) / widest);
        // Row 0 is the row above the batch's first: zeros above a pass's first row.
        std::vector<std::uint8_t> rows((batch + 1) * widest);
        const std::size_t step =
            std::max<std::size_t>(1, static_cast<std::size_t>(bitsPerPixel / 8));
        std::uint64_t read = 0;
        for (const Pass& pass : passes) {
            const std::size_t size = rowBytes(pass.width) + 1;  // the filter byte, then the row
            std::fill(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(size), 0);
            for (std::uint32_t y = 0; y < pass.height;) {
                const auto count =
                    static_cast<std::uint32_t>(std::min<std::size_t>(batch, pass.height - y));
                const Status status = inflater.Read(rows.data() + size, size * count);
                if (status != Status::kOk) {
                    return afterFault(status, read);
                }
                read += size * count;
                for (std::uint32_t k = 1; k <= count; ++k, ++y) {
                    std::uint8_t* row = rows.data() + k * size;
                    if (!keepPixels) {
                        if (row[0] > kLastFilter) {
                            return afterFault(Status::kOk, read);
                        }
                        continue;
                    }
                    if (!Unfilter(row[0], row + 1, row + 1 - size, size - 1, step)) {
                        return afterFault(Status::kOk, read);  // the decoder's "invalid filter"
                    }
                    const std::size_t at =
                        (std::size_t{pass.y0 + y * pass.dy} * chunks.width + pass.x0) * 4;
                    ToRgba(chunks, row + 1, pass.width, result.pixels.get() + at, pass.dx * 4);
                }
                std::copy_n(rows.data() + count * size, size, rows.data());
            }
        }
        // The decoder drops what follows the pixels, but inflates all of it first.
        std::uint64_t drained = 0;
        const Status status = inflater.Drain(slack, drained);
        if (status == Status::kOk) {
            return tooMuch();
        }
        if (status == Status::kNoMemory) {
            throw std::bad_alloc();
        }
        // Ended, cut short or corrupt after the pixels: they are all there.
    } catch (const std::bad_alloc&) {
        result.outcome = Outcome::kNoMemory;
        result.pixels.reset();
        return result;
    }
    result.outcome = Outcome::kDecoded;
    return result;
}

}  // namespace

PngDecode DecodePng(const std::string& bytes) {
    return Decode(bytes, true);
}

PngDecode CheckPng(const std::string& bytes) {
    return Decode(bytes, false);
}
