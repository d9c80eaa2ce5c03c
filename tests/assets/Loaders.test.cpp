#include "assets/Loaders.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "tests/support/Fixtures.hpp"
#include "tests/support/OwnAllocator.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The ids of folder in the order the walk visits them, which decides who wins a collision.
std::vector<std::string> WalkOrder(const fs::path& root, const fs::path& folder) {
    std::vector<std::string> files;
    WalkAssetFolder(root, folder,
                    [&](const AssetId&, const std::string& path) { files.push_back(path); });
    return files;
}

std::string FileName(const std::string& path) {
    return fs::path(path).filename().string();
}

}  // namespace

TEST(LoadTextures, LoadsEveryImageAndTheLaterOfTwoWithOneId) {
    TempDir dir;
    WritePng(dir / "Sprites/logo.png", 4, 2, sf::Color::Red);
    WritePng(dir / "Sprites/logo.bmp", 8, 3, sf::Color::Blue);
    WritePng(dir / "Sprites/ui/button.png", 5, 5, sf::Color::Green);
    WritePng(dir / "Backgrounds/sky.png", 16, 9, sf::Color::White);

    std::unordered_map<AssetId, sf::Texture> textures;
    LoadTextures(textures, dir.path(), "Sprites/");
    LoadTextures(textures, dir.path(), "Backgrounds/");

    std::vector<std::string> order;
    for (const std::string& path : WalkOrder(dir.path(), "Sprites/")) {
        if (fs::path(path).stem() == "logo") {
            order.push_back(FileName(path));
        }
    }
    ASSERT_EQ(order.size(), 2u);
    const sf::Vector2u expectedLogo =
        order.back() == "logo.png" ? sf::Vector2u(4, 2) : sf::Vector2u(8, 3);
    EXPECT_EQ(textures["Sprites/logo"].getSize(), expectedLogo);
    EXPECT_EQ(textures["Sprites/ui/button"].getSize(), sf::Vector2u(5, 5));
    EXPECT_EQ(textures["Backgrounds/sky"].getSize(), sf::Vector2u(16, 9));
    // The sub-folder is an entry too, and leaves an empty texture.
    ASSERT_EQ(textures.count("Sprites/ui"), 1u);
    EXPECT_EQ(textures["Sprites/ui"].getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(textures.size(), 4u);
}

TEST(LoadTextures, AFailedLaterFileKeepsTheEarlierImage) {
    TempDir dir;
    WritePng(dir / "Sprites/logo.png", 4, 2, sf::Color::Red);
    WriteFile(dir / "Sprites/bad.png", "not an image");
    std::unordered_map<AssetId, sf::Texture> textures;
    LoadTextures(textures, dir.path(), "Sprites/");
    EXPECT_EQ(textures["Sprites/logo"].getSize(), sf::Vector2u(4, 2));
    EXPECT_EQ(textures.at("Sprites/bad").getSize(), sf::Vector2u(0, 0));

    // The same identifier again, now from a file that does not load.
    WriteFile(dir / "Sprites/logo.png", "not an image either");
    LoadTextures(textures, dir.path(), "Sprites/");
    EXPECT_EQ(textures["Sprites/logo"].getSize(), sf::Vector2u(4, 2));
}

// Each link loads what it leads to, under its own name: inside the tree or outside it, through a
// chain of links. One that leads nowhere, or round a loop, fails as a bad file and is reported;
// a link to a folder is an entry that loads nothing, reported in SFML's words as the folder is.
TEST(LoadTextures, ALinkLoadsWhatItLeadsToUnderItsOwnName) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WritePng(root / "Sprites/hero.png", 4, 2, sf::Color::Red);
    WritePng(dir / "outside/far.png", 6, 3, sf::Color::Blue);
    const struct {
        const char* link;
        const char* target;
        sf::Vector2u size;
        bool reported;
    } cases[] = {
        {"again.png", "hero.png", {4, 2}, false},
        {"chain.png", "again.png", {4, 2}, false},
        {"far.png", "../../outside/far.png", {6, 3}, false},
        {"dangling.png", "nowhere.png", {0, 0}, true},
        {"loop_a.png", "loop_b.png", {0, 0}, true},
        {"loop_b.png", "loop_a.png", {0, 0}, true},
        {"up", "..", {0, 0}, true},
    };
    for (const auto& c : cases) {
        fs::create_symlink(c.target, root / "Sprites" / c.link);
    }
    std::unordered_map<AssetId, sf::Texture> textures;
    testing::internal::CaptureStderr();
    LoadTextures(textures, root, "Sprites/");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(textures.size(), std::size(cases) + 1);
    EXPECT_EQ(textures["Sprites/hero"].getSize(), sf::Vector2u(4, 2));
    for (const auto& c : cases) {
        const std::string id = "Sprites/" + fs::path(c.link).stem().string();
        ASSERT_EQ(textures.count(id), 1u) << id;
        EXPECT_EQ(textures[id].getSize(), c.size) << id;
        const std::string named = "\"" + (root / "Sprites" / c.link).string() + "\"";
        EXPECT_EQ(errors.find(named) != std::string::npos, c.reported) << c.link << ": " << errors;
    }
    if (textures["Sprites/far"].getSize().x > 0) {
        EXPECT_EQ(textures["Sprites/far"].copyToImage().getPixel(5, 2), sf::Color::Blue);
    }
}

