// Sound headers read before a file is opened, over small hand-made headers and over real files.
#include "media/SoundHeaders.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Fixtures.hpp"

namespace {

// Low byte first, whatever the machine's own byte order: 44100 is 0xAC44 and gives the bytes 44
// AC. Bits above the sixteenth are dropped without a word, which the oversized WAV cases rely on.
std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
// The low half goes first and each half is little-endian in turn, so 44100 becomes 44 AC 00 00.
std::string Le32(std::uint32_t value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

// A PCM WAV file: a "LIST" chunk of odd size (padded) before "fmt ", as some editors write.
std::string Wav(unsigned channels, std::uint32_t rate) {
    // The LIST size says 3 and leaves out the pad byte, so a reader has to step over 4 bytes to
    // land on "fmt ". The channel count then sits at byte 34 and the rate at bytes 36 to 39.
    // Fields worked out from these may wrap: 65535 channels give a block size of 131070, stored as
    // 65534, and the expected values still hold because they come from the channel and rate
    // fields.
    return "RIFF" + Le32(0) + "WAVE" + "LIST" + Le32(3) + "abc" + std::string(1, '\0') + "fmt " +
           Le32(16) + Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * 2 * channels) +
           Le16(2 * channels) + Le16(16) + "data" + Le32(0);
}

// One Ogg page holding Vorbis's identification header.
std::string Ogg(unsigned channels, std::uint32_t rate) {
    // The 22 zero bytes fill the page header up to the segment count, its checksum included, so
    // the reader is expected to accept a page whose checksum is zero. The packet starts at byte
    // 28, after the one-entry segment table.
    return "OggS" + std::string(22, '\0') + "\x01" + "\x1E" + "\x01" + "vorbis" + Le32(0) +
           static_cast<char>(channels) + Le32(rate) + std::string(13, '\0');
}

// STREAMINFO: rate in 20 bits, channels less one in 3, then bits per sample.
std::string Flac(unsigned channels, std::uint32_t rate, bool id3) {
    std::string info(34, '\0');
    // The 20-bit rate is spread over three bytes, highest bits first. 655350 is 0x9FFF6: 9F here,
    // FF in the next byte, and the last 6 in the upper half of byte 12.
    info[10] = static_cast<char>(rate >> 12);
    info[11] = static_cast<char>(rate >> 4);
    // Three channels are stored as 2, shifted past the lowest bit, which belongs to the sample
    // size; with the 6 above, the byte is 0x64. Channels must be 1 to 8 to fit the three bits.
    info[12] = static_cast<char>((rate & 15) << 4 | (channels - 1) << 1);
    // The sample size is also stored less one: 15 means 16 bits. Its top bit is the zero left in
    // byte 12.
    info[13] = static_cast<char>(15 << 4);
    // An ID3 size holds seven bits to a byte, so 00 00 01 00 means 128, the number of spaces that
    // follow. Read as a plain 32-bit number it would be 256, and the reader would skip past
    // "fLaC". The lengths are passed because the literals contain zero bytes, which would
    // otherwise end them early.
    const std::string tag = id3 ? "ID3" + std::string("\x04\x00\x00", 3) +
                                      std::string("\x00\x00\x01\x00", 4) + std::string(128, ' ')
                                : "";
    // 0x80 marks the last metadata block, of type 0 (STREAMINFO), and 0x22 is its length, 34.
    return tag + "fLaC" + std::string("\x80\x00\x00\x22", 4) + info;
}

SoundHeader Read(const std::string& bytes) {
    std::istringstream in(bytes);
    return ReadSoundHeader(in);
}

}  // namespace

TEST(SoundHeaders, ReadsRateAndChannelsOfEachFormat) {
    // Input that is not recognised, or ends too soon, is expected to give an empty format with
    // zeros and no exception. The cut at 38 bytes falls in the middle of the WAV's rate field,
    // after its channel count has gone by.
    const struct {
        const char* name;
        std::string bytes;
        std::string format;
        std::uint64_t channels, rate;
    } cases[] = {
        {"WAV after a padded chunk", Wav(2, 44100), "WAV", 2, 44100},
        {"WAV claiming 2^32 - 1 samples a second", Wav(1, 0xFFFFFFFFu), "WAV", 1, 0xFFFFFFFFu},
        {"WAV of 65535 channels", Wav(65535, 22050), "WAV", 65535, 22050},
        {"WAV without a format chunk", "RIFF" + Le32(0) + "WAVE" + "data" + Le32(0), "", 0, 0},
        {"WAV cut in its format chunk", Wav(2, 44100).substr(0, 38), "", 0, 0},
        {"Ogg Vorbis", Ogg(6, 48000), "OGG", 6, 48000},
        {"Ogg, not Vorbis", "OggS" + std::string(22, '\0') + "\x01\x13OpusHead", "", 0, 0},
        {"FLAC", Flac(8, 192000, false), "FLAC", 8, 192000},
        {"FLAC after an ID3 tag", Flac(3, 655350, true), "FLAC", 3, 655350},
        {"not a sound", "hello, world", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundHeader header = Read(c.bytes);
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.channels, c.channels);
        EXPECT_EQ(header.sampleRate, c.rate);
    }
}

