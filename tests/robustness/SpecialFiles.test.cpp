// Entries that are neither a folder nor a regular file: a FIFO blocks whoever opens it for reading
// until a writer comes, and a device such as /dev/zero never ends. The game must start anyway,
// with each such entry loaded like a file that fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "app/Application.hpp"
#include "assets/AssetStore.hpp"
#include "content/Files.hpp"
#include "content/SceneLoader.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

void MakeFifo(const fs::path& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

// Runs work on a thread of its own. If it has not returned within the time any load here takes
// many times over, it is taken to be stuck on a FIFO: every FIFO is then opened for writing and
// closed again, which hands a waiting reader an empty file, until work returns. So a regression
// fails the test instead of hanging it. Returns whether work finished in time.
bool FinishesInTime(const std::function<void()>& work, const std::vector<fs::path>& fifos) {
    std::future<void> done = std::async(std::launch::async, work);
    const bool inTime = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        for (const fs::path& fifo : fifos) {
            // Fails with ENXIO unless a reader is waiting; either way nothing blocks here.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    done.get();  // rethrows what work threw
    return inTime;
}

}  // namespace

TEST(SpecialFiles, AreNeitherFilesNorFoldersToTheLoaders) {
    TempDir dir;
    MakeFifo(dir / "pipe");
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "pipe", dir / "link_to_pipe");
    WriteFile(dir / "plain.txt", "x");
    fs::create_symlink(dir / "missing", dir / "dangling");
    fs::create_symlink("loop_b", dir / "loop_a");
    fs::create_symlink("loop_a", dir / "loop_b");
    const struct {
        const char* entry;
        bool special;
    } cases[] = {
        {"pipe", true},       {"zero", true},      {"link_to_pipe", true}, {"", true},
        {"plain.txt", false}, {"dangling", false}, {"missing", false},     {"loop_a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFolderOrSpecial((dir / c.entry).string()), c.special) << c.entry;
    }
}

// One kind folder at a time holds a FIFO, a link to a device and two links leading to each other
// beside a good file: loading finishes, each special entry and each link of the loop is what a
// failed file leaves, and the good file still loads. (Opening a link of a loop fails at once,
// as opening a dangling link does.) The
// text reader would read /dev/zero until memory ran out, so texts get /dev/null: without the
// check it would read as an empty text, which the test tells apart from no entry.
TEST(SpecialFiles, InAnyKindFolderLoadLikeAFailedFile) {
    const struct {
        const char* folder;
        const char* extension;
        const char* device;
        std::function<void(const fs::path&)> writeGood;
        std::function<void(AssetStore&, const std::string& special)> checkSpecial;
        std::function<void(AssetStore&)> checkGood;
    } cases[] = {
        {"Sprites", ".png", "/dev/zero",
         [](const fs::path& p) { WritePng(p, 2, 2, sf::Color::Red); },
         [](AssetStore& s, const std::string& id) {
             EXPECT_EQ(s.textures[id].getSize(), sf::Vector2u(0, 0)) << id;
         },
         [](AssetStore& s) {
             EXPECT_EQ(s.textures["Sprites/good"].getSize(), sf::Vector2u(2, 2));
         }},
        {"Backgrounds", ".png", "/dev/zero",
         [](const fs::path& p) { WritePng(p, 3, 1, sf::Color::Blue); },
         [](AssetStore& s, const std::string& id) {
             EXPECT_EQ(s.textures[id].getSize(), sf::Vector2u(0, 0)) << id;
         },
         [](AssetStore& s) {
             EXPECT_EQ(s.textures["Backgrounds/good"].getSize(), sf::Vector2u(3, 1));
         }},
        {"Sounds", ".wav", "/dev/zero", [](const fs::path& p) { WriteSound(p, 100); },
         [](AssetStore& s, const std::string& id) {
             ASSERT_NE(s.audio.sounds[id].getBuffer(), nullptr) << id;
             EXPECT_EQ(s.audio.sounds[id].getBuffer()->getSampleCount(), 0u) << id;
         },
         [](AssetStore& s) {
             ASSERT_NE(s.audio.sounds["Sounds/good"].getBuffer(), nullptr);
             EXPECT_EQ(s.audio.sounds["Sounds/good"].getBuffer()->getSampleCount(), 100u);
         }},
        {"Music", ".ogg", "/dev/zero", [](const fs::path& p) { WriteSound(p, 44100); },
         [](AssetStore& s, const std::string& id) {
             EXPECT_EQ(s.audio.music[id].getDuration(), sf::Time::Zero) << id;
         },
         [](AssetStore& s) {
             EXPECT_EQ(s.audio.music["Music/good"].getDuration(), sf::seconds(1));
         }},
        {"Fonts", ".ttf", "/dev/zero", [](const fs::path& p) { fs::copy_file(BundledFont(), p); },
         [](AssetStore& s, const std::string& id) {
             EXPECT_EQ(s.fonts[id].getInfo().family, "") << id;
         },
         [](AssetStore& s) { EXPECT_EQ(s.fonts["Fonts/good"].getInfo().family, "Roboto"); }},
        {"Text", ".md", "/dev/null", [](const fs::path& p) { WriteFile(p, "good text"); },
         [](AssetStore& s, const std::string& id) { EXPECT_EQ(s.texts.count(id), 0u) << id; },
         [](AssetStore& s) { EXPECT_EQ(s.texts["Text/good"], "good text"); }},
        {"Scenes", ".json", "/dev/zero",
         [](const fs::path& p) { WriteFile(p, R"({"background": "Backgrounds/x", "music": ""})"); },
         [](AssetStore& s, const std::string& id) { EXPECT_EQ(s.scenes[id].id, "") << id; },
         [](AssetStore& s) { EXPECT_EQ(s.scenes["Scenes/good"].backgroundId, "Backgrounds/x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TempDir dir;
        const fs::path root = dir / "game/Assets";
        MakeKindFolders(root);
        const fs::path kind = root / c.folder;
        const fs::path fifo = kind / (std::string("pipe") + c.extension);
        MakeFifo(fifo);
        fs::create_symlink(c.device, kind / (std::string("device") + c.extension));
        fs::create_symlink(std::string("loop_b") + c.extension,
                           kind / (std::string("loop_a") + c.extension));
        fs::create_symlink(std::string("loop_a") + c.extension,
                           kind / (std::string("loop_b") + c.extension));
        c.writeGood(kind / (std::string("good") + c.extension));

        AssetStore store;
        EXPECT_TRUE(
            FinishesInTime([&] { store.LoadAll(SettingsFor(dir / "game/vaelmoor")); }, {fifo}))
            << "loading blocked on a FIFO";
        c.checkSpecial(store, std::string(c.folder) + "/pipe");
        // A link is named by its own path.
        c.checkSpecial(store, std::string(c.folder) + "/device");
        c.checkSpecial(store, std::string(c.folder) + "/loop_a");
        c.checkSpecial(store, std::string(c.folder) + "/loop_b");
        c.checkGood(store);
    }
}

// The loading image is read before any loader runs, by the window's constructor.
TEST(SpecialFiles, AFifoAsTheLoadingImageDoesNotBlockTheStart) {
    TempDir dir;
    const fs::path root = dir / "game/Assets";
    MakeKindFolders(root);
    MakeFifo(root / "Backgrounds/loading.png");
    WriteFile(root / "Scenes/main_menu.json", R"({"background": "", "music": ""})");
    std::string startScene;
    EXPECT_TRUE(FinishesInTime(
        [&] {
            Application application(SettingsFor(dir / "game/vaelmoor"), root);
            startScene = application.session().scene().id;
        },
        {root / "Backgrounds/loading.png"}))
        << "the start blocked on the loading image";
    EXPECT_EQ(startScene, "Scenes/main_menu");
}