// The default font of an author's tree is often a link to a font installed elsewhere.
TEST(LoadFonts, AFontLinkedInFromOutsideTheTreeIsNamedByTheLink) {
    TempDir dir;
    fs::create_directories(dir / "Assets/Fonts");
    fs::create_directories(dir / "system/fonts");
    fs::copy_file(BundledFont(), dir / "system/fonts/Roboto-Regular.ttf");
    fs::create_symlink(dir / "system/fonts/Roboto-Regular.ttf",
                       dir / "Assets/Fonts/Roboto-Regular.ttf");
    std::unordered_map<AssetId, sf::Font> fonts;
    LoadFonts(fonts, dir / "Assets", "Fonts/");
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts["Fonts/Roboto-Regular"].getInfo().family, "Roboto");
}

TEST(LoadFonts, LoadsAFontAndAFailedFileLeavesNoFace) {
    TempDir dir;
    fs::create_directories(dir / "Fonts");
    fs::copy_file(BundledFont(), dir / "Fonts/Roboto-Regular.ttf");
    WriteFile(dir / "Fonts/broken.ttf", "not a font");
    std::unordered_map<AssetId, sf::Font> fonts;
    LoadFonts(fonts, dir.path(), "Fonts/");
    // A font without a face has no line spacing.
    EXPECT_EQ(fonts["Fonts/Roboto-Regular"].getInfo().family, "Roboto");
    EXPECT_GT(fonts["Fonts/Roboto-Regular"].getLineSpacing(30), 0.f);
    EXPECT_EQ(fonts["Fonts/broken"].getLineSpacing(30), 0.f);

    // A failed load over a loaded font leaves it without a face.
    fs::copy_file(dir / "Fonts/broken.ttf", dir / "Fonts/Roboto-Regular.ttf",
                  fs::copy_options::overwrite_existing);
    LoadFonts(fonts, dir.path(), "Fonts/");
    EXPECT_EQ(fonts["Fonts/Roboto-Regular"].getLineSpacing(30), 0.f);

    // A sub-folder is an entry that loads nothing.
    fs::create_directories(dir / "Fonts/ui");
    LoadFonts(fonts, dir.path(), "Fonts/");
    EXPECT_EQ(fonts.at("Fonts/ui").getLineSpacing(30), 0.f);
}

