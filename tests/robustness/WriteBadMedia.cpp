// Writes the media files of the bad-input table (bad_inputs.sh): a good file of each kind, and
// damaged ones made from it the way files really break: cut short, bytes overwritten, headers
// that lie about sizes, channels or rates. Deterministic, so a failing case can be rerun as is.
// Usage: vaelmoor-write-bad-media OUTPUT_FOLDER FONT_FILE
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/HostileMedia.hpp"

using testing_support::CgbiPngClaiming;
using testing_support::GifScreenOfOnePixel;
using testing_support::JpegOfScans;
using testing_support::PngInflatingTo;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes Truncated(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Every byte from `from` on replaced by noise from a fixed generator: the header survives, so the
// decoder gets past its format check and into the damaged body.
Bytes Corrupted(Bytes bytes, std::size_t from) {
    std::uint32_t state = 2463534242u;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put32BigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
    }
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A PNG whose header claims width x height, with its checksum made right, and the image data of
// the small original: the decoder believes the size until the data runs out.
Bytes PngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), ..., CRC after 13 bytes.
    Put32BigEndian(png, 16, width);
    Put32BigEndian(png, 20, height);
    Put32BigEndian(png, 29, Crc32(png.data() + 12, 17));
    return png;
}

// The bytes of text, as a file holds them.
Bytes Text(const std::string& text) {
    return {text.begin(), text.end()};
}

Bytes Le16Bytes(unsigned value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Headers of the formats the image decoder reads, each claiming 16384 x 16384 pixels and followed
// by none: decoded as they were, they cost gigabytes and seconds to show nothing.
std::vector<std::pair<std::string, Bytes>> HeadersWithoutPixels(const Bytes& jpeg) {
    constexpr unsigned kSide = 16384;
    Bytes tga(18, 0);  // uncompressed true colour, 32 bits a pixel
    tga[2] = 2;
    Put16(tga, 12, kSide);
    Put16(tga, 14, kSide);
    tga[16] = 32;
    Bytes bmp(54, 0);  // 24 bits a pixel, uncompressed
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 10, 54);
    Put32(bmp, 14, 40);
    Put32(bmp, 18, kSide);
    Put32(bmp, 22, kSide);
    Put16(bmp, 26, 1);
    Put16(bmp, 28, 24);
    Bytes psd = Joined({Text("8BPS"), Bytes{0, 1}, Bytes(6, 0), Bytes{0, 3}, Bytes(8, 0),
                        Bytes{0, 8, 0, 3}, Bytes(14, 0)});  // RGB, 8 bits, raw
    Put32BigEndian(psd, 14, kSide);
    Put32BigEndian(psd, 18, kSide);
    const Bytes gif =
        Joined({Text("GIF89a"), Le16Bytes(kSide), Le16Bytes(kSide), Bytes(3, 0), Text(","),
                Bytes(4, 0), Le16Bytes(kSide), Le16Bytes(kSide), Bytes{0, 2}});
    // The frame header of a real file, its size rewritten: the first SOF0 marker.
    Bytes bigJpeg = jpeg;
    for (std::size_t i = 0; i + 9 < bigJpeg.size(); ++i) {
        if (bigJpeg[i] == 0xFF && bigJpeg[i + 1] == 0xC0) {
            bigJpeg[i + 5] = bigJpeg[i + 7] = kSide >> 8;
            bigJpeg[i + 6] = bigJpeg[i + 8] = 0;
            break;
        }
    }
    return {
        {"tga", tga},
        {"bmp", bmp},
        {"psd", psd},
        {"gif", gif},
        {"jpg", bigJpeg},
        {"ppm", Text("P6\n16384 16384\n255\n")},
        {"hdr", Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 16384 +X 16384\n")},
    };
}

std::uint8_t Crc8(const Bytes& bytes, std::size_t from) {
    std::uint8_t crc = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint8_t>((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
        }
    }
    return crc;
}

std::uint16_t Crc16(const Bytes& bytes, std::size_t from) {
    std::uint16_t crc = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc = static_cast<std::uint16_t>(crc ^ bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
        }
    }
    return crc;
}

