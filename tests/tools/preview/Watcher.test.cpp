// The preview's watcher on real files in a temporary tree. Time is given, not waited for: the
// kernel queues an event within the call that causes it.
#include "tools/preview/Watcher.hpp"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "tests/support/Fixtures.hpp"
#include "tools/preview/EditorFiles.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;
using Clock = TreeWatcher::Clock;

namespace {

class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "Scenes");
        WriteFile(dir / "Scenes/main.json", "{}");
        watcher = std::make_unique<TreeWatcher>(dir.path());
    }

    // What the next settled batch holds, the clock moved on past the quiet time.
    std::optional<ChangeBatch> Settle() {
        now += std::chrono::milliseconds(1);
        watcher->Poll(now);
        now += TreeWatcher::kQuiet;
        return watcher->TakeSettled(now);
    }

    std::string At(const std::string& relative) const { return (dir / relative).string(); }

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
    WriteFile(dir / "Scenes/.main.json.swp", "swap");
    fs::rename(dir / "Scenes/main.json", dir / "Scenes/main.json~");
    fs::rename(dir / "Scenes/main.json.tmp", dir / "Scenes/main.json");
    fs::remove(dir / "Scenes/main.json~");
    batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->paths, std::set<std::string>{At("Scenes/main.json")});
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
    EXPECT_TRUE(batch->paths.count(At("Sprites"))) << "the reload walks the new folder";

    WriteFile(dir / "Sprites/ui/lit.png", "png");
    batch = Settle();
    ASSERT_TRUE(batch) << "a folder made later is watched";
    EXPECT_TRUE(batch->paths.count(At("Sprites/ui/lit.png")));

    fs::remove(dir / "Sprites/ui/lit.png");
    fs::rename(dir / "Sprites/ui/button.png", dir / "elsewhere.png");
    batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->paths.count(At("Sprites/ui/lit.png")));
    EXPECT_TRUE(batch->paths.count(At("Sprites/ui/button.png")));
}

TEST_F(WatcherTest, ABurstIsOneBatchOnceTheTreeIsQuiet) {
    for (int i = 0; i < 1000; ++i) {
        WriteFile(dir / ("Scenes/s" + std::to_string(i % 50) + ".json"), std::to_string(i));
        // Never 100 ms apart, and done within kLongest: 300 ms in all.
        now += std::chrono::milliseconds(i % 10 == 0 ? 3 : 0);
        watcher->Poll(now);
        EXPECT_FALSE(watcher->TakeSettled(now)) << "settled in the middle of the burst";
    }
    EXPECT_FALSE(watcher->TakeSettled(now + TreeWatcher::kQuiet / 2));
    const auto batch = watcher->TakeSettled(now + TreeWatcher::kQuiet);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->paths.size(), 50u);
    EXPECT_FALSE(Settle());
}

// Quiet for kQuiet after the latest change, or kLongest after the first, whichever is sooner.
TEST(WatcherRule, ChangesAreDueOnceQuietOrOnceTheFirstHasWaitedLongest) {
    using std::chrono::milliseconds;
    const struct {
        int first, last, due;  // ms
    } cases[] = {
        {0, 0, 100},        // one save
        {0, 50, 150},       // a save in two steps
        {0, 399, 499},      // a burst, quiet before the longest wait
        {0, 400, 500},      // both at once
        {0, 450, 500},      // still busy: the longest wait
        {0, 20000, 500},    // a storm
        {700, 750, 850},    // a later batch counts from its own first change
        {700, 1300, 1200},  // and is bounded from there
    };
    const Clock::time_point zero;
    for (const auto& c : cases) {
        EXPECT_EQ(TreeWatcher::DueAt(zero + milliseconds(c.first), zero + milliseconds(c.last)),
                  zero + milliseconds(c.due))
            << c.first << " to " << c.last;
    }
}

// An unrelated file written every 50 ms never leaves the tree quiet for kQuiet: an edit made
// meanwhile is still handed out within kLongest, and so is each change after it.
TEST_F(WatcherTest, ABusyTreeHandsOutAnEditWithinTheLongestWait) {
    const auto start = now;
    WriteFile(dir / "Scenes/main.json", R"({"edited": true})");
    watcher->Poll(now);
    std::optional<Clock::duration> shown;
    Clock::time_point lastBatch = start;
    for (int i = 0; i < 60; ++i) {  // 3 s
        now += std::chrono::milliseconds(50);
        WriteFile(dir / "busy.log", std::to_string(i));
        watcher->Poll(now);
        if (const auto batch = watcher->TakeSettled(now)) {
            if (!shown && batch->paths.count(At("Scenes/main.json"))) {
                shown = now - start;
            }
            EXPECT_LE(now - lastBatch, TreeWatcher::kLongest + std::chrono::milliseconds(50));
            lastBatch = now;
        }
    }
    ASSERT_TRUE(shown) << "never handed out while the writer kept on";
    EXPECT_LE(*shown, TreeWatcher::kLongest);
}

TEST_F(WatcherTest, AnOverflowOfTheKernelsQueueAsksForARescan) {
    std::size_t queued = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    // Two events a file (made, written and closed), unread until the queue overflows.
    for (std::size_t i = 0; i < queued / 2 + 100; ++i) {
        std::ofstream(dir / ("Scenes/f" + std::to_string(i)));
    }
    const auto batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->rescan);
}