TEST(LoadSounds, BindsEachIdToTheBufferOfItsLastFileWhateverFails) {
    TempDir dir;
    WriteSound(dir / "Sounds/click.wav", 100);
    WriteSound(dir / "Sounds/click.ogg", 2000);
    WriteFile(dir / "Sounds/broken.wav", "not a sound");
    WriteSound(dir / "Sounds/sub/step.wav", 300);

    AudioStore audio;
    LoadSounds(audio, dir.path(), "Sounds/");
    const std::vector<std::string> order = WalkOrder(dir.path(), "Sounds/");
    ASSERT_EQ(audio.soundBuffers.size(), order.size());  // broken file and folder included
    EXPECT_EQ(order.size(), 5u);

    std::size_t lastClick = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (fs::path(order[i]).stem() == "click") {
            lastClick = i;
        }
        if (FileName(order[i]) == "broken.wav" || FileName(order[i]) == "sub") {
            EXPECT_EQ(audio.soundBuffers[i].getSampleCount(), 0u) << order[i];
        }
    }
    EXPECT_EQ(audio.sounds.size(), 4u);
    EXPECT_EQ(audio.sounds["Sounds/click"].getBuffer(), &audio.soundBuffers[lastClick]);
    EXPECT_EQ(audio.sounds["Sounds/sub/step"].getBuffer()->getSampleCount(), 300u);
    EXPECT_EQ(audio.sounds["Sounds/broken"].getBuffer()->getSampleCount(), 0u);
}

// A sound's samples are held at most twice while it loads, as SFML holds a file it loads itself:
// its own copy and OpenAL's. Handing them over by copying them all while still holding them made
// three: a two-hour sound in Sounds/ peaked at 2.0 GB for 635 MB of samples.
TEST(LoadSounds, HoldsASoundsSamplesAtMostTwiceWhileLoadingIt) {
#ifdef VAELMOOR_OWN_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps what is freed for a while";
#endif
    TempDir dir;
    constexpr unsigned kSamples = 20000000;  // 39,063 KiB
    WriteSound(dir / "Sounds/long.wav", kSamples);
    AudioStore audio;
    ResetPeakMemory();
    const long before = PeakMemoryKiB();
    LoadSounds(audio, dir.path(), "Sounds/");
    const long grew = PeakMemoryKiB() - before;
    ASSERT_EQ(audio.soundBuffers.size(), 1u);
    EXPECT_EQ(audio.soundBuffers[0].getSampleCount(), kSamples);
    EXPECT_LT(grew, long{kSamples} * 2 / 1024 * 5 / 2) << "KiB more at the peak";
}

TEST(LoadMusic, OpensTracksForStreamingAndLeavesBadOnesClosed) {
    TempDir dir;
    WriteSound(dir / "Music/theme.ogg", 44100);
    WriteFile(dir / "Music/noise.ogg", "not audio");
    fs::create_directories(dir / "Music/folder");
    AudioStore audio;
    LoadMusic(audio, dir.path(), "Music/");
    EXPECT_EQ(audio.GetMusic("Music/theme").getDuration(), sf::seconds(1));
    EXPECT_EQ(audio.GetMusic("Music/noise").getDuration(), sf::Time::Zero);
    EXPECT_EQ(audio.GetMusic("Music/folder").getDuration(), sf::Time::Zero);
    EXPECT_EQ(audio.music.size(), 3u);
}

