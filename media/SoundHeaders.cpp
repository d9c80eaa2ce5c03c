/*
 * Judges from a sound file's leading bytes whether OpenAL could play it. ReadSoundHeader picks a
 * reader by the file's opening marker, and the reader returns the claimed rate and channels, or an
 * empty format when the header does not hold. SoundRefusal turns those claims into a message,
 * letting an empty format through with none. SoundFileRefusal runs both steps on a path, with the
 * machine's memory as the limit for a track.
 */
#include "media/SoundHeaders.hpp"

#include <fstream>
#include <limits>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#include "media/HeaderBytes.hpp"

namespace {

SoundHeader Recognised(const char* format, std::uint64_t channels, std::uint64_t sampleRate) {
    SoundHeader header;
    header.format = format;
    header.channels = channels;
    header.sampleRate = sampleRate;
    return header;
}

// RIFF chunks, each an id, a size and its bytes padded to an even count; "fmt " says it.
SoundHeader ReadWav(HeaderBytes& bytes) {
    std::uint64_t at = 12;
    // The count bounds the walk through a file made of very many tiny chunks.
    for (int chunk = 0; chunk < 1000 && at + 8 <= bytes.size(); ++chunk) {
        const std::uint32_t size = bytes.Le32(at + 4);
        if (bytes.Is(at, "fmt ")) {
            // Offsets run from the chunk's id: 8 bytes of id and size, then 2 of format tag, put
            // the channels at 10.
            const std::uint16_t channels = bytes.Le16(at + 10);
            const std::uint32_t rate = bytes.Le32(at + 12);
            return bytes.Whole() ? Recognised("WAV", channels, rate) : SoundHeader();
        }
        // A size of 5 moves on by 8 + 5 + 1 = 14. The sum is 64-bit, so a size near 2^32 cannot
        // wrap and send the walk backwards.
        at += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    return {};
}

// The first page's first packet is Vorbis's identification header.
SoundHeader ReadOgg(HeaderBytes& bytes) {
    // Byte 26 counts the one-byte segment entries after the 27-byte page header: with one entry
    // the packet starts at 28.
    const std::uint64_t packet = 27 + static_cast<std::uint64_t>(bytes.U8(26));
    if (!bytes.Whole() || bytes.U8(packet) != 1 || !bytes.Is(packet + 1, "vorbis")) {
        return {};
    }
    const std::uint8_t channels = bytes.U8(packet + 11);
    const std::uint32_t rate = bytes.Le32(packet + 12);
    return bytes.Whole() ? Recognised("OGG", channels, rate) : SoundHeader();
}

// "fLaC", after an ID3v2 tag if there is one, then STREAMINFO: 20 bits of rate, 3 of channels
// less one.
SoundHeader ReadFlac(HeaderBytes& bytes) {
    std::uint64_t at = 0;
    if (bytes.Is(0, "ID3")) {
        std::uint64_t size = 0;
        for (std::uint64_t i = 6; i < 10; ++i) {
            // Seven bits a byte: 0, 0, 2, 1 give 2 * 128 + 1 = 257.
            size = size << 7 | (bytes.U8(i) & 0x7Fu);
        }
        // The size leaves out the tag's own 10-byte header and the optional 10-byte footer, so 257
        // leads to 267, or 277 with a footer.
        at = 10 + size + ((bytes.U8(5) & 0x10u) != 0 ? 10 : 0);
    }
    // The top bit only marks the last metadata block; the other seven are its type, 0 for
    // STREAMINFO.
    if (!bytes.Whole() || !bytes.Is(at, "fLaC") || (bytes.U8(at + 4) & 0x7Fu) != 0) {
        return {};
    }
    const std::uint64_t info = at + 8;
    // 44100 is 0xAC44: 0x0AC4 from the two bytes, then 4 from the high half of the next.
    const std::uint64_t rate = static_cast<std::uint64_t>(bytes.Be16(info + 10)) << 4 |
                               static_cast<std::uint64_t>(bytes.U8(info + 12) >> 4);
    const std::uint64_t channels = ((bytes.U8(info + 12) >> 1) & 7u) + 1u;
    return bytes.Whole() ? Recognised("FLAC", channels, rate) : SoundHeader();
}

}  // namespace

SoundHeader ReadSoundHeader(std::istream& in) {
    HeaderBytes bytes(in);
    if (bytes.Is(0, "RIFF") && bytes.Is(8, "WAVE")) {
        return ReadWav(bytes);
    }
    if (bytes.Is(0, "OggS")) {
        return ReadOgg(bytes);
    }
    return ReadFlac(bytes);
}

bool PlayableChannelCount(std::uint64_t channels) {
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 7 ||
           channels == 8;
}

std::string SoundRefusal(const SoundHeader& header, AssetKind kind, std::uint64_t memorySize) {
    if (header.format.empty()) {
        return {};
    }
    if (!PlayableChannelCount(header.channels)) {
        return std::to_string(header.channels) +
               " channels: OpenAL plays 1, 2, 4, 6, 7 or 8 channels";
    }
    const std::string rate =
        "a sample rate of " + std::to_string(header.sampleRate) + " samples a second";
    // Passing this and the channel check keeps the product below under 2^35, so it cannot
    // overflow.
    if (header.sampleRate == 0 || header.sampleRate > kMaxSampleRate) {
        return rate + ": OpenAL plays 1 to " + std::to_string(kMaxSampleRate);
    }
    // Samples are 16 bits.
    const std::uint64_t second = header.sampleRate * header.channels * 2;
    if (kind == AssetKind::kMusic && second > memorySize) {
        return rate + " in " + std::to_string(header.channels) + " channels: a second of it, " +
               std::to_string(second) + " bytes, is more than the machine's memory (" +
               std::to_string(memorySize) + " bytes)";
    }
    return {};
}

std::string SoundFileRefusal(const std::string& path, AssetKind kind) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    return SoundRefusal(ReadSoundHeader(file), kind, PhysicalMemorySize());
}

std::uint64_t PhysicalMemorySize() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for an unknown value, which the casts would turn into a huge one.
    if (pages > 0 && size > 0) {
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
    }
#endif
    // No second of samples exceeds this, so an unknown memory size refuses no track.
    return std::numeric_limits<std::uint64_t>::max();
}