// A watcher on dir / "game/Assets", with time given as the fixture above gives it.
class WatcherRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(root / "Scenes/main.json", "{}");
        watcher = std::make_unique<TreeWatcher>(root);
    }

    std::optional<ChangeBatch> Settle(Clock::duration later = {}) {
        now += std::chrono::milliseconds(1) + later;
        watcher->Poll(now);
        now += TreeWatcher::kQuiet;
        return watcher->TakeSettled(now);
    }

    // Whether a change to a file of the tree made now is seen.
    bool SeesAChangeTo(const std::string& relative) {
        WriteFile(root / relative, "changed");
        const auto batch = Settle();
        return batch && batch->paths.count((root / relative).string()) == 1;
    }

    TempDir dir;
    fs::path root = dir / "game/Assets";
    std::unique_ptr<TreeWatcher> watcher;
    Clock::time_point now = Clock::now();
};

TEST_F(WatcherRootTest, ATreeDeletedAndMadeAgainIsWatchedAgain) {
    fs::remove_all(root);
    auto batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->paths.count(root.string()));
    EXPECT_NE(watcher->Trouble().find("is gone"), std::string::npos) << watcher->Trouble();

    // cp -a: the folder, then what is in it, folders too.
    WriteFile(root / "Scenes/main.json", "{}");
    WriteFile(root / "Sprites/ui/button.png", "png");
    batch = Settle();
    ASSERT_TRUE(batch) << "the tree made again";
    EXPECT_TRUE(batch->rescan);
    EXPECT_EQ(watcher->Trouble(), "");
    EXPECT_TRUE(SeesAChangeTo("Scenes/main.json"));
    EXPECT_TRUE(SeesAChangeTo("Sprites/ui/lit.png")) << "a folder made with the tree";

    // Both at once, before the watcher looks; then moved away and another put in its place.
    fs::remove_all(root);
    WriteFile(root / "Scenes/main.json", "{}");
    batch = Settle();
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->rescan);
    EXPECT_TRUE(SeesAChangeTo("Scenes/main.json"));
    fs::rename(root, dir / "game/Assets.old");
    WriteFile(root / "Scenes/main.json", "{}");
    EXPECT_TRUE(Settle());
    WriteFile(dir / "game/Assets.old/Scenes/main.json", "moved away");
    EXPECT_FALSE(Settle()) << "the old tree is not the tree any more";
    EXPECT_TRUE(SeesAChangeTo("Scenes/main.json"));
}

// When the folder that holds the tree goes too, the tree is looked for every few seconds, and at
// once on Rewatch (F5).
TEST_F(WatcherRootTest, ATreeWhoseFolderWentTooIsFoundAgain) {
    fs::remove_all(dir / "game");
    ASSERT_TRUE(Settle());
    WriteFile(root / "Scenes/main.json", "{}");
    EXPECT_FALSE(Settle()) << "nothing to tell of it yet";
    auto batch = Settle(TreeWatcher::kRetry);
    ASSERT_TRUE(batch) << "looked for again";
    EXPECT_TRUE(batch->rescan);
    EXPECT_TRUE(SeesAChangeTo("Scenes/main.json"));

    fs::remove_all(dir / "game");
    ASSERT_TRUE(Settle());
    WriteFile(root / "Scenes/main.json", "{}");
    watcher->Rewatch(now);
    EXPECT_EQ(watcher->Trouble(), "");
    EXPECT_TRUE(SeesAChangeTo("Scenes/main.json"));
}

namespace {

// Runs work in a child process, in a user namespace of its own whose limit of inotify watches is
// limit: the kernel's limit reached, without touching the machine's. Returns what work returned,
// or a line starting "skip:" when the kernel offers no such namespace.
std::string WithWatchLimit(int limit, const std::function<std::string()>& work) {
    const uid_t uid = geteuid();
    return testing_support::InChildProcess([&] {
        if (unshare(CLONE_NEWUSER) != 0 ||
            !(std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1\n") ||
            !(std::ofstream("/proc/sys/user/max_inotify_watches") << limit << '\n')) {
            return std::string("skip: no user namespace with a limit of its own");
        }
        return work();
    });
}

}  // namespace

// Folders past the kernel's limit of watches are said, with what to do, and watched as soon as a
// watch is freed.
TEST(WatcherLimit, RefusedFoldersAreSaidAndWatchedOnceWatchesAreFreed) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    const std::vector<std::string> folders = {"Fonts", "Music", "Scenes", "Sounds", "Sprites"};
    for (const std::string& folder : folders) {
        fs::create_directories(root / folder);
    }
    // The root and three of its folders; two folders and the root's parent go without.
    const std::string said = WithWatchLimit(4, [&] {
        std::ostringstream seen;
        TreeWatcher watcher(root);
        Clock::time_point now = Clock::now();
        auto settle = [&] {
            now += std::chrono::milliseconds(1);
            watcher.Poll(now);
            now += TreeWatcher::kQuiet;
            return watcher.TakeSettled(now);
        };
        const std::set<fs::path> refused = watcher.Unwatched();
        seen << refused.size() << " refused";
        if (watcher.Trouble().find("fs.inotify.max_user_watches") == std::string::npos) {
            seen << ", trouble said as: " << watcher.Trouble();
        }
        for (const std::string& folder : folders) {
            if (!refused.count(root / folder)) {
                fs::remove(root / folder);  // frees its watch
                settle();
                seen << "; " << watcher.Unwatched().size() << " after one freed";
            }
            if (watcher.Unwatched().empty()) {
                break;
            }
        }
        for (const fs::path& folder : refused) {
            WriteFile(folder / "new.json", "{}");
            const auto batch = settle();
            seen << "; "
                 << (batch && batch->paths.count((folder / "new.json").string()) ? "seen"
                                                                                 : "missed");
        }
        seen << "; trouble \"" << watcher.Trouble() << "\"";
        return seen.str();
    });
    if (said.rfind("skip:", 0) == 0) {
        GTEST_SKIP() << said;
    }
    EXPECT_EQ(said, "2 refused; 1 after one freed; 0 after one freed; seen; seen; trouble \"\"");
}

TEST(EditorFiles, NamesTable) {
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
