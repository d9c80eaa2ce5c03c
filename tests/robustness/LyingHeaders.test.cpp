// Media files whose headers claim more than the files hold, or what cannot work. Loading must cost
// what the file holds: believed, a 13 KB WAV file whose data chunk claims 4 GB takes 45 s and
// 8.5 GB at start-up, and so does a 244-byte track claiming 4,294,967,295 samples a second; an
// 18-byte TGA header claiming 16384 x 16384 pixels takes 2 GB and 13 s to show nothing.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetStore.hpp"
#include "tests/support/Fixtures.hpp"
#include "tests/support/OwnAllocator.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// Overwrites a little-endian 32-bit field of a file.
void Patch32(const fs::path& path, std::size_t at, std::uint32_t value) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at));
    for (int i = 0; i < 4; ++i) {
        file.put(static_cast<char>(value >> (8 * i)));
    }
}

void Truncate(const fs::path& path, std::uintmax_t size) {
    fs::resize_file(path, size);
}

void Patch16(const fs::path& path, std::size_t at, std::uint16_t value) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at));
    file.put(static_cast<char>(value & 0xFF));
    file.put(static_cast<char>(value >> 8));
}

std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Be32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
            static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// Image files that claim side x side pixels and hold none, one per format with a bound.
std::vector<std::pair<std::string, std::string>> HeadersWithoutPixels(unsigned side) {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga.replace(12, 4, Le16(side) + Le16(side));
    tga[16] = 32;
    std::string bmp = "BM" + std::string(52, '\0');
    bmp.replace(10, 1, "\x36");
    bmp.replace(14, 1, "\x28");
    bmp.replace(18, 8, Le16(side) + Le16(0) + Le16(side) + Le16(0));
    bmp.replace(26, 4, Le16(1) + Le16(24));
    std::string psd = "8BPS" + std::string(36, '\0');
    psd[5] = 1;
    psd[13] = 3;
    psd.replace(14, 8, Be32(side) + Be32(side));
    psd[23] = 8;
    psd[25] = 3;
    const std::string gif = "GIF89a" + Le16(side) + Le16(side) + std::string(3, '\0') + "," +
                            std::string(4, '\0') + Le16(side) + Le16(side) + std::string(1, '\0') +
                            "\x02";
    const std::string sides = std::to_string(side) + " " + std::to_string(side);
    return {{"tga", tga},
            {"bmp", bmp},
            {"psd", psd},
            {"gif", gif},
            {"ppm", "P6\n" + sides + "\n255\n"},
            {"hdr", "#?RADIANCE\n\n-Y " + sides.substr(0, sides.find(' ')) + " +X " +
                        std::to_string(side) + "\n"}};
}

}  // namespace

