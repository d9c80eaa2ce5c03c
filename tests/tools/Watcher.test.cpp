// The preview's watcher on real files in a temporary tree. Time is given, not waited for: the
// kernel queues an event within the call that causes it.
#include "tools/preview/Watcher.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/Fixtures.hpp"
#include "tools/preview/EditorFiles.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;
using Clock = TreeWatcher::Clock;

namespace {

// Gives a test a tree with one scene file, a watcher on it and a clock that moves when the test
// moves it.
class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder and the file are made before the watcher, so that making them is not part of
        // the first batch.
        fs::create_directories(dir / "Scenes");
        WriteFile(dir / "Scenes/main.json", "{}");
        watcher = std::make_unique<TreeWatcher>(dir.path());
    }

    // What the next settled batch holds, the clock moved on past the quiet time.
    std::optional<ChangeBatch> Settle() {
        // Poll collects the events at one moment, and TakeSettled asks a full quiet time later.
        // Nothing comes back when no change was collected.
        now += std::chrono::milliseconds(1);
        watcher->Poll(now);
        now += TreeWatcher::kQuiet;
        return watcher->TakeSettled(now);
    }

    // Batches name files by their full path, so the expected names need the temporary folder in
    // front.
    std::string At(const std::string& relative) const { return (dir / relative).string(); }

    // Declared before the watcher and so destroyed after it: the watched folder outlives the
    // watching.
    TempDir dir;
    std::unique_ptr<TreeWatcher> watcher;
    Clock::time_point now = Clock::now();
};

}  // namespace

TEST_F(WatcherTest, EverySaveAnEditorMakesIsOneBatchNamingTheFile) {
    WriteFile(dir / "Scenes/main.json", R"({"a": 1})");  // in place
    auto batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->paths, std::set<std::string>{At("Scenes/main.json")});
    EXPECT_FALSE(batch->rescan);

    // Written beside it, then renamed over it; a backup and a swap file come and go meanwhile.
    WriteFile(dir / "Scenes/main.json.tmp", R"({"a": 2})");
    // The temporary, the swap file and the backup must stay out of the batch, though the renames
    // pass through two of them. The save counts through the rename onto main.json.
    WriteFile(dir / "Scenes/.main.json.swp", "swap");
    fs::rename(dir / "Scenes/main.json", dir / "Scenes/main.json~");
    fs::rename(dir / "Scenes/main.json.tmp", dir / "Scenes/main.json");
    fs::remove(dir / "Scenes/main.json~");
    batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->paths, std::set<std::string>{At("Scenes/main.json")});
    // The batch was handed over by the call before, so a second one has nothing left to give.
    EXPECT_FALSE(Settle()) << "nothing more";
}

TEST_F(WatcherTest, EditorFilesAloneChangeNothing) {
    for (const char* name : {"Scenes/.main.json.swp", "Scenes/4913", "Scenes/main.json~",
                             "Scenes/.#main.json", "Scenes/x.tmp"}) {
        WriteFile(dir / name, "x");
        fs::remove(dir / name);
    }
    EXPECT_FALSE(watcher->Poll(now));
    EXPECT_FALSE(Settle());
}

TEST_F(WatcherTest, FoldersMadeLaterAreWatchedAndDeletionsAndMovesAway) {
    WriteFile(dir / "Sprites/ui/button.png", "png");  // a new folder, with a file in it already
    auto batch = Settle();
    ASSERT_TRUE(batch);
    // The files inside may exist before the new folder can be watched, so the test asks for the
    // topmost new folder and not for the files.
    EXPECT_TRUE(batch->paths.count(At("Sprites"))) << "the reload walks the new folder";

    WriteFile(dir / "Sprites/ui/lit.png", "png");
    batch = Settle();
    ASSERT_TRUE(batch) << "a folder made later is watched";
    EXPECT_TRUE(batch->paths.count(At("Sprites/ui/lit.png")));

    fs::remove(dir / "Sprites/ui/lit.png");
    // The new place is in the same tree, but the test looks for the old path: whatever used that
    // file has to learn that it is gone.
    fs::rename(dir / "Sprites/ui/button.png", dir / "elsewhere.png");
    batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->paths.count(At("Sprites/ui/lit.png")));
    EXPECT_TRUE(batch->paths.count(At("Sprites/ui/button.png")));
}

TEST_F(WatcherTest, ABurstIsOneBatchOnceTheTreeIsQuiet) {
    for (int i = 0; i < 1000; ++i) {
        WriteFile(dir / ("Scenes/s" + std::to_string(i % 50) + ".json"), std::to_string(i));
        // The clock gains 5 ms at every tenth write, 500 ms over the burst, while i % 50 writes
        // the same 50 names 20 times each.
        now += std::chrono::milliseconds(i % 10 == 0 ? 5 : 0);  // never 100 ms apart
        watcher->Poll(now);
        EXPECT_FALSE(watcher->TakeSettled(now)) << "settled in the middle of the burst";
    }
    // The quiet time counts from the last event. Half of it is too early; exactly the whole of it
    // is enough.
    EXPECT_FALSE(watcher->TakeSettled(now + TreeWatcher::kQuiet / 2));
    const auto batch = watcher->TakeSettled(now + TreeWatcher::kQuiet);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->paths.size(), 50u);
    EXPECT_FALSE(Settle());
}

TEST_F(WatcherTest, AnOverflowOfTheKernelsQueueAsksForARescan) {
    // Stays in force when the file cannot be opened, since a stream that failed to open leaves the
    // value alone.
    std::size_t queued = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    // Two events a file (made, written and closed), unread until the queue overflows.
    for (std::size_t i = 0; i < queued / 2 + 100; ++i) {
        // The temporary stream opens and closes the file in one statement. With a queue of 16384,
        // 8292 files make 16584 events, 200 more than fit, and no Poll may run in between.
        std::ofstream(dir / ("Scenes/f" + std::to_string(i)));
    }
    const auto batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->rescan);
}

TEST(EditorFiles, NamesTable) {
    // The rows marked false are near misses: the same marks at another place in the name, or a
    // number followed by an extension.
    const struct {
        const char* name;
        bool editor;
    } cases[] = {
        {".main_menu.json.swp", true},
        {".main_menu.json.swo", true},
        {".swp", true},
        {"4913", true},
        {"main_menu.json~", true},
        {".#main_menu.json", true},
        {"#main_menu.json#", true},
        {".goutputstream-AB12CD", true},
        {"main_menu.json___jb_tmp___", true},
        {"save.tmp", true},
        {"main_menu.json", false},
        {"swp.json", false},
        {"4913.png", false},
        {".hidden.png", false},
        {"#1.png", false},
        {"notes.swp.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEditorFile(c.name), c.editor) << c.name;
    }
}