// Every id has a good track and one more entry that does not open: a bad file or a folder. The
// name's extension and which of the two is made first vary from id to id, so that whatever order
// the file system lists them in, some of these entries come after their track and some before.
// The later entry decides: one that does not open leaves a stream that is not open, as a failed
// open does. A folder is never handed to SFML, so no message names it.
TEST(LoadMusic, AnEntryThatDoesNotOpenAfterATrackLeavesItsIdNotOpen) {
    const struct {
        const char* kind;
        void (*make)(const fs::path&);
        bool reported;
    } kinds[] = {
        {"bad file", [](const fs::path& p) { WriteFile(p, "not audio"); }, true},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        TempDir dir;
        fs::create_directories(dir / "Music");
        constexpr std::size_t kIds = 8;
        std::vector<fs::path> others;
        for (std::size_t i = 0; i < kIds; ++i) {
            const std::string name = "Music/t" + std::to_string(i);
            others.push_back(dir / (name + (i % 4 < 2 ? ".a" : ".z")));  // around ".ogg"
            if (i % 2 == 0) {
                kind.make(others.back());
            }
            WriteSound(dir / (name + ".ogg"), 44100);
            if (i % 2 == 1) {
                kind.make(others.back());
            }
        }

        AudioStore audio;
        testing::internal::CaptureStderr();
        LoadMusic(audio, dir.path(), "Music/");
        const std::string errors = testing::internal::GetCapturedStderr();

        const std::vector<std::string> order = WalkOrder(dir.path(), "Music/");
        int laterThanTrack = 0;
        int earlierThanTrack = 0;
        for (std::size_t i = 0; i < kIds; ++i) {
            const std::string id = "Music/t" + std::to_string(i);
            std::size_t track = order.size();
            std::size_t other = order.size();
            for (std::size_t at = 0; at < order.size(); ++at) {
                const fs::path path(order[at]);
                if (path.stem() == "t" + std::to_string(i)) {
                    (path.extension() == ".ogg" ? track : other) = at;
                }
            }
            ASSERT_LT(track, order.size()) << id;
            ASSERT_LT(other, order.size()) << id;
            EXPECT_EQ(errors.find(others[i].string()) != std::string::npos, kind.reported)
                << errors;
            if (other > track) {
                ++laterThanTrack;
                EXPECT_EQ(audio.music.at(id).getDuration(), sf::Time::Zero) << id;
            } else {
                ++earlierThanTrack;
                EXPECT_EQ(audio.music.at(id).getDuration(), sf::seconds(1)) << id;
            }
        }
        ASSERT_GT(laterThanTrack, 0) << "the listing put no entry after its track";
        ASSERT_GT(earlierThanTrack, 0) << "the listing put every entry after its track";
        EXPECT_EQ(audio.music.size(), static_cast<std::size_t>(kIds));
    }
}

TEST(LoadTexts, ReadsWholeFilesWithPlainLineEnds) {
    TempDir dir;
    WriteFile(dir / "Text/windows.md", "line one\r\nline two\r\n\r\nend\rstray CR kept");
    WriteFile(dir / "Text/empty.txt", "");
    WriteFile(dir / "Text/utf8.txt", "caf\xC3\xA9");
    WriteFile(dir / "Text/story/chapter.md", "deep");
    fs::create_symlink(dir / "nowhere.txt", dir / "Text/dangling.txt");

    std::unordered_map<AssetId, std::string> texts;
    LoadTexts(texts, dir.path(), "Text/");
    EXPECT_EQ(texts["Text/windows"], "line one\nline two\n\nend\rstray CR kept");
    EXPECT_EQ(texts.at("Text/empty"), "");
    EXPECT_EQ(texts["Text/utf8"], "caf\xC3\xA9");
    EXPECT_EQ(texts["Text/story/chapter"], "deep");
    // A file that does not open, and a folder, add nothing.
    EXPECT_EQ(texts.count("Text/dangling"), 0u);
    EXPECT_EQ(texts.count("Text/story"), 0u);
    EXPECT_EQ(texts.size(), 4u);
}

// A leading byte-order mark is how the file was saved, not text: a text box would draw it as an
// empty box. Only the first one is a mark; one after it is a character of the text.
TEST(LoadTexts, DropsALeadingByteOrderMark) {
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"marked", mark + "Welcome", "Welcome"},
        {"marked, Windows line ends", mark + "one\r\ntwo", "one\ntwo"},
        {"only the mark", mark, ""},
        {"two marks", mark + mark + "x", mark + "x"},
        {"a mark inside", "a" + mark + "b", "a" + mark + "b"},
        {"a cut-off mark", "\xEF\xBBz", "\xEF\xBBz"},
    };
    TempDir dir;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        WriteFile(dir / "Text" / (std::to_string(i) + ".txt"), cases[i].bytes);
    }
    std::unordered_map<AssetId, std::string> texts;
    LoadTexts(texts, dir.path(), "Text/");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(texts["Text/" + std::to_string(i)], cases[i].text) << cases[i].name;
    }
}