// A mono 16-bit FLAC stream at 44.1 kHz of `frames` frames of 32768 samples of silence, each a
// constant subframe of a few bytes: hours of honest sound that decode about as fast as memory is
// written, in a file of some 100 KB.
Bytes FlacOfSilence(std::uint32_t frames) {
    constexpr std::uint64_t kBlock = 32768;
    const std::uint64_t samples = kBlock * frames;
    Bytes flac = Text("fLaC");
    const Bytes info = {
        0x80, 0, 0, 34,  // the last metadata block: STREAMINFO, 34 bytes
        kBlock >> 8, 0, kBlock >> 8, 0, 0, 0, 0, 0, 0, 0,
        // 44100 Hz in 20 bits, 1 channel (0 in 3 bits), 16 bits (15 in 5 bits),
        // then 36 bits of sample count
        0x0A, 0xC4, 0x40, static_cast<std::uint8_t>(0xF0 | samples >> 32),
        static_cast<std::uint8_t>(samples >> 24), static_cast<std::uint8_t>(samples >> 16),
        static_cast<std::uint8_t>(samples >> 8), static_cast<std::uint8_t>(samples)};
    flac.insert(flac.end(), info.begin(), info.end());
    flac.resize(flac.size() + 16, 0);  // no MD5 signature
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const std::size_t start = flac.size();
        // Sync code, fixed block size; 32768 samples, 44.1 kHz; mono, 16 bits.
        const Bytes header = {0xFF, 0xF8, 0xF9, 0x08};
        flac.insert(flac.end(), header.begin(), header.end());
        // The frame number, coded as UTF-8 codes a character.
        if (frame < 0x80) {
            flac.push_back(static_cast<std::uint8_t>(frame));
        } else if (frame < 0x800) {
            flac.push_back(static_cast<std::uint8_t>(0xC0 | frame >> 6));
            flac.push_back(static_cast<std::uint8_t>(0x80 | (frame & 0x3F)));
        } else {
            flac.push_back(static_cast<std::uint8_t>(0xE0 | frame >> 12));
            flac.push_back(static_cast<std::uint8_t>(0x80 | ((frame >> 6) & 0x3F)));
            flac.push_back(static_cast<std::uint8_t>(0x80 | (frame & 0x3F)));
        }
        flac.push_back(Crc8(flac, start));
        // A constant subframe of value 0.
        flac.insert(flac.end(), {0x00, 0x00, 0x00});
        const std::uint16_t crc = Crc16(flac, start);
        flac.push_back(static_cast<std::uint8_t>(crc >> 8));
        flac.push_back(static_cast<std::uint8_t>(crc));
    }
    return flac;
}

