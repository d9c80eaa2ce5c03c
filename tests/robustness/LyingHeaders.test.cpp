// Media files whose headers claim more than the files hold. Loading must cost what the file
// holds: a 13 KB WAV file whose data chunk claims 4 GB once took 45 s and 8.5 GB at start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/AssetStore.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The process's peak resident memory since the last ResetPeakMemory, in KiB.
long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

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