TEST(LyingHeaders, ASoundShorterThanItsHeaderSaysIsAnEmptyBufferAtTheCostOfTheFile) {
    const struct {
        const char* name;
        void (*lie)(const fs::path&);
    } cases[] = {
        // The RIFF data chunk's size is at byte 40 of SFML's 44-byte header.
        {"data chunk claims 4 GB", [](const fs::path& p) { Patch32(p, 40, 0xFFFFFFF0u); }},
        {"cut in half", [](const fs::path& p) { Truncate(p, fs::file_size(p) / 2); }},
        {"header only", [](const fs::path& p) { Truncate(p, 44); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path root = dir / "game/Assets";
        MakeKindFolders(root);
        WriteSound(root / "Sounds/liar.wav", 6000);
        c.lie(root / "Sounds/liar.wav");
        WriteSound(root / "Sounds/honest.wav", 500);
        const Settings settings = SettingsFor(dir / "game/vaelmoor");

        AssetStore store;
        ResetPeakMemory();
        const long before = PeakMemoryKiB();
        const auto start = std::chrono::steady_clock::now();
        store.LoadAll(settings);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(PeakMemoryKiB() - before, 256 * 1024) << "KiB more at the peak";
        EXPECT_LT(took.count(), 10.0) << "seconds";
        ASSERT_NE(store.audio.sounds["Sounds/liar"].getBuffer(), nullptr);
        EXPECT_EQ(store.audio.sounds["Sounds/liar"].getBuffer()->getSampleCount(), 0u);
        ASSERT_NE(store.audio.sounds["Sounds/honest"].getBuffer(), nullptr);
        EXPECT_EQ(store.audio.sounds["Sounds/honest"].getBuffer()->getSampleCount(), 500u);
    }
}

// Every file here fails as a corrupt one does, before its decoder or stream allocates what its
// header claims: at once, at the cost of its bytes, with a message naming it and why.
TEST(LyingHeaders, WhatCannotWorkFailsAtOnceNamedAndAtTheCostOfTheFile) {
    TempDir dir;
    const fs::path root = dir / "game/Assets";
    MakeKindFolders(root);
    const unsigned largest = sf::Texture::getMaximumSize();
    struct Expected {
        std::string file;
        std::string says;
    };
    std::vector<Expected> images;
    // Within the largest texture, so that the missing pixels are what refuses them.
    for (const auto& [extension, bytes] : HeadersWithoutPixels(largest)) {
        const std::string file = "Sprites/claims." + extension;
        WriteFile(root / file, bytes);
        images.push_back({file, "header claims " + std::to_string(largest) + " x " +
                                    std::to_string(largest) + " pixels, which take at least"});
    }
    WritePng(root / "Backgrounds/wide.png", largest + 1, 1, sf::Color::Red);
    images.push_back({"Backgrounds/wide.png", "larger than the largest texture"});
    // A real JPEG, its frame header rewritten to claim the largest texture's size.
    {
        sf::Image small;
        small.create(16, 16, sf::Color::Blue);
        ASSERT_TRUE(small.saveToFile((root / "Sprites/claims_jpeg.jpg").string()));
        std::ifstream in(root / "Sprites/claims_jpeg.jpg", std::ios::binary);
        std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::size_t frame = jpeg.find("\xFF\xC0");
        ASSERT_NE(frame, std::string::npos);
        const std::string side = Be32(largest).substr(2);
        jpeg.replace(frame + 5, 4, side + side);
        WriteFile(root / "Sprites/claims_jpeg.jpg", jpeg);
        images.push_back({"Sprites/claims_jpeg.jpg", "its JPEG header claims"});
    }
    std::vector<Expected> sounds;
    for (const char* kind : {"Music", "Sounds"}) {
        const std::string fast = std::string(kind) + "/fast.wav";
        WriteSound(root / fast, 4000);
        Patch32(root / fast, 24, 0xFFFFFFFFu);  // the sample rate
        sounds.push_back({fast, "(a sample rate of 4294967295 samples a second"});
        const std::string three = std::string(kind) + "/three.wav";
        WriteSound(root / three, 3000);
        Patch16(root / three, 22, 3);  // the channel count
        sounds.push_back({three, "(3 channels: OpenAL plays"});
    }

    std::ostringstream said;
    std::streambuf* const stderrBuffer = sf::err().rdbuf(said.rdbuf());
    AssetStore store;
    ResetPeakMemory();
    const long before = PeakMemoryKiB();
    const auto start = std::chrono::steady_clock::now();
    store.LoadAll(SettingsFor(dir / "game/vaelmoor"));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const long grew = PeakMemoryKiB() - before;
    sf::err().rdbuf(stderrBuffer);

    // At 16384 pixels a side the least of them claims 800 MB decoded (the BMP, 3 bytes a pixel),
    // all together tens of gigabytes; the sanitizer build alone takes some tens of megabytes.
    EXPECT_LT(grew, 128 * 1024) << "KiB more at the peak";
    // Decoding what they claim took tens of seconds each; the sanitizer builds run several times
    // slower, and CI runs them beside other tests.
#ifdef VAELMOOR_OWN_ALLOCATOR
    const double limit = 4.0;
#else
    const double limit = 1.0;
#endif
    EXPECT_LT(took.count(), limit) << "seconds";
    const std::string messages = said.str();
    for (const Expected& image : images) {
        SCOPED_TRACE(image.file);
        const AssetId id = fs::path(image.file).replace_extension().string();
        EXPECT_EQ(store.textures.at(id).getSize(), sf::Vector2u(0, 0));
        EXPECT_NE(messages.find("Failed to load image \"" + (root / image.file).string() +
                                "\". Reason: "),
                  std::string::npos)
            << messages;
        EXPECT_NE(messages.find(image.says), std::string::npos) << messages;
    }
    for (const Expected& sound : sounds) {
        SCOPED_TRACE(sound.file);
        const AssetId id = fs::path(sound.file).replace_extension().string();
        if (id.rfind("Music/", 0) == 0) {
            EXPECT_EQ(store.audio.music.at(id).getChannelCount(), 0u) << "a stream that is open";
        } else {
            ASSERT_NE(store.audio.sounds.at(id).getBuffer(), nullptr);
            EXPECT_EQ(store.audio.sounds.at(id).getBuffer()->getSampleCount(), 0u);
        }
        EXPECT_NE(messages.find("Failed to open sound file \"" + (root / sound.file).string() +
                                "\" " + sound.says),
                  std::string::npos)
            << messages;
    }
}