std::string SavePng(const std::string& path, unsigned width, unsigned height, sf::Color color) {
    sf::Image image;
    image.create(width, height, color);
    for (unsigned x = 0; x < width; x += 3) {  // some detail, so the data compresses less
        image.setPixel(x, x % height, sf::Color::White);
    }
    if (!image.saveToFile(path)) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

std::string SaveSound(const std::string& path, unsigned seconds10, unsigned channels) {
    const unsigned rate = 22050;
    const std::size_t frames = rate * seconds10 / 10;
    std::vector<sf::Int16> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<sf::Int16>(6000 * std::sin(static_cast<double>(i / channels) * 0.06));
    }
    // No sound buffer: that would need an audio device.
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, rate, channels)) {
        throw std::runtime_error("cannot write " + path);
    }
    file.write(samples.data(), samples.size());
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER FONT_FILE\n";
        return 2;
    }
    try {
        const std::string out = std::string(argv[1]) + "/";
        const Bytes png = Read(SavePng(out + "good.png", 64, 48, sf::Color(48, 96, 192)));
        SavePng(out + "loading.png", 16, 9, sf::Color(10, 10, 10));
        const Bytes ogg = Read(SaveSound(out + "good.ogg", 20, 2));
        const Bytes wav = Read(SaveSound(out + "good.wav", 3, 1));
        const Bytes ttf = Read(argv[2]);
        Write(out + "good.ttf", ttf);

        Write(out + "png_truncated.png", Truncated(png, png.size() / 2));
        Write(out + "png_header_only.png", Truncated(png, 33));
        Write(out + "png_corrupt.png", Corrupted(png, 41));
        Write(out + "png_claims_100000x100000.png", PngClaiming(png, 100000, 100000));
        Write(out + "png_claims_zero_width.png", PngClaiming(png, 0, 48));
        // A BMP without its last row's padding byte, as some encoders write it: SFML shows it.
        {
            sf::Image image;
            image.create(101, 50, sf::Color(200, 40, 40));
            if (!image.saveToFile(out + "bmp_without_last_padding.bmp")) {
                throw std::runtime_error("cannot write a BMP");
            }
            const Bytes bmp = Read(out + "bmp_without_last_padding.bmp");
            Write(out + "bmp_without_last_padding.bmp", Truncated(bmp, bmp.size() - 1));
        }
        // Small files that cost what their headers do not say.
        Write(out + "png_inflates_to_1400_mib.png", Text(PngInflatingTo(1400)));
        Write(out + "gif_screen_16384_image_1x1.gif", Text(GifScreenOfOnePixel(16384)));
        Write(out + "png_cgbi_16384x65536.png", Text(CgbiPngClaiming(16384, 65536, 1024)));
        Write(out + "jpeg_20000_scans.jpg", Text(JpegOfScans(4096, 20000)));
        // Wider than the largest texture of any OpenGL driver, and honest.
        SavePng(out + "png_40000x4.png", 40000, 4, sf::Color(48, 96, 192));
        const Bytes jpeg = Read(SavePng(out + "good.jpg", 64, 48, sf::Color(48, 96, 192)));
        for (const auto& [extension, bytes] : HeadersWithoutPixels(jpeg)) {
            Write(out + "claims_16384_no_pixels." + extension, bytes);
        }

        Write(out + "ogg_truncated.ogg", Truncated(ogg, ogg.size() / 2));
        Write(out + "ogg_headers_only.ogg", Truncated(ogg, 4000));
        Write(out + "ogg_corrupt.ogg", Corrupted(ogg, 200));
        Write(out + "ogg_corrupt_headers.ogg", Corrupted(ogg, 60));

        // RIFF header: channels at 22, rate at 24, byte rate 28, block align 32, bits 34,
        // data size at 40.
        Write(out + "wav_truncated.wav", Truncated(wav, wav.size() / 2));
        Write(out + "wav_header_only.wav", Truncated(wav, 44));
        Write(out + "wav_corrupt.wav", Corrupted(wav, 12));
        // Header fields rewritten: name, then (offset, width in bytes, value) for each field.
        struct Field {
            std::size_t offset;
            int width;
            std::uint32_t value;
        };
        const std::pair<const char*, std::vector<Field>> lies[] = {
            {"wav_zero_channels", {{22, 2, 0}}},
            {"wav_65535_channels", {{22, 2, 65535}}},
            {"wav_zero_rate", {{24, 4, 0}, {28, 4, 0}}},
            {"wav_zero_bits", {{34, 2, 0}}},
            {"wav_12_bits", {{34, 2, 12}}},
            {"wav_data_size_4gb", {{40, 4, 0xFFFFFFF0u}}},
            // A track opens with a second of samples allocated: 8.5 GB at this rate.
            {"wav_rate_4294967295", {{24, 4, 0xFFFFFFFFu}, {28, 4, 0xFFFFFFFEu}}},
            {"wav_3_channels", {{22, 2, 3}, {32, 2, 6}}},
            // Unusual and honest: SFML and OpenAL play them.
            {"wav_800_khz", {{24, 4, 800000}, {28, 4, 1600000}}},
            {"wav_1_mhz", {{24, 4, 1000000}, {28, 4, 2000000}}},
        };
        for (const auto& [name, fields] : lies) {
            Bytes bad = wav;
            for (const Field& field : fields) {
                if (field.width == 2) {
                    Put16(bad, field.offset, static_cast<std::uint16_t>(field.value));
                } else {
                    Put32(bad, field.offset, field.value);
                }
            }
            Write(out + name + ".wav", bad);
        }

        // Honest, and more than a memory limit leaves room for: 512 MB of samples.
        Write(out + "flac_268m_samples_of_silence.flac", FlacOfSilence(8192));

        Write(out + "ttf_truncated.ttf", Truncated(ttf, ttf.size() / 2));
        Write(out + "ttf_header_only.ttf", Truncated(ttf, 12));
        Write(out + "ttf_corrupt_tables.ttf", Corrupted(ttf, 12 + 16 * 8));
        Write(out + "ttf_corrupt_glyphs.ttf", Corrupted(ttf, ttf.size() / 4));
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