TEST(SoundHeaders, RefusesChannelCountsAndRatesOpenALCannotPlay) {
    // Against a machine of 1 GB: a second of a track is its streaming buffer.
    constexpr std::uint64_t kMemory = 1u << 30;
    const struct {
        std::uint64_t channels, rate;
        AssetKind kind;
        std::string refusal;  // a piece of it; empty: none
    } cases[] = {
        {1, 44100, AssetKind::kSound, ""},
        {2, 1, AssetKind::kMusic, ""},
        {4, 48000, AssetKind::kSound, ""},
        {6, 768000, AssetKind::kMusic, ""},
        {7, 96000, AssetKind::kSound, ""},
        {8, 192000, AssetKind::kMusic, ""},
        // Unusual, and played by SFML and OpenAL.
        {1, 800000, AssetKind::kSound, ""},
        {2, 1000000, AssetKind::kMusic, ""},
        {0, 44100, AssetKind::kSound, "0 channels: OpenAL plays 1, 2, 4, 6, 7 or 8 channels"},
        {3, 44100, AssetKind::kMusic, "3 channels"},
        {5, 44100, AssetKind::kSound, "5 channels"},
        {9, 44100, AssetKind::kSound, "9 channels"},
        {65535, 22050, AssetKind::kMusic, "65535 channels"},
        {1, 0, AssetKind::kSound,
         "a sample rate of 0 samples a second: OpenAL plays 1 to 2147483647"},
        // OpenAL takes the rate as a signed 32-bit count.
        {1, kMaxSampleRate, AssetKind::kSound, ""},
        {2, kMaxSampleRate + 1, AssetKind::kSound, "a sample rate of 2147483648"},
        {1, 0xFFFFFFFFu, AssetKind::kMusic, "a sample rate of 4294967295"},
        // A sound's samples are counted as they are read; a track's second is allocated at once.
        {8, 100000000, AssetKind::kSound, ""},
        {8, 100000000, AssetKind::kMusic,
         "a sample rate of 100000000 samples a second in 8 channels: a second of it, 1600000000 "
         "bytes, is more than the machine's memory (1073741824 bytes)"},
    };
    for (const auto& c : cases) {
        SoundHeader header;
        // The format must not be empty, or SoundRefusal would judge nothing and the refusal cases
        // would fail.
        header.format = "WAV";
        header.channels = c.channels;
        header.sampleRate = c.rate;
        const std::string refusal = SoundRefusal(header, c.kind, kMemory);
        // An accepted sound must give exactly the empty string; a refused one need only contain
        // the expected piece.
        if (c.refusal.empty()) {
            EXPECT_EQ(refusal, "") << c.channels << " channels at " << c.rate;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
    // Three channels at a rate of 0 would be refused on both counts if the format were known.
    EXPECT_EQ(SoundRefusal(SoundHeader{"", 3, 0}, AssetKind::kSound, kMemory), "")
        << "not recognised: the reader judges it";
    EXPECT_GT(PhysicalMemorySize(), std::uint64_t{64} << 20);
}

// Files as SFML writes them, in every format it writes.
TEST(SoundHeaders, RealFilesAreReadAsWritten) {
    testing_support::TempDir dir;
    // Room for 100 frames of up to 8 channels; the widest file below takes 600 samples of it.
    const std::vector<sf::Int16> silence(8 * 100, 0);
    for (const char* extension : {"wav", "ogg", "flac"}) {
        for (unsigned channels : {1u, 2u, 3u, 6u}) {
            const std::string path = (dir / ("sound." + std::string(extension))).string();
            {
                // The inner block destroys the file before it is read back, which closes it and
                // finishes what is on disk.
                sf::OutputSoundFile file;
                ASSERT_TRUE(file.openFromFile(path, 22050, channels)) << path;
                // SFML counts samples over all channels, not frames, so 100 frames of 6 channels
                // are 600.
                file.write(silence.data(), 100 * channels);
            }
            std::ifstream in(path, std::ios::binary);
            const SoundHeader header = ReadSoundHeader(in);
            SCOPED_TRACE(std::string(extension) + ", " + std::to_string(channels) + " channels");
            EXPECT_FALSE(header.format.empty());
            EXPECT_EQ(header.channels, channels);
            EXPECT_EQ(header.sampleRate, 22050u);
            // SFML writes three channels, yet the refusal must still come, since OpenAL has no
            // such layout.
            EXPECT_EQ(SoundFileRefusal(path, AssetKind::kMusic).empty(), channels != 3);
        }
    }
    // A file that cannot be opened gets no refusal here.
    EXPECT_EQ(SoundFileRefusal((dir / "nowhere.wav").string(), AssetKind::kSound), "");
}
