// The preview's watcher on both systems: a save under a folder of any name is one batch that
// names it as the loader does, editor files are no change, and a tree made again is watched
// again. Real time passes here: Windows hands changes over from a thread of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "content/Files.hpp"
#include "tools/preview/Watcher.hpp"

namespace fs = std::filesystem;
using Clock = TreeWatcher::Clock;

namespace {

class TreeWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               PathOf("vaelmoor-watch-" + std::to_string(std::random_device{}()) + " é");
        fs::create_directories(root / PathOf("Scenes/Ωμέγα"));
        watcher = std::make_unique<TreeWatcher>(root);
    }
    void TearDown() override {
        watcher.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The first batch that settles within a few seconds, if any.
    std::optional<ChangeBatch> NextBatch(
        std::chrono::milliseconds within = std::chrono::seconds(5)) {
        const Clock::time_point end = Clock::now() + within;
        while (Clock::now() < end) {
            watcher->Poll();
            if (auto batch = watcher->TakeSettled()) {
                return batch;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    fs::path root;
    std::unique_ptr<TreeWatcher> watcher;
};

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST_F(TreeWatchTest, ASaveIsOneBatchNamingTheFileAsTheLoaderDoes) {
    const fs::path scene = root / PathOf("Scenes/Ωμέγα/σκηνή.json");
    Write(scene, "{}");
    Write(root / PathOf("Scenes/Ωμέγα/.σκηνή.json.swp"), "x");
    const auto batch = NextBatch();
    ASSERT_TRUE(batch);
    EXPECT_FALSE(batch->rescan);
    EXPECT_EQ(batch->paths.count(PathString(fs::canonical(scene))), 1u);
    for (const std::string& path : batch->paths) {
        EXPECT_EQ(path.find(".swp"), std::string::npos) << path;
        EXPECT_EQ(path.find('\\'), std::string::npos) << path;
    }
    EXPECT_FALSE(NextBatch(std::chrono::milliseconds(300))) << "one save, one batch";
}

TEST_F(TreeWatchTest, AnEditorsFilesAloneAreNoChange) {
    Write(root / "Scenes/main.json~", "x");
    Write(root / "Scenes/#main.json#", "x");
    EXPECT_FALSE(NextBatch(std::chrono::milliseconds(500)));
}

TEST_F(TreeWatchTest, ATreeMadeAgainIsWatchedAgain) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine's RemoveDirectory does not return while a read of the folder's changes "
                    "is pending; Linux runs this";
#endif
    fs::remove_all(root);
    ASSERT_TRUE(NextBatch()) << "the tree's going is a change";
    EXPECT_FALSE(watcher->Trouble().empty());
    fs::create_directories(root / "Scenes");
    const auto back = NextBatch(std::chrono::seconds(8));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->rescan);
    EXPECT_EQ(watcher->Trouble(), "");
    Write(root / "Scenes/new.json", "{}");
    const auto after = NextBatch();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->paths.count(PathString(fs::canonical(root) / "Scenes/new.json")), 1u);
}
