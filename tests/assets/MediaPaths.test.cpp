// The strings the walk hands the loaders, for files named in any script, open through SFML's
// narrow file names on every system as they do through the files layer
// (tests/content/Files.test.cpp).
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "content/AssetWalk.hpp"
#include "content/Files.hpp"

namespace fs = std::filesystem;

namespace {

class MediaPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               PathOf("vaelmoor-media-paths-" + std::to_string(std::random_device{}()) + " Ωμέγα");
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
};

// Written through the system's own (wide on Windows) names: SFML did not just make a file of a
// mangled name of its own.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Png() {
    sf::Image image;
    image.create(3, 2, sf::Color(10, 20, 30));
    std::string bytes;
    const fs::path temporary = fs::temp_directory_path() / "vaelmoor-media-paths-plain.png";
    image.saveToFile(temporary.string());
    {
        std::ifstream in(temporary, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(temporary);
    return bytes;
}

}  // namespace

TEST_F(MediaPathsTest, SfmlOpensTheWalksStrings) {
    const std::string png = Png();
    ASSERT_FALSE(png.empty());
    const std::vector<std::string> cases = {"Backgrounds/café.png", "Ελληνικά/σκηνή.png",
                                            "名前/with space.png", "plain/ascii.png"};
    for (const std::string& relative : cases) {
        WriteBytes(root / PathOf(relative), png);
    }
    std::vector<std::string> walked;
    for (const char* folder : {"Backgrounds", "Ελληνικά", "名前", "plain"}) {
        for (const AssetEntry& entry : WalkEntries(root, PathOf(folder)).entries) {
            walked.push_back(entry.path);
        }
    }
    ASSERT_EQ(walked.size(), cases.size());
    for (const std::string& path : walked) {
        SCOPED_TRACE(path);
        sf::Image image;
        EXPECT_TRUE(image.loadFromFile(path)) << "SFML's narrow file name";
        EXPECT_EQ(image.getSize(), sf::Vector2u(3, 2));
    }
}
