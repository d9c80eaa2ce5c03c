// Files named in any script, as an author's tree may name them, on every system: the strings the
// walk hands the loaders open through the C++ library and the stamps alike, read with "/" between
// the names, and give back identifiers as written (tests/assets/MediaPaths.test.cpp opens them
// through SFML).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include "content/AssetWalk.hpp"
#include "content/Files.hpp"

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               PathOf("vaelmoor-paths-" + std::to_string(std::random_device{}()) + " Ωμέγα");
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
};

// Written through the system's own (wide on Windows) names: whatever opens it below did not just
// make a file of a mangled name of its own.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST_F(PathsTest, EveryScriptOpensThroughTheWalksStrings) {
    const std::string bytes = "the bytes of an asset";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Backgrounds/café.png", "Backgrounds/café"},
        {"Ελληνικά/σκηνή.png", "Ελληνικά/σκηνή"},
        {"名前/with space.png", "名前/with space"},
        {"plain/ascii.png", "plain/ascii"},
    };
    for (const auto& [relative, id] : cases) {
        WriteBytes(root / PathOf(relative), bytes);
    }
    std::map<AssetId, std::string> walked;
    for (const char* folder : {"Backgrounds", "Ελληνικά", "名前", "plain"}) {
        for (const AssetEntry& entry : WalkEntries(root, PathOf(folder)).entries) {
            walked[entry.id] = entry.path;
        }
    }
    for (const auto& [relative, id] : cases) {
        SCOPED_TRACE(relative);
        ASSERT_EQ(walked.count(id), 1u) << "identifier as written";
        const std::string& path = walked[id];
        EXPECT_EQ(path, PathString(root) + "/" + relative) << "UTF-8, \"/\" between the names";
        EXPECT_EQ(path.find('\\'), std::string::npos);
        EXPECT_TRUE(fs::equivalent(PathOf(path), root / PathOf(relative)));

        std::ifstream text;
        EXPECT_TRUE(OpenTextFile(text, path));
        const FileStamp stamp = StampOf(path);
        EXPECT_TRUE(stamp.exists);
        EXPECT_EQ(stamp.size, bytes.size());
        EXPECT_FALSE(IsFolderOrSpecial(path));
        EXPECT_TRUE(IsFolder(PathString(PathOf(path).parent_path())));
    }
}

TEST_F(PathsTest, StampsTellEveryVersionOfAFileApart) {
    const std::string path = PathString(root / PathOf("é.json"));
    EXPECT_FALSE(StampOf(path).exists);
    WriteBytes(PathOf(path), "{}");
    const FileStamp first = StampOf(path);
    ASSERT_TRUE(first.exists);
    EXPECT_FALSE(first.folder);
    EXPECT_EQ(StampOf(path), first) << "nothing changed";

    WriteBytes(PathOf(path), "{ }");
    const FileStamp grown = StampOf(path);
    EXPECT_NE(grown, first);
    EXPECT_EQ(grown.size, 3u);

    // Another file of the same size and time renamed over it: another file all the same.
    const fs::path other = root / "other.json";
    WriteBytes(other, "{ }");
    fs::last_write_time(other, fs::last_write_time(PathOf(path)));
    fs::rename(other, PathOf(path));
    EXPECT_NE(StampOf(path), grown);

    const FileStamp folder = StampOf(PathString(root));
    EXPECT_TRUE(folder.exists);
    EXPECT_TRUE(folder.folder);
}
