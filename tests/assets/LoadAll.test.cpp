/*
 * Runs AssetStore::LoadAll against small asset trees written to a temporary folder, then checks
 * both what the store holds and how loading ends. The program path passed to SettingsFor decides
 * where Assets is looked for, so a test builds its tree next to that path. The order of the kinds
 * matters throughout: textures, sounds and music come before fonts, then texts, then scenes, which
 * need the texts. Other tests cover missing folders and settings, a file that is not a scene,
 * SFML's messages, and a stop request raised from a second thread.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <thread>

#include "assets/AssetStore.hpp"
#include "assets/Loaders.hpp"
#include "content/SceneLoader.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

TEST(LoadAll, LoadsEveryKindFromAssetsBesideTheProgram) {
    TempDir dir;
    const fs::path root = dir / "game/Assets";
    MakeKindFolders(root);
    WritePng(root / "Sprites/hero.png", 3, 3, sf::Color::Red);
    WritePng(root / "Backgrounds/sky.png", 2, 2, sf::Color::Blue);
    WriteSound(root / "Sounds/click.wav", 10);
    WriteSound(root / "Music/theme.ogg", 4410);
    fs::copy_file(BundledFont(), root / "Fonts/Roboto-Regular.ttf");
    WriteFile(root / "Text/intro.md", "Once upon a moor");
    // The scene names its assets by id, the path below Assets without the extension: "Text/intro"
    // stands for Text/intro.md.
    WriteFile(root / "Scenes/main_menu.json",
              R"({"background": "Backgrounds/sky", "music": "Music/theme",
                  "sprites": [{"id": "s", "path": "Sprites/hero", "position": {"x": 0, "y": 0},
                               "scale": 1}],
                  "textboxes": [{"spriteId": "s", "mdFile": "Text/intro"}]})");

    AssetStore store;
    store.LoadAll(SettingsFor(dir / "game/vaelmoor"));
    // The sizes are checked before operator[] is used below, since that would insert an empty
    // entry for a missing id and change the count.
    EXPECT_EQ(store.textures.size(), 2u);
    EXPECT_EQ(store.textures["Backgrounds/sky"].getSize(), sf::Vector2u(2, 2));
    EXPECT_EQ(store.audio.sounds.size(), 1u);
    EXPECT_EQ(store.audio.music.size(), 1u);
    EXPECT_EQ(store.fonts.size(), 1u);
    EXPECT_EQ(store.texts.size(), 1u);
    // The text box found its text: texts are loaded before scenes.
    const Scene& menu = store.scenes.at("Scenes/main_menu");
    // An ASSERT, because the next line indexes the first text box and must not run on an empty
    // list.
    ASSERT_EQ(menu.textboxes.size(), 1u);
    EXPECT_EQ(menu.textboxes[0].text, U"Once upon a moor");
}

TEST(LoadAll, ABareProgramNameFindsAssetsInTheWorkingFolder) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    WriteFile(dir / "Assets/Text/a.txt", "found");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    AssetStore store;
    // EXPECT_NO_THROW catches whatever LoadAll throws, so the working folder, which the whole
    // process shares, is still put back on the next line.
    EXPECT_NO_THROW(store.LoadAll(SettingsFor("vaelmoor")));
    fs::current_path(previous);
    EXPECT_EQ(store.texts["Text/a"], "found");
}

TEST(LoadAll, StopsAtAMissingKindFolderAfterLoadingTheKindsBeforeIt) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    MakeKindFolders(root);
    WriteSound(root / "Music/theme.ogg", 4410);
    WriteFile(root / "Text/a.txt", "never read");
    // Fonts has to be empty at this point: fs::remove throws on a folder that still has content.
    fs::remove(root / "Fonts");

    AssetStore store;
    try {
        store.LoadAll(SettingsFor(dir / "vaelmoor"));
        // FAIL returns from the test, so the checks after the catch run only when the expected
        // exception came.
        FAIL() << "no exception";
    } catch (const fs::filesystem_error& error) {
        EXPECT_NE(std::string(error.what()).find("Fonts"), std::string::npos) << error.what();
    }
    EXPECT_EQ(store.audio.music.size(), 1u);  // music comes before fonts
    EXPECT_TRUE(store.texts.empty());         // texts after
}

TEST(LoadAll, NeedsEverySettingsKey) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    for (const char* key : {"ExecLocation", "SpritesDir", "BackgroundsDir", "SoundsDir", "MusicDir",
                            "FontsDir", "TextDir", "ScenesDir"}) {
        // Each round starts from complete settings and drops one key. The folders all exist, so a
        // missing one cannot be the cause, and it would throw filesystem_error rather than
        // out_of_range.
        Settings settings = SettingsFor(dir / "vaelmoor");
        settings.erase(key);
        AssetStore store;
        EXPECT_THROW(store.LoadAll(settings), std::out_of_range) << key;
    }
}

TEST(LoadAll, ABadSceneFileNamesItsPath) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    // The .txt extension does not keep the file out: whatever lies in Scenes is parsed as a scene.
    WriteFile(dir / "Assets/Scenes/notes.txt", "remember to add the bridge");
    AssetStore store;
    try {
        store.LoadAll(SettingsFor(dir / "vaelmoor"));
        FAIL() << "no exception";
    } catch (const SceneFileError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.path(), (dir / "Assets/Scenes/notes.txt").string());
        // rfind from position 0 can match only at the very start, so this tests that the message
        // begins with the path.
        EXPECT_EQ(message.rfind(error.path() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find("parse error"), std::string::npos) << message;
    }
}

TEST(LoadAll, SameFolderForSpritesAndBackgroundsLoadsItTwice) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    WritePng(dir / "Assets/Sprites/a.png", 2, 2, sf::Color::Red);
    Settings settings = SettingsFor(dir / "vaelmoor");
    settings["BackgroundsDir"] = "Sprites/";
    AssetStore store;
    store.LoadAll(settings);
    // Both walks give the id Sprites/a, so the second load lands on the same entry and leaves one
    // texture, not two.
    EXPECT_EQ(store.textures.size(), 1u);
    EXPECT_EQ(store.textures["Sprites/a"].getSize(), sf::Vector2u(2, 2));
}

// Every entry of a walk goes to its loader, sub-folders too. SFML answers a folder given as an
// image or a font at once, and the game prints exactly what SFML prints, where SFML would, in
// walk order; for sounds and music SFML would never end on one, so nothing is handed to it or
// said; texts and scenes open no folder.
TEST(LoadAll, AFolderInAKindFolderGetsSfmlsOwnLineInWalkOrder) {
    TempDir dir;
    const fs::path root = dir / "game/Assets";
    MakeKindFolders(root);
    for (const char* kind : {"Sprites", "Backgrounds", "Sounds", "Music", "Fonts", "Text"}) {
        fs::create_directories(root / kind / "sub");
    }
    WriteFile(root / "Sprites/broken.png", "not an image");
    WriteFile(root / "Fonts/broken.ttf", "not a font");
    fs::create_directories(root / "Scenes/sub");

    // What SFML itself prints for each entry, one after another.
    std::ostringstream expected;
    // rdbuf returns the buffer it replaces. It must be restored before the string streams are
    // destroyed, or sf::err() would write into a dead buffer.
    std::streambuf* const original = sf::err().rdbuf(expected.rdbuf());
    // The texts are compared whole, so this must follow LoadAll's order: sprites, backgrounds,
    // then fonts.
    for (const char* kind : {"Sprites", "Backgrounds"}) {
        WalkAssetFolder(root, std::string(kind) + "/", [](const AssetId&, const std::string& path) {
            sf::Image().loadFromFile(path);
        });
    }
    WalkAssetFolder(root, "Fonts/",
                    [](const AssetId&, const std::string& path) { sf::Font().loadFromFile(path); });
    std::ostringstream said;
    sf::err().rdbuf(said.rdbuf());
    AssetStore store;
    store.LoadAll(SettingsFor(dir / "game/vaelmoor"));
    sf::err().rdbuf(original);

    // These two checks make sure SFML really printed something; two empty strings would also
    // compare equal below.
    EXPECT_NE(expected.str().find("Sprites/sub\". Reason: "), std::string::npos);
    EXPECT_NE(expected.str().find("Fonts/sub\" ("), std::string::npos);
    EXPECT_EQ(said.str(), expected.str());
    EXPECT_EQ(store.textures.at("Sprites/sub").getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(store.fonts.at("Fonts/sub").getLineSpacing(30), 0.f);
    ASSERT_NE(store.audio.sounds.at("Sounds/sub").getBuffer(), nullptr);
    EXPECT_EQ(store.audio.sounds.at("Sounds/sub").getBuffer()->getSampleCount(), 0u);
    EXPECT_EQ(store.audio.music.at("Music/sub").getChannelCount(), 0u);
    EXPECT_EQ(store.texts.count("Text/sub"), 0u);
}

// A stop request ends loading between files, and within a long sound, its opening included (SFML
// reads all of a long WAV to tell it is not FLAC): LoadAll returns soon, keeping what came
// before and nothing decoded after.
TEST(LoadAll, AStopRequestEndsTheLoadingSoon) {
    TempDir dir;
    const fs::path root = dir / "game/Assets";
    MakeKindFolders(root);
    WritePng(root / "Sprites/hero.png", 3, 3, sf::Color::Red);
    WriteFile(root / "Scenes/main_menu.json", R"({"background": "", "music": ""})");
    // 25 minutes of silence, 16-bit stereo at 44.1 kHz: seconds to open, as sparse as it is.
    const std::uint32_t data = 25u * 60 * 44100 * 4;
    // A 44-byte WAV header; the dots are placeholders that the put calls below overwrite.
    std::string header = "RIFF....WAVEfmt ....................data....";
    // Writes the low bytes first, as WAV wants: 44100 is 0xAC44, so put(24, 44100, 4) stores 44 AC
    // 00 00.
    const auto put = [&header](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            header[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 255);
        }
    };
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    put(4, 36 + data, 4);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 2, 2);
    put(24, 44100, 4);
    // Bytes per second: a stereo frame of 16-bit samples takes 2 * 2 = 4 bytes, giving 176,400.
    put(28, 44100 * 4, 4);
    put(32, 4, 2);
    put(34, 16, 2);
    put(40, data, 4);
    WriteFile(root / "Sounds/long.wav", header);
    // Growing the file fills it with zeros, which are silent samples, so 264,600,000 bytes need
    // not be written out.
    fs::resize_file(root / "Sounds/long.wav", header.size() + data);
    const Settings settings = SettingsFor(dir / "game/vaelmoor");

    std::atomic<bool> stop{true};
    {
        AssetStore store;
        store.LoadAll(root, settings, AssetStore::Audio::kLoad, &stop);
        EXPECT_TRUE(store.textures.empty()) << "asked to stop before it began";
    }
    // The request comes once the sprite is in, while the sound is being opened.
    static std::atomic<bool> textureMade{false};
    TextureLoadHooks hooks;
    // The lambda captures nothing; it can reach textureMade because that is static.
    hooks.afterTexture = [] { textureMade = true; };
    SetTextureLoadHooks(hooks);
    stop = false;
    AssetStore store;
    std::chrono::steady_clock::time_point requested;
    std::thread stopper([&] {
        while (!textureMade) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Gives the loader time to move on from the sprite into opening the long sound.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Taken before the flag is set, so the measured time covers the whole reaction.
        requested = std::chrono::steady_clock::now();
        stop = true;
    });
    store.LoadAll(root, settings, AssetStore::Audio::kLoad, &stop);
    const auto ended = std::chrono::steady_clock::now();
    // The join must come before requested is read: it makes the other thread's write visible here.
    stopper.join();
    // Clears the hooks, which would otherwise stay set for later tests in this process.
    SetTextureLoadHooks({});
    // A load that ended before the request would give a negative time and pass here; the empty
    // sound containers below rule that out.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - requested).count(), 500)
        << "ms after the request";
    EXPECT_EQ(store.textures.at("Sprites/hero").getSize(), sf::Vector2u(3, 3));
    EXPECT_TRUE(store.audio.soundBuffers.empty());
    EXPECT_TRUE(store.audio.sounds.empty());
    EXPECT_TRUE(store.scenes.empty()) << "what comes after is left";
}
